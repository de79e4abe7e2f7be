#pragma once

// The mix end's lanes for one instruction set, V a set of four double lanes with the row moves
// below (MixEndLanesSse2.cpp, MixEndLanesAvx2.cpp). Included only by the files that compile it
// for that set: everything stays private to the including file, so that a copy built for AVX2
// can never stand in for the baseline one.
#include "engine/dsp/KernelScalarWraps.h"
#include "engine/voice/MixEndLanes.h"

#include <cstdint>
#include <emmintrin.h>
#include <limits>

namespace mix_end_kernels
{
namespace
{
using kest::dsp::kernel_wraps::wrapPhase;

// V: four double lanes (V::D) and, for four rows p[0..3] of doubles, the moves between rows
// and lanes: loadRows4 / storeRows4 take the first four doubles of each row as four lane sets,
// loadRows2 the first two, gatherRows one double of each.
template <typename V>
struct MixEndKernel
{
    using D = typename V::D;
    using Lanes = kest::dsp::MixEndLanes;
    static constexpr int kGroup = Lanes::kGroup;
    static constexpr int kAllInside = (1 << kGroup) - 1;

    // The lanes of x inside the cycle, as a mask.
    static D insideCycle (D x) noexcept { return V::andD (V::geD (x, V::setD (0.0)), V::ltD (x, V::setD (1.0))); }

    // Wraps the phases into the cycle, lane by lane where they left it.
    static D wrap (D x) noexcept
    {
        int outside = ~V::maskD (insideCycle (x)) & kAllInside;

        if (outside == 0)
            return x;

        alignas (32) double p[kGroup];
        V::storeD (p, x);

        for (; outside != 0; outside &= outside - 1)
        {
            const int k = __builtin_ctz (static_cast<unsigned> (outside));
            p[k] = wrapPhase (p[k]);
        }

        return V::loadD (p);
    }

    // factor x frequency / rate: at a factor of exactly 1 the plain increment to the bit.
    static D incrementAt (__m128 factor, D frequency, D rate) noexcept { return V::divD (V::mulD (V::toDouble (factor), frequency), rate); }

    // Selects a where mask is set, else b.
    static __m128 selectF (__m128 mask, __m128 a, __m128 b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }

