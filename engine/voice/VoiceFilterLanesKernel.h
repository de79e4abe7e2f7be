#pragma once

// The filter lanes for one instruction set, V a set of four-lane double operations
// (VoiceFilterLanesSse2.cpp, VoiceFilterLanesAvx2.cpp); both sets hold four float lanes in
// one 128-bit register. Included only by the files that compile it for that set. Nothing
// here has external linkage and nothing calls an inline function of another header: a copy
// compiled for AVX2 must never stand in for the baseline one.

#include "engine/voice/VoiceFilterBank.h"
#include "engine/voice/VoiceFilterLanes.h"

#include <cstddef>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace voice_filter_kernels
{
namespace
{
constexpr int kGroup = 4;

// The stage limit, the output limit and the audible weight of an extra stage, as the scalar
// stages have them.
constexpr double kStateLimit = kest::dsp::kSvfStateLimit;
constexpr float kLimit = VoiceFilterState::kOutputLimit;
constexpr float kHeardWeight = VoiceFilterState::kAudibleTypeWeight;
constexpr int kLowPass24 = 1;
constexpr int kHighPass24 = 3;
constexpr float kDrivenDb = kest::dsp::kMinDriveDb;

// The weights and, right after them, the mix are read four floats at a time.
static_assert (offsetof (VoiceFilterState, mixSmoothed) == offsetof (VoiceFilterState, typeWeights) + 6 * sizeof (float));
static_assert (offsetof (VoiceFilterState, cutoffSmoothed) == offsetof (VoiceFilterState, mixSmoothed) + sizeof (float));
static_assert (sizeof (kest::dsp::SvfStepCoefficients) == 4 * sizeof (double));

// Four floats from each lane's address, one register per position.
inline void transposeFloats (const float* const (&rows)[kGroup], __m128 (&columns)[kGroup]) noexcept
{
    __m128 r0 = _mm_loadu_ps (rows[0]);
    __m128 r1 = _mm_loadu_ps (rows[1]);
    __m128 r2 = _mm_loadu_ps (rows[2]);
    __m128 r3 = _mm_loadu_ps (rows[3]);
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    columns[0] = r0;
    columns[1] = r1;
    columns[2] = r2;
    columns[3] = r3;
}

template <typename V>
struct FilterKernel
{
    using D = typename V::D;

    // One step of the trapezoidal state-variable stage in the scalar step's order; ok marks
    // the lanes whose new states stay within the limit (NaN fails it).
    struct Step
    {
        D highPass;
        D bandPass;
        D lowPass;
        D next1;
        D next2;
        D ok;
    };

    static Step step (D input, D s1, D s2, D g, D gPlusK, D divisor) noexcept
    {
        return stepFrom (V::divD (V::subD (V::subD (input, V::mulD (gPlusK, s1)), s2), divisor), s1, s2, g);
    }

    // step with the division by the divisor taken by V::quotientD from its reciprocal.
    static Step step (D input, D s1, D s2, D g, D gPlusK, D divisor, D reciprocal) noexcept
    {
        return stepFrom (V::quotientD (V::subD (V::subD (input, V::mulD (gPlusK, s1)), s2), divisor, reciprocal), s1, s2, g);
    }

    // The rest of step from its high-pass response.
    static Step stepFrom (D highPass, D s1, D s2, D g) noexcept
    {
        Step r;
        r.highPass = highPass;
        r.bandPass = V::addD (V::mulD (g, r.highPass), s1);
        r.lowPass = V::addD (V::mulD (g, r.bandPass), s2);
        r.next1 = V::addD (r.bandPass, V::mulD (g, r.highPass));
        r.next2 = V::addD (r.lowPass, V::mulD (g, r.bandPass));
        const D limit = V::setD (kStateLimit);
        r.ok = V::andD (V::leD (V::absD (r.next1), limit), V::leD (V::absD (r.next2), limit));
        return r;
    }

    // An extra stage on the lanes of heard (a float mask), the others keeping their states
    // and giving 0; lowPass picks the output.
    static __m128 extraStage (VoiceFilterState* const* states, int stage, __m128 heard, __m128 input, const D (&coefficients)[kGroup], bool lowPass) noexcept
    {
        double* pairs[kGroup];

        for (int k = 0; k < kGroup; ++k)
            pairs[k] = states[k]->svfStates[stage];

        D s1;
        D s2;
        V::loadPairs (pairs, s1, s2);
        const Step r = step (V::toDouble (input), s1, s2, coefficients[0], coefficients[2], coefficients[3]);
        const D run = V::widen (heard);
        V::storePairs (pairs, V::selectD (run, V::andD (r.ok, r.next1), s1), V::selectD (run, V::andD (r.ok, r.next2), s2));
        return _mm_and_ps (heard, V::toFloat (V::andD (r.ok, lowPass ? r.lowPass : r.highPass)));
    }

    static void finish (VoiceFilterLanes& lanes, int count) noexcept
    {
        const __m128 heardWeight = _mm_set1_ps (kHeardWeight);

        for (int lane = 0; lane < count; lane += kGroup)
        {
            VoiceFilterState* const* states = &lanes.states[lane];
            const float* weightRows[kGroup];
            const float* upperRows[kGroup];
            const double* firstRows[kGroup];
            double* pairs[kGroup];

            for (int k = 0; k < kGroup; ++k)
            {
                weightRows[k] = states[k]->typeWeights;
                upperRows[k] = states[k]->typeWeights + 4;
                firstRows[k] = &states[k]->derived.firstStage.g;
                pairs[k] = states[k]->svfStates[0];
            }

            __m128 w[kGroup];
            __m128 upper[kGroup]; // weights 4 and 5, the mix and the cutoff
            transposeFloats (weightRows, w);
            transposeFloats (upperRows, upper);
            const __m128 compensation = _mm_setr_ps (states[0]->derived.compensation, states[1]->derived.compensation,
                                                     states[2]->derived.compensation, states[3]->derived.compensation);

            D first[kGroup]; // g, k, g + k, divisor
            V::transposeRows (firstRows, first);
            D s1;
            D s2;
            V::loadPairs (pairs, s1, s2);

            // As driven(): below the smallest drive the input passes unshaped.
            const __m128 x = _mm_load_ps (&lanes.input[lane]);
            const __m128 driveDb = _mm_setr_ps (states[0]->driveSmoothed, states[1]->driveSmoothed, states[2]->driveSmoothed, states[3]->driveSmoothed);
            const __m128 gainRoot = _mm_setr_ps (states[0]->derived.driveGainRoot, states[1]->derived.driveGainRoot,
                                                 states[2]->derived.driveGainRoot, states[3]->derived.driveGainRoot);
            const __m128 driven = _mm_cmpnlt_ps (driveDb, _mm_set1_ps (kDrivenDb));
            const __m128 shaped = _mm_div_ps (_mm_load_ps (&lanes.shaped[lane]), gainRoot);
            const __m128 u = _mm_or_ps (_mm_and_ps (driven, shaped), _mm_andnot_ps (driven, x));
            const Step r = step (V::toDouble (u), s1, s2, first[0], first[2], first[3]);
            V::storePairs (pairs, V::andD (r.ok, r.next1), V::andD (r.ok, r.next2));

            const __m128 lowPass12 = V::toFloat (V::andD (r.ok, r.lowPass));
            const __m128 highPass12 = V::toFloat (V::andD (r.ok, r.highPass));
            const __m128 bandPass = V::toFloat (V::andD (r.ok, V::mulD (first[1], r.bandPass)));
            const __m128 notch = V::toFloat (V::andD (r.ok, V::addD (r.lowPass, r.highPass)));

            // The 24 dB types' stages only where their types are heard at all.
            const __m128 lowPass24Heard = _mm_cmpgt_ps (w[kLowPass24], heardWeight);
            const __m128 highPass24Heard = _mm_cmpgt_ps (w[kHighPass24], heardWeight);
            __m128 lowPass24 = _mm_setzero_ps();
            __m128 highPass24 = _mm_setzero_ps();

            if (_mm_movemask_ps (_mm_or_ps (lowPass24Heard, highPass24Heard)) != 0)
            {
                const double* extraRows[kGroup];

                for (int k = 0; k < kGroup; ++k)
                    extraRows[k] = &states[k]->derived.extraStages.g;

                D extra[kGroup];
                V::transposeRows (extraRows, extra);

                if (_mm_movemask_ps (lowPass24Heard) != 0)
                    lowPass24 = extraStage (states, 1, lowPass24Heard, lowPass12, extra, true);

                if (_mm_movemask_ps (highPass24Heard) != 0)
                    highPass24 = extraStage (states, 2, highPass24Heard, highPass12, extra, false);
            }

            // The blend in its order: the 24 dB low-pass first, then by type number.
            __m128 y = _mm_mul_ps (w[1], lowPass24);
            y = _mm_add_ps (y, _mm_mul_ps (w[0], lowPass12));
            y = _mm_add_ps (y, _mm_mul_ps (w[2], highPass12));
            y = _mm_add_ps (y, _mm_mul_ps (w[3], highPass24));
            y = _mm_add_ps (y, _mm_mul_ps (upper[0], bandPass));
            y = _mm_add_ps (y, _mm_mul_ps (upper[1], notch));
            y = _mm_min_ps (_mm_max_ps (_mm_mul_ps (y, compensation), _mm_set1_ps (-kLimit)), _mm_set1_ps (kLimit));

            const __m128 mix = upper[2];
            _mm_store_ps (&lanes.out[lane], _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (y, x), mix)));
        }
    }

    // An extra stage of the bank on the lanes of heard, as extraStage.
    static __m128 bankExtraStage (VoiceFilterBank& bank, int lane, int stage, __m128 heard, __m128 input, bool lowPass) noexcept
    {
        const D s1 = V::loadD (&bank.state1[stage][lane]);
        const D s2 = V::loadD (&bank.state2[stage][lane]);
        const Step r = step (V::toDouble (input), s1, s2, V::loadD (&bank.extraG[lane]), V::loadD (&bank.extraGPlusK[lane]), V::loadD (&bank.extraDivisor[lane]));
        const D run = V::widen (heard);
        V::storeD (&bank.state1[stage][lane], V::selectD (run, V::andD (r.ok, r.next1), s1));
        V::storeD (&bank.state2[stage][lane], V::selectD (run, V::andD (r.ok, r.next2), s2));
        return _mm_and_ps (heard, V::toFloat (V::andD (r.ok, lowPass ? r.lowPass : r.highPass)));
    }

    // finish on the bank's lanes in place; a lane that does not run keeps its states and
    // gives its input.
    static void finishBank (VoiceFilterBank& bank, int firstLane, int laneCount) noexcept
    {
        const __m128 heardWeight = _mm_set1_ps (kHeardWeight);

        for (int lane = firstLane; lane < firstLane + laneCount; lane += kGroup)
        {
            const __m128 running = _mm_and_ps (_mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (&bank.running[lane]))),
                                               _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (&bank.slotRuns[static_cast<unsigned> (lane) % VoiceFilterBank::kSlots]))));

            if (_mm_movemask_ps (running) == 0)
            {
                _mm_store_ps (&bank.out[lane], _mm_load_ps (&bank.input[lane]));
                continue;
            }

            const D run = V::widen (running);
            const D s1 = V::loadD (&bank.state1[0][lane]);
            const D s2 = V::loadD (&bank.state2[0][lane]);
            const D k = V::loadD (&bank.k[lane]);

            // As driven(): below the smallest drive the input passes unshaped.
            const __m128 x = _mm_load_ps (&bank.input[lane]);
            const __m128 driven = _mm_cmpnlt_ps (_mm_load_ps (&bank.driveDb[lane]), _mm_set1_ps (kDrivenDb));
            const __m128 shaped = _mm_div_ps (_mm_load_ps (&bank.shaped[lane]), _mm_load_ps (&bank.driveGainRoot[lane]));
            const __m128 u = _mm_or_ps (_mm_and_ps (driven, shaped), _mm_andnot_ps (driven, x));
            const Step r = step (V::toDouble (u), s1, s2, V::loadD (&bank.g[lane]), V::loadD (&bank.gPlusK[lane]), V::loadD (&bank.divisor[lane]));
            V::storeD (&bank.state1[0][lane], V::selectD (run, V::andD (r.ok, r.next1), s1));
            V::storeD (&bank.state2[0][lane], V::selectD (run, V::andD (r.ok, r.next2), s2));

            const __m128 lowPass12 = V::toFloat (V::andD (r.ok, r.lowPass));
            const __m128 highPass12 = V::toFloat (V::andD (r.ok, r.highPass));
            const __m128 bandPass = V::toFloat (V::andD (r.ok, V::mulD (k, r.bandPass)));
            const __m128 notch = V::toFloat (V::andD (r.ok, V::addD (r.lowPass, r.highPass)));

            __m128 w[VoiceFilterBank::kTypeCount];

            for (int t = 0; t < VoiceFilterBank::kTypeCount; ++t)
                w[t] = _mm_load_ps (&bank.weights[t][lane]);

            // The 24 dB types' stages only where their types are heard at all.
            const __m128 lowPass24Heard = _mm_and_ps (running, _mm_cmpgt_ps (w[kLowPass24], heardWeight));
            const __m128 highPass24Heard = _mm_and_ps (running, _mm_cmpgt_ps (w[kHighPass24], heardWeight));
            __m128 lowPass24 = _mm_setzero_ps();
            __m128 highPass24 = _mm_setzero_ps();

            if (_mm_movemask_ps (lowPass24Heard) != 0)
                lowPass24 = bankExtraStage (bank, lane, 1, lowPass24Heard, lowPass12, true);

            if (_mm_movemask_ps (highPass24Heard) != 0)
                highPass24 = bankExtraStage (bank, lane, 2, highPass24Heard, highPass12, false);

            // The blend in its order: the 24 dB low-pass first, then by type number.
            __m128 y = _mm_mul_ps (w[1], lowPass24);
            y = _mm_add_ps (y, _mm_mul_ps (w[0], lowPass12));
            y = _mm_add_ps (y, _mm_mul_ps (w[2], highPass12));
            y = _mm_add_ps (y, _mm_mul_ps (w[3], highPass24));
            y = _mm_add_ps (y, _mm_mul_ps (w[4], bandPass));
            y = _mm_add_ps (y, _mm_mul_ps (w[5], notch));
            y = _mm_min_ps (_mm_max_ps (_mm_mul_ps (y, _mm_load_ps (&bank.compensation[lane])), _mm_set1_ps (-kLimit)), _mm_set1_ps (kLimit));

            const __m128 filtered = _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (y, x), _mm_load_ps (&bank.mix[lane])));
            _mm_store_ps (&bank.out[lane], _mm_or_ps (_mm_and_ps (running, filtered), _mm_andnot_ps (running, x)));
        }
    }
};
} // namespace
} // namespace voice_filter_kernels
