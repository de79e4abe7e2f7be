#include "engine/voice/VoiceMix.h"

#include "engine/dsp/Pitch.h"
#include "engine/dsp/XorShift.h"
#include "engine/voice/Glide.h"
#include "engine/voice/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
namespace dsp = kest::dsp;

constexpr int kOscA = 0;
constexpr int kOscB = 1;
constexpr int kFirstExtra = 2;

// An extra oscillator runs while its enabled value reaches this; below it, it is off.
constexpr float kEnabledThreshold = 1.0e-7f;

// "route" below this: B modulates A; otherwise A modulates B.
constexpr float kRouteSwitch = 0.5f;

// The sub sine sounds one octave below the played pitch.
constexpr double kSubOctave = 0.5;

constexpr int kMaxExtraSource = 4;

// What the extra oscillators leave for A and B: the output as it sounds (for phase
// modulation) and without its last cycle mean (for frequency modulation), both scaled by
// the enabled value and 0 for an oscillator that did not run.
struct ExtraOutputs
{
    float raw[Voice::kExtraOscillators] {};
    float dcFree[Voice::kExtraOscillators] {};
    float sum {};
};

void updateFrequencies (Voice& voice, const float* values, float pitchBend) noexcept
{
    const double pitchWithBend = voice.pitch + static_cast<double> (pitchBend);
    const auto tuneA = static_cast<double> (values[param::aTune]);
    const auto tuneB = static_cast<double> (values[param::bTune]);
    const bool pitchMoved = ! juce::exactlyEqual (voice.cachedPitch, pitchWithBend);

    if (pitchMoved)
    {
        voice.cachedPitch = pitchWithBend;
        voice.baseFrequency = dsp::noteFrequency (pitchWithBend);
    }

    if (pitchMoved || ! juce::exactlyEqual (voice.cachedTuneA, tuneA))
    {
        voice.cachedTuneA = tuneA;
        voice.frequencyA = voice.baseFrequency * dsp::semitoneRatio (tuneA);
    }

    if (pitchMoved || ! juce::exactlyEqual (voice.cachedTuneB, tuneB))
    {
        voice.cachedTuneB = tuneB;
        voice.frequencyB = voice.baseFrequency * dsp::semitoneRatio (tuneB);
    }
}

// Adds one sample of a modulator to its running cycle sum; when the phase completes a cycle,
// the mean of that cycle replaces the last one. Returns the new, wrapped phase.
double advanceWithCycleMean (double phase, double increment, float output, double& sum, std::int32_t& count, float& mean) noexcept
{
    sum += output;
    ++count;

    const double next = phase + increment;

    if (next >= 1.0)
    {
        mean = static_cast<float> (sum / count);
        sum = 0.0;
        count = 0;
    }

    return dsp::wrapOscillatorPhase (next);
}

ExtraOutputs renderExtraOscillators (Voice& voice, const VoiceMixContext& context) noexcept
{
    ExtraOutputs out;
    const float* values = context.values;

    for (int k = 0; k < Voice::kExtraOscillators; ++k)
    {
        const auto& row = oscillatorParameters[static_cast<size_t> (kFirstExtra + k)];
        const kest::Bank* bank = context.extraBanks[k];
        const float enabled = values[row.enabled];

        if (bank == nullptr || ! (enabled >= kEnabledThreshold))
            continue;

        const float tune = values[row.tune];
        const double ratio = juce::exactlyEqual (tune, context.cachedExtraTune[k]) ? context.extraTuneRatio[k]
                                                                                    : dsp::semitoneRatio (static_cast<double> (tune));
        const double frequency = voice.baseFrequency * ratio;

        const float o = renderOscillator (*bank, voice.extraPhases[k], 0.0, values, row, frequency, context.rate,
                                          voice.levelCaches[kFirstExtra + k], true);

        out.raw[k] = enabled * o;
        out.dcFree[k] = (o - voice.extraDcMean[k]) * enabled;
        out.sum += enabled * o * values[row.level];

        voice.extraPhases[k] = advanceWithCycleMean (voice.extraPhases[k], frequency / context.rate, o,
                                                     voice.extraDcSum[k], voice.extraDcCount[k], voice.extraDcMean[k]);
    }

    return out;
}

