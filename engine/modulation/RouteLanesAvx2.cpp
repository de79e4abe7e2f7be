// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

#include <cstddef>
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

    // Interleaved within each half, a register holds the pairs of voices 0, 1 and 4, 5, the
    // other those of 2, 3 and 6, 7: one 8-byte store a voice.
    static void storeTwoColumns (float* at, std::size_t stride, const F (&first)[1], const F (&second)[1]) noexcept
    {
        const auto row = [at, stride] (int k) { return reinterpret_cast<__m64*> (at + static_cast<std::size_t> (k) * stride); };
        const F low = _mm256_unpacklo_ps (first[0], second[0]);
        const F high = _mm256_unpackhi_ps (first[0], second[0]);
        const auto store = [&row] (int k, __m128 pairs)
        {
            _mm_storel_pi (row (k), pairs);
            _mm_storeh_pi (row (k + 1), pairs);
        };
        store (0, _mm256_castps256_ps128 (low));
        store (2, _mm256_castps256_ps128 (high));
        store (4, _mm256_extractf128_ps (low, 1));
        store (6, _mm256_extractf128_ps (high, 1));
    }

    // Transposed within each half, a register holds the fours of voices k and k + 4: one
    // 16-byte store a voice.
    static void storeFourColumns (float* at, std::size_t stride, const F (&r0)[1], const F (&r1)[1], const F (&r2)[1], const F (&r3)[1]) noexcept
    {
        const F low01 = _mm256_unpacklo_ps (r0[0], r1[0]);  // lanes 0, 1 and 4, 5 of the first two
        const F high01 = _mm256_unpackhi_ps (r0[0], r1[0]); // lanes 2, 3 and 6, 7
        const F low23 = _mm256_unpacklo_ps (r2[0], r3[0]);
        const F high23 = _mm256_unpackhi_ps (r2[0], r3[0]);
        const auto store = [at, stride] (int k, F fours)
        {
            _mm_storeu_ps (at + static_cast<std::size_t> (k) * stride, _mm256_castps256_ps128 (fours));
            _mm_storeu_ps (at + static_cast<std::size_t> (k + 4) * stride, _mm256_extractf128_ps (fours, 1));
        };
        store (0, _mm256_shuffle_ps (low01, low23, _MM_SHUFFLE (1, 0, 1, 0)));
        store (1, _mm256_shuffle_ps (low01, low23, _MM_SHUFFLE (3, 2, 3, 2)));
        store (2, _mm256_shuffle_ps (high01, high23, _MM_SHUFFLE (1, 0, 1, 0)));
        store (3, _mm256_shuffle_ps (high01, high23, _MM_SHUFFLE (3, 2, 3, 2)));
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
