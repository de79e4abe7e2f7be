#include "engine/dsp/FourFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

#include <emmintrin.h>

namespace route_lane_kernels
{
namespace
{
struct RouteSse2 : kest::dsp::FourFloatLanes
{
    static constexpr int kWidth = 4;

    using I = __m128i;

    static F minF (F a, F b) noexcept { return _mm_min_ps (a, b); }
    static F maxF (F a, F b) noexcept { return _mm_max_ps (a, b); }

    static I allOnesI() noexcept { return _mm_set1_epi32 (-1); }
    static bool allSetI (I x) noexcept { return _mm_movemask_epi8 (x) == 0xFFFF; }

    // The eight lanes compared in two halves, folded into one mask.
    static I andSameBits (I same, const float* a, const float* b) noexcept
    {
        const auto at = [] (const float* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); };
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (at (a), at (b)));
        return _mm_and_si128 (same, _mm_cmpeq_epi32 (at (a + 4), at (b + 4)));
    }
};
} // namespace

void routeSse2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept
{
    RouteLanesKernel<RouteSse2>::route (routes, sources, currentValues, voiceValues, count);
}

bool routeSplitSse2 (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                    const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept
{
    return RouteLanesKernel<RouteSse2>::routeSplit (moving, held, heldReads, record, sources, currentValues, voiceValues, count);
}
} // namespace route_lane_kernels
