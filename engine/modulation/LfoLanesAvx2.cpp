// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/dsp/TableInRegistersAvx2.h"
#include "engine/modulation/LfoLanesKernel.h"

#include <cstdint>
#include <immintrin.h>

namespace lfo_lane_kernels
{
namespace
{
struct LfoAvx2 : kest::dsp::FourDoubleLanesAvx2
{
    // Three doubles into the first three lanes, 0 in the fourth: one masked load, which reads
    // nothing past the third.
    static D loadThree (const double* p) noexcept { return _mm256_maskload_pd (p, _mm256_setr_epi64x (-1, -1, -1, 0)); }

    static void storeThree (double* p, D x) noexcept
    {
        _mm_storeu_pd (p, _mm256_castpd256_pd128 (x));
        _mm_store_sd (p + 2, _mm256_extractf128_pd (x, 1));
    }

    // All ones in the lanes whose bit is set.
    static D bitMask (std::uint32_t bits) noexcept
    {
        const __m256i lanes = _mm256_setr_epi64x (1, 2, 4, 8);
        return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (_mm256_set1_epi64x (bits), lanes), lanes));
    }

    static __m128 gather (const float* table, __m128i entries) noexcept { return _mm_i32gather_ps (table, entries, 4); }

    // The values of eight voices, two to a register, turned into three rows of eight. The
    // unpacks and shuffles leave each row's voices in the order 0 2 4 6 1 3 5 7, which one
    // permute puts right. Lanes from count on take 0.
    static void storeValueRows (kest::dsp::LfoLanes& lanes, int count) noexcept
    {
        static_assert (kest::dsp::kLfoLaneCount == 8, "four registers of two voices below");
        const auto pair = [&lanes] (int first) { return _mm256_loadu_ps (lanes.values[first]); };
        const __m256 v01 = pair (0);
        const __m256 v23 = pair (2);
        const __m256 v45 = pair (4);
        const __m256 v67 = pair (6);
        const __m256 low0123 = _mm256_unpacklo_ps (v01, v23);
        const __m256 low4567 = _mm256_unpacklo_ps (v45, v67);
        const __m256 high0123 = _mm256_unpackhi_ps (v01, v23);
        const __m256 high4567 = _mm256_unpackhi_ps (v45, v67);
        const __m256i inOrder = _mm256_setr_epi32 (0, 4, 1, 5, 2, 6, 3, 7);
        const __m256 sounding = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (count), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7)));
        const auto store = [inOrder, sounding] (float* row, __m256 shuffled)
        { _mm256_storeu_ps (row, _mm256_and_ps (_mm256_permutevar8x32_ps (shuffled, inOrder), sounding)); };

        store (lanes.valueRows[0], _mm256_shuffle_ps (low0123, low4567, _MM_SHUFFLE (1, 0, 1, 0)));
        store (lanes.valueRows[1], _mm256_shuffle_ps (low0123, low4567, _MM_SHUFFLE (3, 2, 3, 2)));
        store (lanes.valueRows[2], _mm256_shuffle_ps (high0123, high4567, _MM_SHUFFLE (1, 0, 1, 0)));
    }

    // Two voices at a time: their reads share one register of eight float lanes, each voice's
    // LFOs in four of them, so the masks come out in the order the single step sets them.
    static int stepPairs (kest::dsp::LfoLanes& lanes, int count, std::uint32_t& outside, std::uint32_t& toWrap) noexcept
    {
        constexpr int kSize = kest::dsp::kLfoTableSize;
        constexpr std::uint32_t kLfoBits = (1u << kest::dsp::kLfosPerLaneGroup) - 1u;
        constexpr int kLanesPerVoice = 4;
        constexpr std::uint32_t kPairLfoBits = kLfoBits | kLfoBits << kLanesPerVoice;
        const D zero = setD (0.0);
        const D one = setD (1.0);
        const D scale = setD (static_cast<double> (kSize));
        const D shared = bitMask (lanes.sharedLfos);
        const D sharedPhases = loadD (lanes.sharedPhases);
        const D increments = loadD (lanes.increments);
        const __m256i last = _mm256_set1_epi32 (kSize - 1);
        const __m256i tableStarts = _mm256_setr_epi32 (0, kSize, 2 * kSize, 0, 0, kSize, 2 * kSize, 0);
        const __m256 size = _mm256_set1_ps (static_cast<float> (kSize));
        int k = 0;

        for (; k + 1 < count; k += 2)
        {
            double* const phases0 = lanes.phases[k];
            double* const phases1 = lanes.phases[k + 1];
            const D own0 = loadThree (phases0);
            const D own1 = loadThree (phases1);
            const D read0 = selectD (shared, sharedPhases, own0);
            const D read1 = selectD (shared, sharedPhases, own1);
            storeD (lanes.readPhases[k], read0);
            storeD (lanes.readPhases[k + 1], read1);

            const __m256 x = _mm256_set_m128 (toFloat (mulD (read1, scale)), toFloat (mulD (read0, scale)));
            const __m256 inside = _mm256_and_ps (_mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps (x, size, _CMP_LT_OQ));
            const __m256i entry = _mm256_and_si256 (_mm256_cvttps_epi32 (x), _mm256_castps_si256 (inside));
            const __m256i next = _mm256_and_si256 (_mm256_add_epi32 (entry, _mm256_set1_epi32 (1)), last);
            const __m256 low = _mm256_i32gather_ps (lanes.tables, _mm256_add_epi32 (entry, tableStarts), 4);
            const __m256 high = _mm256_i32gather_ps (lanes.tables, _mm256_add_epi32 (next, tableStarts), 4);
            const __m256 share = _mm256_sub_ps (x, _mm256_cvtepi32_ps (entry));
            _mm256_storeu_ps (lanes.values[k], _mm256_add_ps (low, _mm256_mul_ps (share, _mm256_sub_ps (high, low))));

            const D moved0 = addD (own0, increments);
            const D moved1 = addD (own1, increments);
            storeThree (phases0, moved0);
            storeThree (phases1, moved1);
            const auto within = [zero, one] (D moved) { return static_cast<std::uint32_t> (maskD (andD (gtD (moved, zero), ltD (moved, one)))); };
            outside |= (~static_cast<std::uint32_t> (_mm256_movemask_ps (inside)) & kPairLfoBits) << (kLanesPerVoice * k);
            toWrap |= (~(within (moved0) | within (moved1) << kLanesPerVoice) & kPairLfoBits) << (kLanesPerVoice * k);
        }

        return k;
    }
};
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
void storeLfoRowsOfFour (double* const (&phases)[4], __m256d lfo1, __m256d lfo2, __m256d lfo3) noexcept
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

