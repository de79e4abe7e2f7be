#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/OscillatorShaping.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/voice/BandLevelCache.h"
#include "engine/voice/OscillatorCache.h"

#include <juce_core/juce_core.h>

#include <array>
#include <bit>
#include <cstdint>

// The parameters one wavetable oscillator reads, by index. A and B always run; C to F have an
// enabled switch that fades them in and out.
struct OscillatorParameters
{
    int scan;
    int bend;
    int asymmetry;
    int sync;
    int fold;
    int phaseDistortion;
    int tune;
    int level;
    int enabled;
};

inline constexpr int kNoEnabledSwitch = -1;

// Oscillators A, B, C, D, E, F.
inline constexpr std::array<OscillatorParameters, 6> oscillatorParameters { {
    { param::aScan, param::aBend, param::aAsym, param::aSync, param::aFold, param::aPD, param::aTune, param::aLevel, kNoEnabledSwitch },
    { param::bScan, param::bBend, param::bAsym, param::bSync, param::bFold, param::bPD, param::bTune, param::bLevel, kNoEnabledSwitch },
    { param::cScan, param::cBend, param::cAsym, param::cSync, param::cFold, param::cPD, param::cTune, param::cLevel, param::cEnabled },
    { param::dScan, param::dBend, param::dAsym, param::dSync, param::dFold, param::dPD, param::dTune, param::dLevel, param::dEnabled },
    { param::eScan, param::eBend, param::eAsym, param::eSync, param::eFold, param::ePD, param::eTune, param::eLevel, param::eEnabled },
    { param::fScan, param::fBend, param::fAsym, param::fSync, param::fFold, param::fPD, param::fTune, param::fLevel, param::fEnabled },
} };

// The band-limit level of an oscillator at a frequency and sync ratio, recomputed only when
// either moved since the last sample. The cache holds exactly what the formula gives, so
// using it never changes a result.
inline float cachedBandLimitLevel (BandLevelCache& cache, double frequency, float sync, double rate) noexcept
{
    if (! juce::exactlyEqual (cache.frequency, frequency) || ! juce::exactlyEqual (cache.sync, sync))
    {
        cache.frequency = frequency;
        cache.sync = sync;
        cache.level = kest::dsp::bandLimitLevel (static_cast<double> (sync) * frequency * kest::Bank::kFrameSize / rate);
    }

    return cache.level;
}

// The bend exponent of a bend value, recomputed only when the value changes bit for bit.
inline float cachedBendExponent (OscillatorCache& cache, float bend) noexcept
{
    const auto bits = std::bit_cast<std::uint32_t> (bend);

    if (! cache.bendValid || cache.bendBits != bits)
    {
        cache.bendValid = true;
        cache.bendBits = bits;
        cache.bendExponent = kest::dsp::bendExponent (bend);
    }

    return cache.bendExponent;
}

// What an oscillator reads from its parameters, with the checks that switch each warp on
// already made and the bend exponent taken. The render takes it once per output sample for
// an oscillator that no route reaches, and per voice and internal sample otherwise.
struct OscillatorShape
{
    bool warped {};          // any of the four warps below is on
    bool bendSet {};
    bool asymmetrySet {};
    bool syncSet {};
    bool distortionSet {};
    float bendExponent {};
    float asymmetry {};
    float sync { 1.0f };
    float distortion {};
    float scan {};
    float fold {};
};

inline OscillatorShape oscillatorShape (const float* values, const OscillatorParameters& row, OscillatorCache& cache) noexcept
{
    OscillatorShape shape;
    const float bend = values[row.bend];
    shape.asymmetry = values[row.asymmetry];
    shape.sync = values[row.sync];
    shape.distortion = values[row.phaseDistortion];
    shape.scan = values[row.scan];
    shape.fold = values[row.fold];

    shape.bendSet = ! juce::exactlyEqual (bend, 0.0f);
    shape.asymmetrySet = ! juce::exactlyEqual (shape.asymmetry, 0.0f);
    shape.syncSet = ! juce::exactlyEqual (shape.sync, 1.0f);
    shape.distortionSet = ! juce::exactlyEqual (shape.distortion, 0.0f);
    shape.warped = shape.bendSet || shape.asymmetrySet || shape.syncSet || shape.distortionSet;

    if (shape.bendSet)
        shape.bendExponent = cachedBendExponent (cache, bend);

    return shape;
}

// One oscillator sample to render: its bank, its stored phase plus the phase-modulation
// offset (not yet wrapped), its shape and frequency (Hz at the internal rate), and the
// voice's caches for this oscillator.
struct OscillatorRead
{
    const kest::Bank* bank;
    double phase;
    const OscillatorShape* shape;
    double frequency;
    BandLevelCache* levelCache;
    OscillatorCache* readCache;
};

// Reads one call renders at most: every oscillator of every voice of an engine.
inline constexpr int kMaxOscillatorReads = 48;