    template <bool bModulatesA>
    static void group (Lanes& lanes, int lane, D rate) noexcept
    {
        double* const* running = &lanes.running[lane];
        const double* const* frequencies = &lanes.frequencies[lane];

        D phaseA;
        D phaseB;
        D subPhase;
        D sum;
        V::loadRows4 (running, phaseA, phaseB, subPhase, sum);

        // The cycle count and mean after each running block's four doubles, as 32-bit pairs. They
        // move through 64-bit halves, whose loads and stores may alias anything: the bytes are an
        // int and a float, never a double.
        const auto tail = [running] (int k) noexcept
        { return reinterpret_cast<__m64*> (reinterpret_cast<char*> (running[k]) + Lanes::kRunningDoubles * sizeof (double)); };
        const __m128 none = _mm_setzero_ps();
        const __m128 tail01 = _mm_loadh_pi (_mm_loadl_pi (none, tail (0)), tail (1));
        const __m128 tail23 = _mm_loadh_pi (_mm_loadl_pi (none, tail (2)), tail (3));
        __m128i counts = _mm_castps_si128 (_mm_shuffle_ps (tail01, tail23, _MM_SHUFFLE (2, 0, 2, 0)));
        __m128 mean = _mm_shuffle_ps (tail01, tail23, _MM_SHUFFLE (3, 1, 3, 1));

        D frequencyA;
        D frequencyB;
        V::loadRows2 (frequencies, frequencyA, frequencyB);
        const D subIncrement = V::gatherRows (frequencies, Lanes::kSubIncrement);

        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 a = _mm_load_ps (&lanes.output[0][lane]);
        const __m128 b = _mm_load_ps (&lanes.output[1][lane]);
        const __m128 modulator = bModulatesA ? b : a;
        const __m128 fm = _mm_load_ps (&lanes.fm[lane]);
        constexpr int m = bModulatesA ? 1 : 0;
        constexpr int c = 1 - m;

        // The carrier takes the mean of the modulator's last completed cycle, from before this
        // sample adds to it. Without FM its factor is 1 + extra.
        const __m128 fmTerm = selectF (_mm_cmpeq_ps (fm, zero), one, _mm_add_ps (_mm_mul_ps (_mm_sub_ps (modulator, mean), fm), one));
        const __m128 carrierFactor = _mm_add_ps (fmTerm, _mm_load_ps (&lanes.extraFm[c][lane]));
        const __m128 modulatorFactor = _mm_add_ps (one, _mm_load_ps (&lanes.extraFm[m][lane]));
        D carrierPhase = V::addD (bModulatesA ? phaseA : phaseB, incrementAt (carrierFactor, bModulatesA ? frequencyA : frequencyB, rate));
        const D next = V::addD (bModulatesA ? phaseB : phaseA, incrementAt (modulatorFactor, bModulatesA ? frequencyB : frequencyA, rate));

        // The modulator's cycle sum takes its output; a completed cycle (rare) takes its mean.
        sum = V::addD (sum, V::toDouble (modulator));
        counts = _mm_add_epi32 (counts, _mm_set1_epi32 (1));

        if (int done = V::maskD (V::geD (next, V::setD (1.0))); done != 0)
        {
            alignas (32) double sums[kGroup];
            alignas (16) std::int32_t counted[kGroup];
            alignas (16) float means[kGroup];
            V::storeD (sums, sum);
            _mm_store_si128 (reinterpret_cast<__m128i*> (counted), counts);
            _mm_store_ps (means, mean);

            for (; done != 0; done &= done - 1)
            {
                const int k = __builtin_ctz (static_cast<unsigned> (done));
                means[k] = static_cast<float> (sums[k] / counted[k]);
                sums[k] = 0.0;
                counted[k] = 0;
            }

            sum = V::loadD (sums);
            counts = _mm_load_si128 (reinterpret_cast<const __m128i*> (counted));
            mean = _mm_load_ps (means);
        }

        D modulatorPhase = next;

        // The sub's sine from before its phase moves; 0 while it is off.
        const __m128 subLevel = _mm_load_ps (&lanes.sub[lane]);
        const __m128 sub = _mm_andnot_ps (_mm_cmpeq_ps (subLevel, zero), _mm_mul_ps (V::toFloat (V::loadD (&lanes.subSine[lane])), subLevel));
        subPhase = V::addD (subPhase, subIncrement);

        // Nearly always every phase stays inside the cycle: one test for all three.
        if (V::maskD (V::andD (V::andD (insideCycle (carrierPhase), insideCycle (modulatorPhase)), insideCycle (subPhase))) != kAllInside)
        {
            carrierPhase = wrap (carrierPhase);
            modulatorPhase = wrap (modulatorPhase);
            subPhase = wrap (subPhase);
        }

        if constexpr (bModulatesA)
            V::storeRows4 (running, carrierPhase, modulatorPhase, subPhase, sum);
        else
            V::storeRows4 (running, modulatorPhase, carrierPhase, subPhase, sum);
        const __m128 tailLow = _mm_unpacklo_ps (_mm_castsi128_ps (counts), mean);
        const __m128 tailHigh = _mm_unpackhi_ps (_mm_castsi128_ps (counts), mean);
        _mm_storel_pi (tail (0), tailLow);
        _mm_storeh_pi (tail (1), tailLow);
        _mm_storel_pi (tail (2), tailHigh);
        _mm_storeh_pi (tail (3), tailHigh);

        const __m128 levelA = _mm_load_ps (&lanes.level[0][lane]);
        const __m128 levelB = _mm_load_ps (&lanes.level[1][lane]);
        const __m128 ring = _mm_load_ps (&lanes.ring[lane]);
        const __m128 levelMix = _mm_add_ps (_mm_mul_ps (levelA, a), _mm_mul_ps (levelB, b));
        const __m128 carrierLevel = bModulatesA ? levelA : levelB;
        const __m128 ringed = _mm_add_ps (_mm_mul_ps (ring, _mm_mul_ps (_mm_mul_ps (a, b), carrierLevel)), _mm_mul_ps (_mm_sub_ps (one, ring), levelMix));
        const __m128 ab = selectF (_mm_cmpeq_ps (ring, zero), levelMix, ringed);

        // The generator's states as values in [-1, 1): flipping the top bit makes each a signed
        // number 2^31 below it, which converts exactly. Off, the noise is +0.
        constexpr double kTwoTo31 = 2147483648.0;
        constexpr std::int32_t kTopBit = std::numeric_limits<std::int32_t>::min();
        const __m128i states = _mm_load_si128 (reinterpret_cast<const __m128i*> (&lanes.noiseState[lane]));
        const D stateValues = V::addD (V::fromInt32 (_mm_xor_si128 (states, _mm_set1_epi32 (kTopBit))), V::setD (kTwoTo31));
        const __m128 bipolar = V::toFloat (V::subD (V::mulD (stateValues, V::setD (1.0 / kTwoTo31)), V::setD (1.0)));
        const __m128 noiseLevel = _mm_load_ps (&lanes.noiseLevel[lane]);
        const __m128 noise = _mm_andnot_ps (_mm_cmpeq_ps (noiseLevel, zero), _mm_mul_ps (bipolar, noiseLevel));

        const __m128 mixed = _mm_add_ps (_mm_add_ps (_mm_add_ps (ab, sub), noise), _mm_load_ps (&lanes.extraSum[lane]));
        _mm_store_ps (&lanes.out[lane], mixed);
    }

    static void finish (Lanes& lanes, double rate, bool bModulatesA, int count) noexcept
    {
        const D rates = V::setD (rate);

        for (int lane = 0; lane < count; lane += kGroup)
        {
            if (bModulatesA)
                group<true> (lanes, lane, rates);
            else
                group<false> (lanes, lane, rates);
        }
    }
};
} // namespace
} // namespace mix_end_kernels
