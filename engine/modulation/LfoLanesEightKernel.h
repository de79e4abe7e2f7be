#pragma once

// The eight voices' LFO step, for files compiled with AVX2 or a wider set, each over a table
// read of its own: nothing that includes this may run before the dispatcher has seen that the
// machine has the set. Everything stays private to the including file.
#include "engine/modulation/LfoLanes.h"

#include <cstdint>
#include <immintrin.h>

namespace lfo_lane_kernels
{
namespace
{
// Four voices' three phases, one register a voice with 0 in its fourth lane, turned into
// one register an LFO, the voices in order.
void lfoRowsOfFour (__m256d a, __m256d b, __m256d c, __m256d d, __m256d (&rows)[kest::dsp::kLfosPerLaneGroup]) noexcept
{
    const __m256d ab02 = _mm256_unpacklo_pd (a, b); // a0 b0 a2 b2
    const __m256d ab13 = _mm256_unpackhi_pd (a, b); // a1 b1 a3 b3
    const __m256d cd02 = _mm256_unpacklo_pd (c, d);
    const __m256d cd13 = _mm256_unpackhi_pd (c, d);
    rows[0] = _mm256_permute2f128_pd (ab02, cd02, 0x20);
    rows[1] = _mm256_permute2f128_pd (ab13, cd13, 0x20);
    rows[2] = _mm256_permute2f128_pd (ab02, cd02, 0x31);
}

// The way back: one register an LFO into four voices' three phases, nothing past the third
// written.
void storeLfoRowsOfFour (double* const* phases, __m256d lfo1, __m256d lfo2, __m256d lfo3) noexcept
{
    const __m256d firstTwoAC = _mm256_unpacklo_pd (lfo1, lfo2); // a0 a1 c0 c1
    const __m256d firstTwoBD = _mm256_unpackhi_pd (lfo1, lfo2); // b0 b1 d0 d1
    const __m128d thirdAB = _mm256_castpd256_pd128 (lfo3);
    const __m128d thirdCD = _mm256_extractf128_pd (lfo3, 1);
    _mm_storeu_pd (phases[0], _mm256_castpd256_pd128 (firstTwoAC));
    _mm_store_sd (phases[0] + 2, thirdAB);
    _mm_storeu_pd (phases[1], _mm256_castpd256_pd128 (firstTwoBD));
    _mm_storeh_pd (phases[1] + 2, thirdAB);
    _mm_storeu_pd (phases[2], _mm256_extractf128_pd (firstTwoAC, 1));
    _mm_store_sd (phases[2] + 2, thirdCD);
    _mm_storeu_pd (phases[3], _mm256_extractf128_pd (firstTwoBD, 1));
    _mm_storeh_pd (phases[3] + 2, thirdCD);
}

// The masks of the eight voices' step, voice k's LFO l in bit 4k + l, taken again one lane at
// a time where a lane was seen to want them (rare): lanes whose read lies outside the table,
// with the read phase scaled and rounded to float as the lanes take it, and lanes whose moved
// phase left (0, 1).
std::uint32_t lfoReadsOutsideByVoice (const kest::dsp::LfoLanes& lanes) noexcept
{
    constexpr auto kSize = static_cast<float> (kest::dsp::kLfoTableSize);
    std::uint32_t bits = 0;

    for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
    {
        for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
        {
            const auto x = static_cast<float> (lanes.readPhaseRows[lfo][k] * static_cast<double> (kest::dsp::kLfoTableSize));
            bits |= (x >= 0.0f && x < kSize) ? 0u : 1u << (4 * k + lfo);
        }
    }

    return bits;
}

std::uint32_t lfoPhasesToWrapByVoice (double* const (&phases)[kest::dsp::kLfoLaneCount]) noexcept
{
    std::uint32_t bits = 0;

    for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
        for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
            bits |= (phases[k][lfo] > 0.0 && phases[k][lfo] < 1.0) ? 0u : 1u << (4 * k + lfo);

    return bits;
}
// Each LFO's eight voices side by side: two registers of four phases, one of eight float
// reads, one pair of reads from its own table held in registers of Table, which takes a
// table's start and reads the entries of eight lanes as a gather would. Every lane takes the
// operations the voice by voice step gives it, in the same order. Which lanes the caller
// finishes is seen for all of them at once, and sorted out lane by lane only when some lane
// wants it.
template <typename Table>
void stepEightWith (kest::dsp::LfoLanes& lanes) noexcept
{
    static_assert (kest::dsp::kLfoLaneCount == 8 && kest::dsp::kLfosPerLaneGroup == 3, "two groups of four voices, three LFOs below");
    constexpr int kSize = kest::dsp::kLfoTableSize;
    constexpr int kVoicesPerRegister = 4;
    constexpr int kEveryFloatLane = 0xff;
    constexpr int kEveryDoubleLane = 0xf;

    // Held here, so that the stores through them are known to leave them as they are. (Plain
    // loops: a library template instantiated in this file could stand in for the baseline one.)
    double* phases[kest::dsp::kLfoLaneCount];

    if (lanes.phaseOwners != nullptr)
    {
        // One owner at a time through a general register: left to itself, the compiler adds the
        // offset to four owners in a vector register and stores it, and each load of a phase
        // then waits for a pointer read back out of that wide store.
        for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
        {
            auto* owner = static_cast<char*> (lanes.phaseOwners[k]);
            asm ("" : "+r"(owner));
            phases[k] = reinterpret_cast<double*> (owner + lanes.phaseOffset);
        }
    }
    else
    {
        for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
            phases[k] = lanes.phases[k];
    }

    const __m256i firstThree = _mm256_setr_epi64x (-1, -1, -1, 0);
    const auto own = [&phases, firstThree] (int k) { return _mm256_maskload_pd (phases[k], firstThree); };

    __m256d low[kest::dsp::kLfosPerLaneGroup];  // voices 0 to 3
    __m256d high[kest::dsp::kLfosPerLaneGroup]; // voices 4 to 7
    lfoRowsOfFour (own (0), own (1), own (2), own (3), low);
    lfoRowsOfFour (own (4), own (5), own (6), own (7), high);

    const __m256d scale = _mm256_set1_pd (static_cast<double> (kSize));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256 size = _mm256_set1_ps (static_cast<float> (kSize));
    __m256i last = _mm256_set1_epi32 (kSize - 1);
    __m256i oneEntry = _mm256_set1_epi32 (1);

    // Out of the compiler's sight from here on: it then keeps the two where the adds and ands
    // take them as they stand, a register or a stack slot, rather than building each again for
    // every LFO through a general register.
    asm ("" : "+x"(last), "+x"(oneEntry));

    __m256 everyReadInside = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));
    __m256d everyMovedWithin = _mm256_castsi256_pd (_mm256_set1_epi64x (-1));

