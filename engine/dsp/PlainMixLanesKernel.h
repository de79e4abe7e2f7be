#pragma once

// The plain mix's lanes for one instruction set, V a set of lane operations (PlainMixLanesSse2.cpp,
// PlainMixLanesAvx2.cpp). Included only by the files that compile it for that set. Nothing here
// has external linkage: a copy compiled for AVX2 must never stand in for the baseline one.

#include "engine/dsp/PlainMixLanes.h"

#include <cstddef>
#include <cstdint>

namespace kest::dsp::plain_mix_kernels
{
namespace
{
constexpr int kFrameSize = 1024;
constexpr int kLastIndex = kFrameSize - 1;

// The scalar wraps, for the rare lanes outside the cycle: the same steps as the scalar mix's.
inline double wrapPhase (double phase) noexcept
{
    if (phase >= 0.0 && phase < 1.0)
        return phase;

    const double wrapped = phase - __builtin_floor (phase);
    return wrapped >= 0.0 && wrapped < 1.0 ? wrapped : 0.0;
}

inline float wrapUnitValue (float x) noexcept
{
    if (x >= 0.0f && x < 1.0f)
        return x;

    const float wrapped = x - __builtin_floorf (x);
    return wrapped >= 0.0f && wrapped < 1.0f ? wrapped : 0.0f;
}

template <typename V>
struct Kernel
{
    using F = typename V::F;
    using D = typename V::D;
    using I = typename V::I;
    static constexpr int kWidth = V::kWidth;
    static constexpr int kHalf = kWidth / 2;
    static constexpr auto kArraySize = static_cast<std::size_t> (kWidth);

    PlainMixLanes& lanes;
    const PlainMixShared& shared;
    int lane;      // the group's first lane
    int liveMask;  // the group's lanes below count

    // Wraps the phases at p into the cycle; the lanes that leave it take the scalar wrap.
    void wrapPhases (double* p, D lo, D hi) const noexcept
    {
        V::storeD (p, lo);
        V::storeD (p + kHalf, hi);
        int outside = (V::outsideUnitD (lo) | (V::outsideUnitD (hi) << kHalf)) & liveMask;

        for (; outside != 0; outside &= outside - 1)
        {
            const int k = __builtin_ctz (static_cast<unsigned> (outside));
            p[k] = wrapPhase (p[k]);
        }
    }

    // The read of oscillator osc at the wrapped phases at p, then its fold.
    F readAndFold (int osc, const double* p) const noexcept
    {
        const D positionLo = V::mulD (V::loadD (p), V::setD (kFrameSize));
        const D positionHi = V::mulD (V::loadD (p + kHalf), V::setD (kFrameSize));
        const I i0 = V::truncate (positionLo, positionHi);
        D wholeLo;
        D wholeHi;
        V::toDouble (i0, wholeLo, wholeHi);
        const F t = V::toFloat (V::subD (positionLo, wholeLo), V::subD (positionHi, wholeHi));
        const F one = V::setF (1.0f);
        const F oneMinusT = V::subF (one, t);

        // Masked again so that a lane past count, whose phase was never wrapped, reads inside
        // the bank; a live lane's index is already in range.
        const I last = V::setI (kLastIndex);
        const I j0 = V::andI (i0, last);
        const I j1 = V::andI (V::addI (i0, V::setI (1)), last);
        const float* base = shared.tables[osc];

        // The two samples around a phase sit side by side but at the table's last index, so
        // each lane loads them as one pair; a lane at the last index, rare, has every lane
        // take them apart.
        const bool inPairs = ! V::anyEqual (j0, kLastIndex);

        const auto read = [&] (int table) noexcept
        {
            const I offset = V::loadI (&lanes.tables[osc][table][lane]);
            F s0;
            F s1;

            if (inPairs)
            {
                V::loadPairs (base, V::addI (offset, j0), s0, s1);
            }
            else
            {
                s0 = V::gather (base, V::addI (offset, j0));
                s1 = V::gather (base, V::addI (offset, j1));
            }

            return V::addF (V::mulF (oneMinusT, s0), V::mulF (t, s1));
        };

        // A weight of exactly 0 in every lane leaves the shortened blend the scalar read takes;
        // a lane whose own weight is 0 reads frame A's table there, a product that only adds a
        // zero, whose sign the final + 0 settles.
        const F u = V::loadF (&lanes.frameWeight[osc][lane]);
        const F w = V::loadF (&lanes.levelWeight[osc][lane]);
        const F zero = V::setF (0.0f);
        const bool singleFrame = lanes.singleFrame[osc];
        const bool singleLevel = lanes.singleLevel[osc];
        const F lowerA = read (0);
        F y;

        if (singleFrame && singleLevel)
        {
            y = V::addF (lowerA, zero);
        }
        else if (singleFrame)
        {
            y = V::addF (V::addF (V::mulF (V::subF (one, w), lowerA), V::mulF (w, read (2))), zero);
        }
        else if (singleLevel)
        {
            y = V::addF (V::addF (V::mulF (V::subF (one, u), lowerA), V::mulF (u, read (1))), zero);
        }
        else
        {
            const F oneMinusU = V::subF (one, u);
            const F lower = V::addF (V::mulF (oneMinusU, lowerA), V::mulF (u, read (1)));
            const F upper = V::addF (V::mulF (u, read (3)), V::mulF (oneMinusU, read (2)));
            y = V::addF (V::addF (V::mulF (lower, V::subF (one, w)), V::mulF (upper, w)), zero);
        }

        // The fold's triangle phase, wrapped like the scalar fold's.
        F q = V::mulF (V::addF (V::mulF (y, V::setF (shared.fold[osc] + 1.0f)), one), V::setF (0.25f));
        int outside = V::outsideUnitF (q) & liveMask;

        if (outside != 0)
        {
            alignas (32) float qs[kArraySize];
            V::storeF (qs, q);

            for (; outside != 0; outside &= outside - 1)
            {
                const int k = __builtin_ctz (static_cast<unsigned> (outside));
                qs[k] = wrapUnitValue (qs[k]);
            }

            q = V::loadF (qs);
        }

        return V::subF (one, V::mulF (V::setF (4.0f), V::absF (V::subF (q, V::setF (0.5f)))));
    }

