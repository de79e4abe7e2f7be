#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/OscillatorShaping.h"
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

// [audio thread] One sample of one oscillator: its stored phase plus a phase-modulation
// offset, warped by bend, asymmetry, hard sync and phase distortion, read from the bank at
// the band-limit level of the table speed, then wavefolded. Frequency in Hz at the internal
// rate. readCache keeps the read plan, so the voices pay for it only when the scan or the
// level moves. Inlined into the voice mix, which calls it per oscillator and internal sample.
forcedinline float renderOscillator (const kest::Bank& bank,
                                     double phase,
                                     double offset,
                                     const OscillatorShape& shape,
                                     double frequency,
                                     double rate,
                                     BandLevelCache& levelCache,
                                     OscillatorCache& readCache) noexcept
{
    namespace dsp = kest::dsp;

    double p = dsp::wrapOscillatorPhase (phase + offset);

    if (shape.warped)
    {
        if (shape.bendSet)
            p = dsp::bendPhase (p, shape.bendExponent);

        if (shape.asymmetrySet)
            p = dsp::asymmetryPhase (p, shape.asymmetry);

        if (shape.syncSet)
            p = dsp::syncPhase (p, shape.sync);

        if (shape.distortionSet)
            p = dsp::phaseDistortion (p, shape.distortion);
    }

    const float level = cachedBandLimitLevel (levelCache, frequency, shape.sync, rate);
    const float y = readWithPlan (cachedReadPlan (readCache, bank, shape.scan, level), p);
    return dsp::wavefold (y, shape.fold);
}