// Where voice k's three phases lie, through its owner where the lanes name the owners.
const double* phasesOf (const kest::dsp::LfoLanes& lanes, int k) noexcept
{
    if (lanes.phaseOwners != nullptr)
        return reinterpret_cast<const double*> (static_cast<const char*> (lanes.phaseOwners[k]) + lanes.phaseOffset);

    return lanes.phases[k];
}

// Found again from the lanes rather than handed the step's own places, whose list would then
// have to stand in memory, where the step keeps them in registers.
std::uint32_t lfoPhasesToWrapByVoice (const kest::dsp::LfoLanes& lanes) noexcept
{
    std::uint32_t bits = 0;

    for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
    {
        const double* const phases = phasesOf (lanes, k);

        for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
            bits |= (phases[lfo] > 0.0 && phases[lfo] < 1.0) ? 0u : 1u << (4 * k + lfo);
    }

    return bits;
}

// Each of LFO lfo's eight lanes' entry and the one after it, from the LFO's table held in
// registers, kept in the lanes with the entries as the eight voices' step reads them: the
// value below each lane's phase and the span up to the next entry, which wraps to the first.
[[gnu::noinline]] void keepLfoEntries (kest::dsp::LfoLanes& lanes, int lfo, __m256i entry) noexcept
{
    constexpr int kSize = kest::dsp::kLfoTableSize;
    static_assert (kSize == kest::dsp::TableInRegistersAvx2::kEntries, "each LFO's table fills the registers");
    const kest::dsp::TableInRegistersAvx2 table (lanes.tables + lfo * kSize);
    const __m256i next = _mm256_and_si256 (_mm256_add_epi32 (entry, _mm256_set1_epi32 (1)), _mm256_set1_epi32 (kSize - 1));
    const __m256 below = table.read (entry);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (lanes.keptEntries[lfo]), entry);
    _mm256_store_ps (lanes.keptBelow[lfo], below);
    _mm256_store_ps (lanes.keptSpans[lfo], _mm256_sub_ps (table.read (next), below));
}
} // namespace

void stepAvx2 (kest::dsp::LfoLanes& lanes, int count) noexcept
{
    LfoKernel<LfoAvx2>::step (lanes, count);
}