    void run() const noexcept
    {
        const int m = shared.bModulatesA ? 1 : 0; // the modulator
        const int c = 1 - m;                      // the carrier
        alignas (32) double readPhase[kArraySize];

        const D extraPm = V::setD (static_cast<double> (shared.extraPm[m]));
        wrapPhases (readPhase, V::addD (V::loadD (&lanes.phase[m][lane]), extraPm), V::addD (V::loadD (&lanes.phase[m][lane + kHalf]), extraPm));
        const F modulator = readAndFold (m, readPhase);

        D pmLo;
        D pmHi;
        V::toDouble (V::addF (V::mulF (modulator, V::setF (shared.pm)), V::setF (shared.extraPm[c])), pmLo, pmHi);
        wrapPhases (readPhase, V::addD (V::loadD (&lanes.phase[c][lane]), pmLo), V::addD (V::loadD (&lanes.phase[c][lane + kHalf]), pmHi));
        const F carrier = readAndFold (c, readPhase);

        // The phases move on: the carrier's plainly, the modulator's with its cycle sum, whose
        // completed cycles (rare) take their mean lane by lane.
        double* carrierPhase = &lanes.phase[c][lane];
        wrapPhases (carrierPhase, V::addD (V::loadD (carrierPhase), V::loadD (&lanes.increment[c][lane])),
                    V::addD (V::loadD (carrierPhase + kHalf), V::loadD (&lanes.increment[c][lane + kHalf])));

        D modulatorLo;
        D modulatorHi;
        V::toDouble (modulator, modulatorLo, modulatorHi);
        double* sum = &lanes.cycleSum[lane];
        V::storeD (sum, V::addD (V::loadD (sum), modulatorLo));
        V::storeD (sum + kHalf, V::addD (V::loadD (sum + kHalf), modulatorHi));
        std::int32_t* cycleCount = &lanes.cycleCount[lane];
        V::storeI (cycleCount, V::addI (V::loadI (cycleCount), V::setI (1)));

        double* modulatorPhase = &lanes.phase[m][lane];
        const D nextLo = V::addD (V::loadD (modulatorPhase), V::loadD (&lanes.increment[m][lane]));
        const D nextHi = V::addD (V::loadD (modulatorPhase + kHalf), V::loadD (&lanes.increment[m][lane + kHalf]));

        for (int done = (V::atLeastOneD (nextLo) | (V::atLeastOneD (nextHi) << kHalf)) & liveMask; done != 0; done &= done - 1)
        {
            const int k = __builtin_ctz (static_cast<unsigned> (done));
            lanes.cycleMean[lane + k] = static_cast<float> (sum[k] / cycleCount[k]);
            sum[k] = 0.0;
            cycleCount[k] = 0;
        }

        wrapPhases (modulatorPhase, nextLo, nextHi);

        // Sub, levels, ring, noise and the extra sum, in the scalar mix's order.
        const F sub = ! shared.subSounds ? V::setF (0.0f)
                                         : V::mulF (V::toFloat (V::loadD (&lanes.subSine[lane]), V::loadD (&lanes.subSine[lane + kHalf])), V::setF (shared.sub));
        double* subPhase = &lanes.subPhase[lane];
        wrapPhases (subPhase, V::addD (V::loadD (subPhase), V::loadD (&lanes.subIncrement[lane])),
                    V::addD (V::loadD (subPhase + kHalf), V::loadD (&lanes.subIncrement[lane + kHalf])));

        const F a = m == 0 ? modulator : carrier;
        const F b = m == 0 ? carrier : modulator;
        const F levelMix = V::addF (V::mulF (V::setF (shared.level[0]), a), V::mulF (V::setF (shared.level[1]), b));
        F ab = levelMix;

        if (shared.ringSounds)
        {
            const F carrierLevel = V::setF (shared.level[c]);
            ab = V::addF (V::mulF (V::setF (shared.ring), V::mulF (V::mulF (a, b), carrierLevel)), V::mulF (V::setF (1.0f - shared.ring), levelMix));
        }

        V::storeF (&lanes.out[lane], V::addF (V::addF (V::addF (ab, sub), V::loadF (&lanes.noise[lane])), V::setF (shared.extraSum)));
    }
};

template <typename V>
inline void renderLanes (PlainMixLanes& lanes, const PlainMixShared& shared, int count) noexcept
{
    for (int lane = 0; lane < count; lane += V::kWidth)
    {
        const int live = count - lane < V::kWidth ? count - lane : V::kWidth;
        Kernel<V> { lanes, shared, lane, (1 << live) - 1 }.run();
    }
}
} // namespace
} // namespace kest::dsp::plain_mix_kernels
