// Compiled with AVX-512 (and without FMA, so that no product and sum fuse): nothing here may
// run before the dispatcher has seen that the machine has it and runs it at full clock.
#include "engine/dsp/WarpedReadLanesEightKernel.h"

#include <cstdint>
#include <immintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Sixteen float lanes, for the blend and fold of two pairs of groups at once. A compare leaves a mask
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
    static Mask eqF (F a, F b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_EQ_OQ); }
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
// Each of sixteen lanes' table addresses: its table's pointer plus its index, eight lanes a
// register.
[[gnu::always_inline]] inline __m512i sampleAddresses (const float* const* tables, const EightReads& reads) noexcept
{
    const __m512i offsets = _mm512_slli_epi64 (_mm512_cvtepu32_epi64 (_mm256_set_m128i (reads.wholeHigh, reads.wholeLow)), 2);
    return _mm512_add_epi64 (_mm512_loadu_si512 (tables), offsets);
}

// The blend of two pairs of groups, the sixteen lanes from lane, at their positions first and
// second. Each table's sample pairs come by one gather of eight pairs a pair of groups, where
// the AVX2 read takes eight broadcasts and seven blends, which were most of its instructions;
// each lane reads its table by its own pointer, so one read serves whichever tables the lanes
// leave out. The lanes' interpolations and blend are the AVX2 read's, sixteen at once; a weight
// set in some of the sixteen lanes only is taken by the full blend, whose left-out tables name
// lower frame A's, as the AVX2 read takes one set in some of its eight.
[[gnu::always_inline]] inline __m512 blendSixteen (const WarpedReadLanes& lanes, int lane, const EightPositions& first, const EightPositions& second) noexcept
{
    using S = SixteenFloatLanes;
    const __m512 t = S::join (first.t, second.t);
    const __m512 oneMinusT = S::subF (S::setF (1.0f), t);
    // The gathered pairs' first and second samples, the sixteen lanes in order.
    const __m512i firstSamples = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i secondSamples = _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);

    const auto read = [&] (int table) noexcept {
        const float* const* const tables = &lanes.tables[table][lane];
        const __m512 low = _mm512_castpd_ps (_mm512_i64gather_pd (sampleAddresses (tables, first.reads), nullptr, 1));
        const __m512 high = _mm512_castpd_ps (_mm512_i64gather_pd (sampleAddresses (tables + kEightLanes, second.reads), nullptr, 1));
        const __m512 s0 = _mm512_permutex2var_ps (low, firstSamples, high);
        const __m512 s1 = _mm512_permutex2var_ps (low, secondSamples, high);
        return S::addF (S::mulF (oneMinusT, s0), S::mulF (t, s1));
    };

    return Kernel<Avx2>::blend<S> (read, S::loadF (&lanes.frameWeight[lane]), S::loadF (&lanes.levelWeight[lane]));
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

    // The samples, blend and fold of two pairs at once; a pair beside one that some table end
    // sends group by group takes the AVX2 read's steps on its own.
#pragma GCC unroll 2
    for (int pair = 0; pair < kPairs; pair += 2)
    {
        const int lane = kEightLanes * pair;
        const std::uint32_t both = (byGroups >> pair) & 3u;

        if (both == 0)
            Kernel<Avx2>::foldInto<S> (&lanes.out[lane], blendSixteen (lanes, lane, positions[pair], positions[pair + 1]), S::loadF (&lanes.fold[lane]));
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
