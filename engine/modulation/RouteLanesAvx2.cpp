// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

#include <immintrin.h>

namespace route_lane_kernels
{
namespace
{
struct RouteAvx2 : kest::dsp::EightFloatLanes
{
    static constexpr int kWidth = 8;

    using I = __m256i;

    static F minF (F a, F b) noexcept { return _mm256_min_ps (a, b); }
    static F maxF (F a, F b) noexcept { return _mm256_max_ps (a, b); }

    static I allOnesI() noexcept { return _mm256_set1_epi32 (-1); }
    static bool allSetI (I x) noexcept { return _mm256_movemask_epi8 (x) == -1; }

    static I andSameBits (I same, const float* a, const float* b) noexcept
    {
        const auto at = [] (const float* p) { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); };
        return _mm256_and_si256 (same, _mm256_cmpeq_epi32 (at (a), at (b)));
    }
};
} // namespace

void routeAvx2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept
{
    RouteLanesKernel<RouteAvx2>::route (routes, sources, currentValues, voiceValues, count);
}

bool routeSplitAvx2 (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                    const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept
{
    return RouteLanesKernel<RouteAvx2>::routeSplit (moving, held, heldReads, record, sources, currentValues, voiceValues, count);
}
} // namespace route_lane_kernels