    for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
    {
        const bool shared = ((lanes.sharedLfos >> lfo) & 1u) != 0u;
        const __m256d sharedPhase = _mm256_set1_pd (lanes.sharedPhases[lfo]);
        const __m256d readLow = shared ? sharedPhase : low[lfo];
        const __m256d readHigh = shared ? sharedPhase : high[lfo];
        _mm256_storeu_pd (lanes.readPhaseRows[lfo], readLow);
        _mm256_storeu_pd (lanes.readPhaseRows[lfo] + kVoicesPerRegister, readHigh);

        const __m256 x = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_mul_pd (readHigh, scale)), _mm256_cvtpd_ps (_mm256_mul_pd (readLow, scale)));
        const __m256 inside = _mm256_and_ps (_mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps (x, size, _CMP_LT_OQ));
        const __m256i entry = _mm256_and_si256 (_mm256_cvttps_epi32 (x), _mm256_castps_si256 (inside));
        const __m256i next = _mm256_and_si256 (_mm256_add_epi32 (entry, oneEntry), last);
        const Table table (lanes.tables + lfo * kSize);
        const __m256 below = table.read (entry);
        const __m256 above = table.read (next);
        const __m256 share = _mm256_sub_ps (x, _mm256_cvtepi32_ps (entry));
        _mm256_storeu_ps (lanes.valueRows[lfo], _mm256_add_ps (below, _mm256_mul_ps (share, _mm256_sub_ps (above, below))));
        everyReadInside = _mm256_and_ps (everyReadInside, inside);

        const __m256d increment = _mm256_set1_pd (lanes.increments[lfo]);
        low[lfo] = _mm256_add_pd (low[lfo], increment);
        high[lfo] = _mm256_add_pd (high[lfo], increment);
        const auto within = [zero, one] (__m256d moved) { return _mm256_and_pd (_mm256_cmp_pd (moved, zero, _CMP_GT_OQ), _mm256_cmp_pd (moved, one, _CMP_LT_OQ)); };
        everyMovedWithin = _mm256_and_pd (everyMovedWithin, _mm256_and_pd (within (low[lfo]), within (high[lfo])));
    }

    storeLfoRowsOfFour (phases, low[0], low[1], low[2]);
    storeLfoRowsOfFour (phases + kVoicesPerRegister, high[0], high[1], high[2]);

    // Nearly always none: a phase outside the table, or a cycle that completes.
    const bool anyOutside = _mm256_movemask_ps (everyReadInside) != kEveryFloatLane;
    const bool anyToWrap = _mm256_movemask_pd (everyMovedWithin) != kEveryDoubleLane;
    lanes.valuesOutside = anyOutside ? lfoReadsOutsideByVoice (lanes) : 0u;
    lanes.phasesToWrap = anyToWrap ? lfoPhasesToWrapByVoice (phases) : 0u;
}
} // namespace
} // namespace lfo_lane_kernels