int extraSource (float value) noexcept
{
    if (! (value > 0.0f))
        return 0;

    return static_cast<int> (std::min (value, static_cast<float> (kMaxExtraSource)));
}
} // namespace

float renderVoiceMix (Voice& voice, const VoiceMixContext& context, std::uint32_t& noiseState) noexcept
{
    const float* values = context.values;
    const double rate = context.rate;

    stepGlide (voice);
    updateFrequencies (voice, values, context.pitchBend);

    const ExtraOutputs extra = context.extraStageRuns ? renderExtraOscillators (voice, context) : ExtraOutputs {};

    // Phase modulation takes an extra oscillator as it sounds; frequency modulation without
    // its cycle mean, so a constant offset of the modulator does not detune the carrier.
    float extraPmA = 0.0f, extraFmA = 0.0f, extraPmB = 0.0f, extraFmB = 0.0f;

    if (const int a = extraSource (values[param::aModSource]); a > 0)
    {
        extraPmA = extra.raw[a - 1] * values[param::aExtraPM];
        extraFmA = extra.dcFree[a - 1] * values[param::aExtraFM];
    }

    if (const int b = extraSource (values[param::bModSource]); b > 0)
    {
        extraPmB = extra.raw[b - 1] * values[param::bExtraPM];
        extraFmB = extra.dcFree[b - 1] * values[param::bExtraFM];
    }

    const auto& rowA = oscillatorParameters[kOscA];
    const auto& rowB = oscillatorParameters[kOscB];
    const float pm = values[param::pm];
    const float fm = values[param::fm];
    const bool bModulatesA = values[param::route] < kRouteSwitch;
    float a = 0.0f, b = 0.0f;

    // The modulator runs first, modulated only by its extra source; the carrier's FM term
    // uses the mean of the modulator's last completed cycle, read before this sample adds
    // to it.
    if (bModulatesA)
    {
        b = renderOscillator (*context.bankB, voice.phaseB, extraPmB, values, rowB, voice.frequencyB, rate,
                              voice.levelCaches[kOscB], context.fastPathAB);
        a = renderOscillator (*context.bankA, voice.phaseA, b * pm + extraPmA, values, rowA, voice.frequencyA, rate,
                              voice.levelCaches[kOscA], context.fastPathAB);

        voice.phaseA = dsp::wrapOscillatorPhase (voice.phaseA + ((b - voice.fmDcMean) * fm + 1.0f + extraFmA) * voice.frequencyA / rate);
        voice.phaseB = advanceWithCycleMean (voice.phaseB, (1.0f + extraFmB) * voice.frequencyB / rate, b,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
    }
    else
    {
        a = renderOscillator (*context.bankA, voice.phaseA, extraPmA, values, rowA, voice.frequencyA, rate,
                              voice.levelCaches[kOscA], context.fastPathAB);
        b = renderOscillator (*context.bankB, voice.phaseB, a * pm + extraPmB, values, rowB, voice.frequencyB, rate,
                              voice.levelCaches[kOscB], context.fastPathAB);

        const float previousMean = voice.fmDcMean;
        voice.phaseA = advanceWithCycleMean (voice.phaseA, (1.0f + extraFmA) * voice.frequencyA / rate, a,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
        voice.phaseB = dsp::wrapOscillatorPhase (voice.phaseB + ((a - previousMean) * fm + 1.0f + extraFmB) * voice.frequencyB / rate);
    }

    const float noise = dsp::nextBipolarRandom (noiseState) * values[param::noise];

    float sub = 0.0f;

    if (const float subLevel = values[param::sub]; ! juce::exactlyEqual (subLevel, 0.0f))
        sub = static_cast<float> (std::sin (2.0 * std::numbers::pi * voice.subPhase)) * subLevel;

    voice.subPhase = dsp::wrapOscillatorPhase (voice.subPhase + kSubOctave * voice.baseFrequency / rate);

    const float levelA = values[rowA.level];
    const float levelB = values[rowB.level];
    const float ring = values[param::ring];
    const float levelMix = levelA * a + levelB * b;
    const float ringProduct = a * b * (bModulatesA ? levelA : levelB);
    const float ab = ring * ringProduct + (1.0f - ring) * levelMix;

    return ab + sub + noise + extra.sum;
}
