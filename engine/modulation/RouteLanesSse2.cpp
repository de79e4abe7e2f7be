/*
 * Supplies the SSE2 register operations that RouteLanesKernel is instantiated with, and the two
 * entry points routeSse2 and routeSplitSse2 that forward to the kernel's route and routeSplit. A
 * register holds four voice lanes (kWidth), and results for eight voices travel as two registers.
 * The helpers take lane minima and maxima, build and test all-ones masks, compare eight floats bit
 * for bit, and scatter lane results back into per-voice rows spaced stride floats apart.
 */
#include "engine/dsp/FourFloatLanes.h"
#include "engine/modulation/RouteLanesKernel.h"

#include <cstddef>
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
    // _mm_movemask_epi8 gathers the top bit of each of the 16 bytes, so 0xFFFF means every 32-bit
    // lane compared all ones.
    static bool allSetI (I x) noexcept { return _mm_movemask_epi8 (x) == 0xFFFF; }

    // The eight lanes compared in two halves, folded into one mask.
    static I andSameBits (I same, const float* a, const float* b) noexcept
    {
        const auto at = [] (const float* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); };
        // The floats are compared as integers, so a comparison finds bit-identical values: +0 and
        // -0 differ, and a NaN matches an identical NaN.
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (at (a), at (b)));
        return _mm_and_si128 (same, _mm_cmpeq_epi32 (at (a + 4), at (b + 4)));
    }

    // Interleaved, a register holds the pairs of two voices: one 8-byte store a voice.
    static void storeTwoColumns (float* at, std::size_t stride, const F (&first)[2], const F (&second)[2]) noexcept
    {
        // Row k begins k * stride floats past at, and each store here writes two adjacent floats
        // of that row.
        const auto row = [at, stride] (int k) { return reinterpret_cast<__m64*> (at + static_cast<std::size_t> (k) * stride); };

        for (int group = 0; group < 2; ++group)
        {
            const int k = 4 * group;
            // With first = f0..f3 and second = s0..s3, low is f0 s0 f1 s1: storel writes f0 s0
            // into row k and storeh writes f1 s1 into row k + 1.
            const F low = _mm_unpacklo_ps (first[group], second[group]);  // voices k and k + 1
            const F high = _mm_unpackhi_ps (first[group], second[group]); // voices k + 2 and k + 3
            _mm_storel_pi (row (k), low);
            _mm_storeh_pi (row (k + 1), low);
            _mm_storel_pi (row (k + 2), high);
            _mm_storeh_pi (row (k + 3), high);
        }
    }

    // Transposed, a register holds the fours of one voice: one 16-byte store a voice.
    static void storeFourColumns (float* at, std::size_t stride, const F (&r0)[2], const F (&r1)[2], const F (&r2)[2], const F (&r3)[2]) noexcept
    {
        for (int group = 0; group < 2; ++group)
        {
            F v0 = r0[group];
            F v1 = r1[group];
            F v2 = r2[group];
            F v3 = r3[group];
            // After the transpose, v0 holds r0, r1, r2 and r3's first lane, which is voice k's
            // four values in order, so one unaligned store fills four adjacent floats of its row.
            _MM_TRANSPOSE4_PS (v0, v1, v2, v3);
            const int k = 4 * group;
            _mm_storeu_ps (at + static_cast<std::size_t> (k) * stride, v0);
            _mm_storeu_ps (at + static_cast<std::size_t> (k + 1) * stride, v1);
            _mm_storeu_ps (at + static_cast<std::size_t> (k + 2) * stride, v2);
            _mm_storeu_ps (at + static_cast<std::size_t> (k + 3) * stride, v3);
        }
    }
};
} // namespace

void routeSse2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept
{
    // Both entry points keep the kernel's signature, so they can sit beside routeAvx2 and
    // routeSplitAvx2 behind the instruction-set dispatch.
    RouteLanesKernel<RouteSse2>::route (routes, sources, currentValues, voiceValues, count);
}

bool routeSplitSse2 (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                    const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept
{
    return RouteLanesKernel<RouteSse2>::routeSplit (moving, held, heldReads, record, sources, currentValues, voiceValues, count);
}
} // namespace route_lane_kernels
