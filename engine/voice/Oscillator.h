#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/OscillatorShaping.h"
#include "engine/voice/BandLevelCache.h"

#include <juce_core/juce_core.h>

#include <array>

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

// [audio thread] One sample of one oscillator: its stored phase plus a phase-modulation
// offset, warped by bend, asymmetry, hard sync and phase distortion, read from the bank at
// the band-limit level of the table speed, then wavefolded. values are the voice's
// route-modulated parameters; frequency in Hz at the internal rate.
inline float renderOscillator (const kest::Bank& bank,
                               double phase,
                               double offset,
                               const float* values,
                               const OscillatorParameters& row,
                               double frequency,
                               double rate,
                               BandLevelCache& levelCache,
                               bool fastPath) noexcept
{
    namespace dsp = kest::dsp;

    double p = dsp::wrapOscillatorPhase (phase + offset);

    if (const float bend = values[row.bend]; ! juce::exactlyEqual (bend, 0.0f))
        p = dsp::bendPhase (p, dsp::bendExponent (bend));

    if (const float asymmetry = values[row.asymmetry]; ! juce::exactlyEqual (asymmetry, 0.0f))
        p = dsp::asymmetryPhase (p, asymmetry);

    const float sync = values[row.sync];

    if (! juce::exactlyEqual (sync, 1.0f))
        p = dsp::syncPhase (p, sync);

    if (const float distortion = values[row.phaseDistortion]; ! juce::exactlyEqual (distortion, 0.0f))
        p = dsp::phaseDistortion (p, distortion);

    const float level = cachedBandLimitLevel (levelCache, frequency, sync, rate);
    const float y = readWavetable (bank, p, values[row.scan], level, fastPath);
    return dsp::wavefold (y, values[row.fold]);
}
