#pragma once

// Included by code compiled for different instruction sets: everything stays private to the
// including file, so that a copy built for AVX2 can never stand in for the baseline one.
#include "engine/modulation/LfoLanes.h"

#include <emmintrin.h>

namespace lfo_lane_kernels
{
void stepSse2 (kest::dsp::LfoLanes& lanes, int count) noexcept;
void stepAvx2 (kest::dsp::LfoLanes& lanes, int count) noexcept;
void stepEightSse2 (kest::dsp::LfoLanes& lanes) noexcept;
void stepEightAvx2 (kest::dsp::LfoLanes& lanes) noexcept;

namespace
{
// One voice at a time over L, four double lanes that load and store three phases and gather
// four table entries. The fourth lane reads 0 and is dropped. L may take voices in pairs
// first (stepPairs): it returns how many voices it took and marks their lanes as below.
template <typename L>
struct LfoKernel : L
{
    using D = typename L::D;

    static void step (kest::dsp::LfoLanes& lanes, int count) noexcept
    {
        constexpr int kSize = kest::dsp::kLfoTableSize;
        constexpr std::uint32_t kLfoBits = (1u << kest::dsp::kLfosPerLaneGroup) - 1u;
        const D zero = L::setD (0.0);
        const D one = L::setD (1.0);
        const D scale = L::setD (static_cast<double> (kSize));
        const D shared = L::bitMask (lanes.sharedLfos);
        const D sharedPhases = L::loadD (lanes.sharedPhases);
        const D increments = L::loadD (lanes.increments);
        const __m128i last = _mm_set1_epi32 (kSize - 1);
        const __m128i tableStarts = _mm_setr_epi32 (0, kSize, 2 * kSize, 0);
        const __m128 size = _mm_set1_ps (static_cast<float> (kSize));
        std::uint32_t outside = 0;
        std::uint32_t toWrap = 0;

        for (int k = L::stepPairs (lanes, count, outside, toWrap); k < count; ++k)
        {
            double* const phases = lanes.phases[k];
            const D own = L::loadThree (phases);
            const D read = L::selectD (shared, sharedPhases, own);
            L::storeD (lanes.readPhases[k], read);

            // The entry and the share of the next, as the scalar read takes them: the phase
            // scaled in double, rounded to float, its integer part. A lane outside the table
            // reads entry 0 here and is marked.
            const __m128 x = L::toFloat (L::mulD (read, scale));
            const __m128 inside = _mm_and_ps (_mm_cmpge_ps (x, _mm_setzero_ps()), _mm_cmplt_ps (x, size));
            const __m128i entry = _mm_and_si128 (_mm_cvttps_epi32 (x), _mm_castps_si128 (inside));
            const __m128i next = _mm_and_si128 (_mm_add_epi32 (entry, _mm_set1_epi32 (1)), last);
            const __m128 low = L::gather (lanes.tables, _mm_add_epi32 (entry, tableStarts));
            const __m128 high = L::gather (lanes.tables, _mm_add_epi32 (next, tableStarts));
            const __m128 share = _mm_sub_ps (x, _mm_cvtepi32_ps (entry));
            _mm_store_ps (lanes.values[k], _mm_add_ps (low, _mm_mul_ps (share, _mm_sub_ps (high, low))));

            const D moved = L::addD (own, increments);
            L::storeThree (phases, moved);
            const D within = L::andD (L::gtD (moved, zero), L::ltD (moved, one));
            outside |= (static_cast<std::uint32_t> (~_mm_movemask_ps (inside)) & kLfoBits) << (4 * k);
            toWrap |= (static_cast<std::uint32_t> (~L::maskD (within)) & kLfoBits) << (4 * k);
        }

        lanes.valuesOutside = outside;
        lanes.phasesToWrap = toWrap;

        if (lanes.valueRows[0] != nullptr)
            L::storeValueRows (lanes, count);
    }
};
} // namespace
} // namespace lfo_lane_kernels
