#include "engine/dsp/FourDoubleLanesSse2.h"
#include "engine/modulation/LfoLanesKernel.h"

#include <cstdint>

namespace lfo_lane_kernels
{
namespace
{
struct LfoSse2 : kest::dsp::FourDoubleLanesSse2
{
    // Three doubles into the first three lanes, 0 in the fourth.
    static D loadThree (const double* p) noexcept { return { _mm_loadu_pd (p), _mm_load_sd (p + 2) }; }

    static void storeThree (double* p, D x) noexcept
    {
        _mm_storeu_pd (p, x.lo);
        _mm_store_sd (p + 2, x.hi);
    }

    // All ones in the lanes whose bit is set.
    static D bitMask (std::uint32_t bits) noexcept
    {
        const auto lane = [bits] (int l) { return ((bits >> l) & 1u) != 0u ? -1 : 0; };
        const __m128i lo = _mm_setr_epi32 (lane (0), lane (0), lane (1), lane (1));
        const __m128i hi = _mm_setr_epi32 (lane (2), lane (2), lane (3), lane (3));
        return { _mm_castsi128_pd (lo), _mm_castsi128_pd (hi) };
    }

    // Four float lanes hold one voice's reads: every voice takes the single step.
    static int stepPairs (kest::dsp::LfoLanes&, int, std::uint32_t&, std::uint32_t&) noexcept { return 0; }

    // The values of four voices at a time turned into four rows of four: three for the LFOs
    // and one for the unused fourth lane, dropped. Lanes from count on take 0.
    static void storeValueRows (kest::dsp::LfoLanes& lanes, int count) noexcept
    {
        constexpr int kVoicesPerQuarter = 4;
        const __m128i countLanes = _mm_set1_epi32 (count);

        for (int first = 0; first < kest::dsp::kLfoLaneCount; first += kVoicesPerQuarter)
        {
            __m128 lfo1 = _mm_load_ps (lanes.values[first]);
            __m128 lfo2 = _mm_load_ps (lanes.values[first + 1]);
            __m128 lfo3 = _mm_load_ps (lanes.values[first + 2]);
            __m128 unused = _mm_load_ps (lanes.values[first + 3]);
            _MM_TRANSPOSE4_PS (lfo1, lfo2, lfo3, unused);

            const __m128i voices = _mm_add_epi32 (_mm_set1_epi32 (first), _mm_setr_epi32 (0, 1, 2, 3));
            const __m128 sounding = _mm_castsi128_ps (_mm_cmplt_epi32 (voices, countLanes));
            _mm_storeu_ps (lanes.valueRows[0] + first, _mm_and_ps (lfo1, sounding));
            _mm_storeu_ps (lanes.valueRows[1] + first, _mm_and_ps (lfo2, sounding));
            _mm_storeu_ps (lanes.valueRows[2] + first, _mm_and_ps (lfo3, sounding));
        }
    }

    // SSE2 has no gather: the four entries are read one by one.
    static __m128 gather (const float* table, __m128i entries) noexcept
    {
        alignas (16) std::int32_t at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), entries);
        return _mm_setr_ps (table[at[0]], table[at[1]], table[at[2]], table[at[3]]);
    }
};
} // namespace

void stepSse2 (kest::dsp::LfoLanes& lanes, int count) noexcept
{
    LfoKernel<LfoSse2>::step (lanes, count);
}

// Without a gather the baseline set gains nothing from reading an LFO's voices side by side:
// the general step, and its read phases turned into rows.
void stepEightSse2 (kest::dsp::LfoLanes& lanes) noexcept
{
    if (lanes.phaseOwners != nullptr)
        for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
            lanes.phases[k] = reinterpret_cast<double*> (static_cast<char*> (lanes.phaseOwners[k]) + lanes.phaseOffset);

    LfoKernel<LfoSse2>::step (lanes, kest::dsp::kLfoLaneCount);

    for (int k = 0; k < kest::dsp::kLfoLaneCount; ++k)
        for (int lfo = 0; lfo < kest::dsp::kLfosPerLaneGroup; ++lfo)
            lanes.readPhaseRows[lfo][k] = lanes.readPhases[k][lfo];
}
} // namespace lfo_lane_kernels
