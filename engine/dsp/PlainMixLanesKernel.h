#pragma once

// The plain mix's lanes for one instruction set, V a set of lane operations (PlainMixLanesSse2.cpp,
// PlainMixLanesAvx2.cpp). Included only by the files that compile it for that set. Nothing here
// has external linkage: a copy compiled for AVX2 must never stand in for the baseline one.

#include "engine/dsp/KernelScalarWraps.h"
#include "engine/dsp/PlainMixLanes.h"
#include "engine/dsp/VectorMaths.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kest::dsp::plain_mix_kernels
{
namespace
{
constexpr int kFrameSize = 1024;
constexpr int kLastIndex = kFrameSize - 1;

// Either signed zero.
inline bool isZero (float x) noexcept
{
    return (std::bit_cast<std::uint32_t> (x) << 1) == 0;
}

using kernel_wraps::wrapPhase;
using kernel_wraps::wrapUnitValue;

template <typename V>
struct Kernel
{
    using F = typename V::F;
    using D = typename V::D;
    using I = typename V::I;
    static constexpr int kWidth = V::kWidth;
    static constexpr int kHalf = kWidth / 2;
    static constexpr auto kArraySize = static_cast<std::size_t> (kWidth);
    static constexpr int kAllLive = (1 << kWidth) - 1;

    PlainMixLanes& lanes;
    // A copy: the lanes' own stores could otherwise reach it, and every step would read it anew.
    const PlainMixShared shared;
    int lane;      // the group's first lane
    int liveMask;  // the group's lanes below count

    static D loadD (const double* p) noexcept { return V::loadD (p); }

    static void storeD (double* p, D lo, D hi) noexcept
    {
        V::storeD (p, lo);
        V::storeD (p + kHalf, hi);
    }

    // Wraps the phases lo, hi into the cycle; the lanes that leave it take the scalar wrap.
    void wrap (D& lo, D& hi) const noexcept
    {
        // Nearly always every lane is live and inside: one test for all of them.
        if (liveMask == kAllLive && V::insideUnitD (lo, hi))
            return;

        int outside = (V::outsideUnitD (lo) | (V::outsideUnitD (hi) << kHalf)) & liveMask;

        if (outside == 0)
            return;

        alignas (32) double p[kArraySize];
        storeD (p, lo, hi);

        for (; outside != 0; outside &= outside - 1)
        {
            const int k = __builtin_ctz (static_cast<unsigned> (outside));
            p[k] = wrapPhase (p[k]);
        }

        lo = V::loadD (p);
        hi = V::loadD (p + kHalf);
    }

    // What the reads of one oscillator take at every internal sample.
    struct Reading
    {
        int osc;
        const float* base;
        F foldScale; // the fold's gain plus 1
        bool singleFrame;
        bool singleLevel;
    };

    Reading readingOf (int osc) const noexcept
    {
        return { osc, shared.tables[osc], V::setF (shared.fold[osc] + 1.0f), lanes.singleFrame[osc], lanes.singleLevel[osc] };
    }

    // The read of an oscillator at the wrapped phases lo, hi, then its fold.
    F readAndFold (const Reading& reading, D phaseLo, D phaseHi) const noexcept
    {
        const int osc = reading.osc;
        const D positionLo = V::mulD (phaseLo, V::setD (kFrameSize));
        const D positionHi = V::mulD (phaseHi, V::setD (kFrameSize));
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
        const float* base = reading.base;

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
                const I j1 = V::andI (V::addI (i0, V::setI (1)), last);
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
        const bool singleFrame = reading.singleFrame;
        const bool singleLevel = reading.singleLevel;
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
        F q = V::mulF (V::addF (V::mulF (y, reading.foldScale), one), V::setF (0.25f));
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

    // The row internal sample s of a render of samples leaves its state in.
    static int rowAfter (int s, int samples) noexcept { return s + 1 < samples ? s + 1 : 0; }

    // The sub phases of every internal sample, row by row; the phase each internal sample
    // starts from goes to its sub sine's place, where the sine replaces it.
    void moveSubPhases (int samples) const noexcept
    {
        const D incrementLo = loadD (&lanes.subIncrement[lane]);
        const D incrementHi = loadD (&lanes.subIncrement[lane + kHalf]);
        D lo = loadD (&lanes.subPhase[0][lane]);
        D hi = loadD (&lanes.subPhase[0][lane + kHalf]);

        for (int s = 0; s < samples; ++s)
        {
            storeD (&lanes.subSine[s][lane], lo, hi);
            lo = V::addD (lo, incrementLo);
            hi = V::addD (hi, incrementHi);
            wrap (lo, hi);
            storeD (&lanes.subPhase[rowAfter (s, samples)][lane], lo, hi);
        }
    }

    // The modulator of every internal sample: its read, then its cycle sum and phase move on;
    // completed cycles (rare) take their mean lane by lane.
    void renderModulator (int m, int samples, F* outputs) const noexcept
    {
        const Reading reading = readingOf (m);
        const D extraPm = V::setD (static_cast<double> (shared.extraPm[m]));
        // Without extra phase modulation a read is at the phase the last step wrapped: only
        // the first, at the voices' own phases, needs the test.
        const bool readsWrapped = isZero (shared.extraPm[m]);
        const D incrementLo = loadD (&lanes.increment[m][lane]);
        const D incrementHi = loadD (&lanes.increment[m][lane + kHalf]);
        D phaseLo = loadD (&lanes.phase[0][m][lane]);
        D phaseHi = loadD (&lanes.phase[0][m][lane + kHalf]);
        D sumLo = loadD (&lanes.cycleSum[0][lane]);
        D sumHi = loadD (&lanes.cycleSum[0][lane + kHalf]);
        I cycleCount = V::loadI (&lanes.cycleCount[0][lane]);
        F mean = V::loadF (&lanes.cycleMean[0][lane]);

        for (int s = 0; s < samples; ++s)
        {
            D readLo = V::addD (phaseLo, extraPm);
            D readHi = V::addD (phaseHi, extraPm);

            if (s == 0 || ! readsWrapped)
                wrap (readLo, readHi);

            const F output = readAndFold (reading, readLo, readHi);
            outputs[s] = output;

            D outputLo;
            D outputHi;
            V::toDouble (output, outputLo, outputHi);
            sumLo = V::addD (sumLo, outputLo);
            sumHi = V::addD (sumHi, outputHi);
            cycleCount = V::addI (cycleCount, V::setI (1));
            phaseLo = V::addD (phaseLo, incrementLo);
            phaseHi = V::addD (phaseHi, incrementHi);

            const int row = rowAfter (s, samples);
            double* sum = &lanes.cycleSum[row][lane];
            std::int32_t* counts = &lanes.cycleCount[row][lane];
            float* means = &lanes.cycleMean[row][lane];
            storeD (sum, sumLo, sumHi);
            V::storeI (counts, cycleCount);
            V::storeF (means, mean);

            // Nearly always every lane is live and stays inside the cycle: no cycle completes,
            // and nothing wraps.
            if (liveMask == kAllLive && V::insideUnitD (phaseLo, phaseHi))
            {
                storeD (&lanes.phase[row][m][lane], phaseLo, phaseHi);
                continue;
            }

            int done = (V::atLeastOneD (phaseLo) | (V::atLeastOneD (phaseHi) << kHalf)) & liveMask;

            if (done != 0)
            {
                for (; done != 0; done &= done - 1)
                {
                    const int k = __builtin_ctz (static_cast<unsigned> (done));
                    means[k] = static_cast<float> (sum[k] / counts[k]);
                    sum[k] = 0.0;
                    counts[k] = 0;
                }

                sumLo = loadD (sum);
                sumHi = loadD (sum + kHalf);
                cycleCount = V::loadI (counts);
                mean = V::loadF (means);
            }

            wrap (phaseLo, phaseHi);
            storeD (&lanes.phase[row][m][lane], phaseLo, phaseHi);
        }
    }

    // The carrier of every internal sample, at its phase plus the modulator's phase
    // modulation; then its phase moves on plainly.
    void renderCarrier (int c, int samples, const F* modulators, F* outputs) const noexcept
    {
        const Reading reading = readingOf (c);
        const F pm = V::setF (shared.pm);
        const F extraPm = V::setF (shared.extraPm[c]);
        // Without phase modulation a read is at the phase itself: the modulation, a zero (the
        // modulator's output is always finite), could change only a zero phase's sign, whose
        // products the read's final + 0 settles. Then only the first read, at the voices' own
        // phases, needs the range test; later ones are at phases the last step wrapped.
        const bool unmodulated = isZero (shared.pm) && isZero (shared.extraPm[c]);
        const D incrementLo = loadD (&lanes.increment[c][lane]);
        const D incrementHi = loadD (&lanes.increment[c][lane + kHalf]);
        D phaseLo = loadD (&lanes.phase[0][c][lane]);
        D phaseHi = loadD (&lanes.phase[0][c][lane + kHalf]);

        for (int s = 0; s < samples; ++s)
        {
            D readLo = phaseLo;
            D readHi = phaseHi;

            if (! unmodulated)
            {
                D pmLo;
                D pmHi;
                V::toDouble (V::addF (V::mulF (modulators[s], pm), extraPm), pmLo, pmHi);
                readLo = V::addD (phaseLo, pmLo);
                readHi = V::addD (phaseHi, pmHi);
            }

            if (s == 0 || ! unmodulated)
                wrap (readLo, readHi);

            outputs[s] = readAndFold (reading, readLo, readHi);

            phaseLo = V::addD (phaseLo, incrementLo);
            phaseHi = V::addD (phaseHi, incrementHi);
            wrap (phaseLo, phaseHi);
            storeD (&lanes.phase[rowAfter (s, samples)][c][lane], phaseLo, phaseHi);
        }
    }

    void run (int samples) const noexcept
    {
        const int m = shared.bModulatesA ? 1 : 0; // the modulator
        const int c = 1 - m;                      // the carrier
        F modulator[PlainMixLanes::kSamples];
        F carrier[PlainMixLanes::kSamples];

        renderModulator (m, samples, modulator);
        renderCarrier (c, samples, modulator, carrier);

        // Sub, levels, ring, noise and the extra sum, in the scalar mix's order.
        for (int s = 0; s < samples; ++s)
        {
            const F sub = ! shared.subSounds ? V::setF (0.0f)
                                             : V::mulF (V::toFloat (loadD (&lanes.subSine[s][lane]), loadD (&lanes.subSine[s][lane + kHalf])), V::setF (shared.sub));
            const F a = m == 0 ? modulator[s] : carrier[s];
            const F b = m == 0 ? carrier[s] : modulator[s];
            const F levelMix = V::addF (V::mulF (V::setF (shared.level[0]), a), V::mulF (V::setF (shared.level[1]), b));
            F ab = levelMix;

            if (shared.ringSounds)
            {
                const F carrierLevel = V::setF (shared.level[c]);
                ab = V::addF (V::mulF (V::setF (shared.ring), V::mulF (V::mulF (a, b), carrierLevel)), V::mulF (V::setF (1.0f - shared.ring), levelMix));
            }

            V::storeF (&lanes.out[s][lane], V::addF (V::addF (V::addF (ab, sub), V::loadF (&lanes.noise[s][lane])), V::setF (shared.extraSum)));
        }
    }
};

template <typename V>
inline void renderLanes (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept
{
    const auto group = [&] (int lane) noexcept
    {
        const int live = count - lane < V::kWidth ? count - lane : V::kWidth;
        return Kernel<V> { lanes, shared, lane, (1 << live) - 1 };
    };

    // The sub sines are taken at the phases each internal sample starts from, all at once
    // while every lane is live.
    for (int lane = 0; lane < count; lane += V::kWidth)
        group (lane).moveSubPhases (samples);

    if (shared.subSounds)
    {
        double* sines = &lanes.subSine[0][0];

        if (count == PlainMixLanes::kLanes)
        {
            sinTwoPiLanes (sines, sines, samples * PlainMixLanes::kLanes);
        }
        else
        {
            for (int s = 0; s < samples; ++s)
                sinTwoPiLanes (lanes.subSine[s], lanes.subSine[s], count);
        }
    }

    for (int lane = 0; lane < count; lane += V::kWidth)
        group (lane).run (samples);
}
} // namespace
} // namespace kest::dsp::plain_mix_kernels