// The table read at a warped phase, then the fold; inCycle: the phase is known to lie in
// [0, 1), so the read need not wrap it again.
template <bool inCycle = false>
forcedinline float readAndFold (const OscillatorRead& r, double phase, double rate) noexcept
{
    const auto& shape = *r.shape;
    const float level = cachedBandLimitLevel (*r.levelCache, r.frequency, shape.sync, rate);
    const auto& plan = cachedReadPlan (*r.readCache, *r.bank, shape.scan, level);
    const float y = inCycle ? readWithPlanInCycle (plan, phase) : readWithPlan (plan, phase);
    return kest::dsp::wavefold (y, shape.fold);
}

// [audio thread] An oscillator whose shape has no warp: the read at its wrapped phase.
forcedinline float renderUnwarpedOscillator (const OscillatorRead& r, double rate) noexcept
{
    return readAndFold<true> (r, kest::dsp::wrapOscillatorPhase (r.phase), rate);
}

// [audio thread] One sample of each of count independent oscillators: the phase warped by
// bend, asymmetry, hard sync and phase distortion, read from the bank at the band-limit level
// of the table speed, then wavefolded. The oscillators go through each step side by side, the
// bend's power and the distortion's sine in vector lanes. The caches keep the read plan and
// band-limit level, so a voice pays for them only when the scan, level or frequency moves.
// Inlined into the voice mix, which calls it for each stage of its voices.
forcedinline void renderOscillators (const OscillatorRead* reads, int count, double rate, float* out) noexcept
{
    namespace dsp = kest::dsp;
    static_assert (kMaxOscillatorReads <= dsp::kMaxVectorLanes);

    // Unwarped oscillators are read at once; the warped ones are packed with their shapes and
    // phases. A heavy sound warps every oscillator alike, so while all of them bend (or all
    // distort) the vector maths takes the packed phases as they stand, without a second
    // packing; each lane's result depends on its own inputs alone.
    int warped[kMaxOscillatorReads];
    const OscillatorShape* shapes[kMaxOscillatorReads];
    double phases[kMaxOscillatorReads];
    double lanes[kMaxOscillatorReads];
    int warpedCount = 0;
    int bentCount = 0;

    for (int j = 0; j < count; ++j)
    {
        const auto& shape = *reads[j].shape;

        if (! shape.warped)
        {
            out[j] = renderUnwarpedOscillator (reads[j], rate);
            continue;
        }

        warped[warpedCount] = j;
        shapes[warpedCount] = &shape;
        phases[warpedCount] = dsp::wrapOscillatorPhase (reads[j].phase);
        lanes[warpedCount] = static_cast<double> (shape.bendExponent);
        bentCount += shape.bendSet ? 1 : 0;
        ++warpedCount;
    }

    if (warpedCount == 0)
        return;

    int packed[kMaxOscillatorReads];

    if (bentCount == warpedCount)
    {
        dsp::powLanes (phases, lanes, phases, warpedCount);
    }
    else if (bentCount > 0)
    {
        double exponents[kMaxOscillatorReads];
        int n = 0;

        for (int w = 0; w < warpedCount; ++w)
        {
            if (shapes[w]->bendSet)
            {
                packed[n] = w;
                exponents[n] = lanes[w];
                lanes[n] = phases[w];
                ++n;
            }
        }

        dsp::powLanes (lanes, exponents, lanes, n);

        for (int k = 0; k < n; ++k)
            phases[packed[k]] = lanes[k];
    }

    int distortedCount = 0;

    for (int w = 0; w < warpedCount; ++w)
    {
        const auto& shape = *shapes[w];

        if (shape.asymmetrySet)
            phases[w] = dsp::asymmetryPhase (phases[w], shape.asymmetry);

        if (shape.syncSet)
            phases[w] = dsp::syncPhase (phases[w], shape.sync);

        distortedCount += shape.distortionSet ? 1 : 0;
    }

    if (distortedCount == warpedCount)
    {
        dsp::sinTwoPiLanes (phases, lanes, warpedCount);

        for (int w = 0; w < warpedCount; ++w)
            phases[w] = dsp::phaseDistortionWithSine (phases[w], shapes[w]->distortion, lanes[w]);
    }
    else if (distortedCount > 0)
    {
        int n = 0;

        for (int w = 0; w < warpedCount; ++w)
        {
            if (shapes[w]->distortionSet)
            {
                packed[n] = w;
                lanes[n] = phases[w];
                ++n;
            }
        }

        dsp::sinTwoPiLanes (lanes, lanes, n);

        for (int k = 0; k < n; ++k)
        {
            const int w = packed[k];
            phases[w] = dsp::phaseDistortionWithSine (phases[w], shapes[w]->distortion, lanes[k]);
        }
    }

    for (int w = 0; w < warpedCount; ++w)
        out[warped[w]] = readAndFold (reads[warped[w]], phases[w], rate);
}

// [audio thread] The same for one oscillator at its stored phase plus offset.
inline float renderOscillator (const kest::Bank& bank,
                               double phase,
                               double offset,
                               const OscillatorShape& shape,
                               double frequency,
                               double rate,
                               BandLevelCache& levelCache,
                               OscillatorCache& readCache) noexcept
{
    const OscillatorRead read { &bank, phase + offset, &shape, frequency, &levelCache, &readCache };
    float y;
    renderOscillators (&read, 1, rate, &y);
    return y;
}
