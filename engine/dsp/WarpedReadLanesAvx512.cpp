// Compiled with AVX-512 (and without FMA, so that no product and sum fuse): nothing here may
// run before the dispatcher has seen that the machine has it and runs it at full clock.
#include "engine/dsp/WarpedReadLanesEightKernel.h"

#include <cstdint>
#include <immintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Sixteen float lanes, for the fold of two pairs of groups at once. A compare leaves a mask
// register, which the fold takes where the narrower sets take a mask of all ones or zeros.
struct SixteenFloatLanes
{
    using F = __m512;
    using Mask = __mmask16;
    static constexpr int kAllLanes = 0xFFFF; // maskF with every lane set

    static F loadF (const float* p) noexcept { return _mm512_loadu_ps (p); }
    static void storeF (float* p, F x) noexcept { _mm512_storeu_ps (p, x); }
    static F setF (float x) noexcept { return _mm512_set1_ps (x); }
    static F addF (F a, F b) noexcept { return _mm512_add_ps (a, b); }
    static F subF (F a, F b) noexcept { return _mm512_sub_ps (a, b); }
    static F mulF (F a, F b) noexcept { return _mm512_mul_ps (a, b); }
    static F absF (F x) noexcept { return _mm512_abs_ps (x); }
    static F floorF (F x) noexcept { return _mm512_roundscale_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Mask ltF (F a, F b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_LT_OQ); }
    static int maskF (Mask m) noexcept { return static_cast<int> (m); }
    // The lanes of x that m marks, +0 in the others, as a compare's mask and x give it.
    static F andF (Mask m, F x) noexcept { return _mm512_maskz_mov_ps (m, x); }

    // a where x's sign bit is set, b elsewhere: the sign looked at as an integer's.
    static F selectNegativeF (F x, F a, F b) noexcept
    {
        return _mm512_mask_blend_ps (_mm512_cmplt_epi32_mask (_mm512_castps_si512 (x), _mm512_setzero_si512()), b, a);
    }

    static F join (__m256 low, __m256 high) noexcept
    {
        return _mm512_castpd_ps (_mm512_insertf64x4 (_mm512_castpd256_pd512 (_mm256_castps_pd (low)), _mm256_castps_pd (high), 1));
    }
};

constexpr int kSixteenLanes = 2 * kEightLanes;

// The positions of the eight lanes from lane, their phases in one register: the steps of
// takeEightPositions<false> on the same values in the same order, every lane's distortion,
// wrap, scaling, indices and fractions at once where AVX2 takes two registers for each.
[[gnu::always_inline]] inline bool takePositionsInOneRegister (const WarpedReadLanes& lanes, int lane, EightPositions& positions) noexcept
{
    using E = WideReadLanes;

    // One look at the eight lanes' distortions: mostly every lane or none sets one.
    const __m256 distortion = E::loadF (&lanes.distortion[lane]);
    const int distortedLanes = E::maskF (E::neF (distortion, E::setF (0.0f)));
    __m512d p = _mm512_loadu_pd (&lanes.phase[lane]);

    if (distortedLanes != 0)
    {
        const __m512d amount = _mm512_mul_pd (_mm512_set1_pd (0.45), _mm512_cvtps_pd (distortion));
        const __m512d distorted = _mm512_add_pd (p, _mm512_mul_pd (amount, _mm512_loadu_pd (&lanes.sine[lane])));
        p = distortedLanes == E::kAllLanes ? distorted : _mm512_mask_blend_pd (static_cast<__mmask8> (distortedLanes), p, distorted);
    }

    // The read's wrap: the fractional part, or 0 where that falls outside [0, 1).
    const __m512d wrapped = _mm512_sub_pd (p, _mm512_roundscale_pd (p, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
    p = _mm512_maskz_mov_pd (_mm512_cmp_pd_mask (wrapped, _mm512_set1_pd (1.0), _CMP_LT_OQ), wrapped);
    const __m512d position = _mm512_mul_pd (p, _mm512_set1_pd (kFrameSize));

    // A position at the last index or past it, never at the frame's end, has that index.
    if (_mm512_cmp_pd_mask (position, _mm512_set1_pd (kLastIndex), _CMP_GE_OQ) != 0)
        return false;

    const __m256i whole = _mm512_cvttpd_epi32 (position);
    positions.reads = { &lanes.tables[0][lane], _mm256_castsi256_si128 (whole), _mm256_extracti128_si256 (whole, 1) };

    // Every position lies in [0, kLastIndex), not -0, so its floor is the index it truncates to.
    positions.t = _mm512_cvtpd_ps (_mm512_sub_pd (position, _mm512_roundscale_pd (position, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)));
    return true;
}
} // namespace

void readGroupedAvx512 (WarpedReadLanes& lanes) noexcept
{
    static_assert (kGroupedWarpLanes % kSixteenLanes == 0, "the grouped lanes fill whole registers of sixteen");
    using S = SixteenFloatLanes;
    constexpr int kPairs = kGroupedWarpLanes / kEightLanes;
    EightPositions positions[kPairs];
    std::uint32_t byGroups = 0;

    // As the AVX2 read takes them: every pair's positions before any pair's samples.
#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
        byGroups |= (takePositionsInOneRegister (lanes, kEightLanes * pair, positions[pair]) ? 0u : 1u) << pair;

    // The fold of two pairs at once; a pair beside one that some table end sends group by group
    // folds on its own.
#pragma GCC unroll 2
    for (int pair = 0; pair < kPairs; pair += 2)
    {
        const int lane = kEightLanes * pair;
        const std::uint32_t both = (byGroups >> pair) & 3u;

        if (both == 0)
        {
            const __m512 y = S::join (blendEightAt (lanes, lane, positions[pair], nullptr), blendEightAt (lanes, lane + kEightLanes, positions[pair + 1], nullptr));
            Kernel<Avx2>::foldInto<S> (&lanes.out[lane], y, S::loadF (&lanes.fold[lane]));
        }
        else if (both != 3u)
        {
            const int kept = both == 1u ? pair + 1 : pair;
            blendAndFoldEight (lanes, kEightLanes * kept, positions[kept], nullptr);
        }
    }

    if (byGroups != 0)
        readLeftOver (lanes, byGroups, kGroupedWarpLanes, kGroupedWarpLanes);
}
} // namespace kest::dsp::warped_read_kernels