// Each LFO's eight voices side by side: two registers of four phases, one of eight float
// reads, one pair of reads from its own table held in registers, or the pair the last step
// read where every voice reads the same entries again. Every lane takes the operations the
// voice by voice step gives it, in the same order. Which lanes the caller finishes is seen
// for all of them at once, and sorted out lane by lane only when some lane wants it.
void stepEightAvx2 (kest::dsp::LfoLanes& lanes) noexcept
{
    static_assert (kest::dsp::kLfoLaneCount == 8 && kest::dsp::kLfosPerLaneGroup == 3, "two groups of four voices, three LFOs below");
    constexpr int kSize = kest::dsp::kLfoTableSize;
    constexpr int kVoicesPerRegister = 4;
    constexpr int kEveryFloatLane = 0xff;
    constexpr int kEveryDoubleLane = 0xf;

    // Held here, so that the stores through them are known to leave them as they are, each in
    // a variable of its own, which the compiler keeps in a register where a list would stand
    // on the stack, written and read back. An owner is taken through a general register: left
    // to itself, the compiler adds the offset to four owners in a vector register and stores
    // it, and each load of a phase then waits for a place read back out of that wide store.
    const auto placeOf = [&lanes] (int k) noexcept
    {
        if (lanes.phaseOwners == nullptr)
            return lanes.phases[k];

        auto* owner = static_cast<char*> (lanes.phaseOwners[k]);
        asm ("" : "+r"(owner));
        return reinterpret_cast<double*> (owner + lanes.phaseOffset);
    };
    double* const lowPlaces[kVoicesPerRegister] { placeOf (0), placeOf (1), placeOf (2), placeOf (3) };
    double* const highPlaces[kVoicesPerRegister] { placeOf (4), placeOf (5), placeOf (6), placeOf (7) };

    const __m256i firstThree = _mm256_setr_epi64x (-1, -1, -1, 0);
    const auto own = [firstThree] (double* place) { return _mm256_maskload_pd (place, firstThree); };

    __m256d low[kest::dsp::kLfosPerLaneGroup];  // voices 0 to 3
    __m256d high[kest::dsp::kLfosPerLaneGroup]; // voices 4 to 7
    lfoRowsOfFour (own (lowPlaces[0]), own (lowPlaces[1]), own (lowPlaces[2]), own (lowPlaces[3]), low);
    lfoRowsOfFour (own (highPlaces[0]), own (highPlaces[1]), own (highPlaces[2]), own (highPlaces[3]), high);

    // The phases are read, scaled to the table and moved on before any entry is taken, so that
    // the six registers of phases are free again while the reads want registers of their own.
    const __m256d scale = _mm256_set1_pd (static_cast<double> (kSize));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd (1.0);
    __m256 x[kest::dsp::kLfosPerLaneGroup];
    __m256d everyMovedWithin = _mm256_castsi256_pd (_mm256_set1_epi64x (-1));

    for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
    {
        const bool shared = ((lanes.sharedLfos >> lfo) & 1u) != 0u;
        const __m256d sharedPhase = _mm256_set1_pd (lanes.sharedPhases[lfo]);
        const __m256d readLow = shared ? sharedPhase : low[lfo];
        const __m256d readHigh = shared ? sharedPhase : high[lfo];
        _mm256_storeu_pd (lanes.readPhaseRows[lfo], readLow);
        _mm256_storeu_pd (lanes.readPhaseRows[lfo] + kVoicesPerRegister, readHigh);
        x[lfo] = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_mul_pd (readHigh, scale)), _mm256_cvtpd_ps (_mm256_mul_pd (readLow, scale)));

        const __m256d increment = _mm256_set1_pd (lanes.increments[lfo]);
        low[lfo] = _mm256_add_pd (low[lfo], increment);
        high[lfo] = _mm256_add_pd (high[lfo], increment);
        const auto within = [zero, one] (__m256d moved) { return _mm256_and_pd (_mm256_cmp_pd (moved, zero, _CMP_GT_OQ), _mm256_cmp_pd (moved, one, _CMP_LT_OQ)); };
        everyMovedWithin = _mm256_and_pd (everyMovedWithin, _mm256_and_pd (within (low[lfo]), within (high[lfo])));
    }

    storeLfoRowsOfFour (lowPlaces, low[0], low[1], low[2]);
    storeLfoRowsOfFour (highPlaces, high[0], high[1], high[2]);

    const __m256 size = _mm256_set1_ps (static_cast<float> (kSize));
    const bool readsKept = lanes.readsKept;
    __m256 everyReadInside = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));

    for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
    {
        const __m256 inside = _mm256_and_ps (_mm256_cmp_ps (x[lfo], _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps (x[lfo], size, _CMP_LT_OQ));
        const __m256i entry = _mm256_and_si256 (_mm256_cvttps_epi32 (x[lfo]), _mm256_castps_si256 (inside));
        const __m256 share = _mm256_sub_ps (x[lfo], _mm256_cvtepi32_ps (entry));
        everyReadInside = _mm256_and_ps (everyReadInside, inside);

        // The entries and the spans up to the next ones as the last step read them, while every
        // voice reads the same entries again: the reads from the table, permutes and blends on
        // the step's longest chain, were most of its work. Read again otherwise, out of line.
        const __m256i keptEntries = _mm256_load_si256 (reinterpret_cast<const __m256i*> (lanes.keptEntries[lfo]));
        const bool entriesKept = readsKept && _mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (entry, keptEntries))) == kEveryFloatLane;

        if (! entriesKept) [[unlikely]]
            keepLfoEntries (lanes, lfo, entry);

        const __m256 below = _mm256_load_ps (lanes.keptBelow[lfo]);
        const __m256 span = _mm256_load_ps (lanes.keptSpans[lfo]);
        _mm256_storeu_ps (lanes.valueRows[lfo], _mm256_add_ps (below, _mm256_mul_ps (share, span)));
    }

    lanes.readsKept = true;

    // Nearly always none: a phase outside the table, or a cycle that completes.
    const bool anyOutside = _mm256_movemask_ps (everyReadInside) != kEveryFloatLane;
    const bool anyToWrap = _mm256_movemask_pd (everyMovedWithin) != kEveryDoubleLane;
    lanes.valuesOutside = anyOutside ? lfoReadsOutsideByVoice (lanes) : 0u;
    lanes.phasesToWrap = anyToWrap ? lfoPhasesToWrapByVoice (lanes) : 0u;
}
} // namespace lfo_lane_kernels
