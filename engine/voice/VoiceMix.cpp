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

forcedinline void updateFrequencies (Voice& voice, const float* values, float pitchBend) noexcept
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

// The shape the render took for all voices, unless a route reaches it or none was taken;
// then the voice's own, kept in own.
const OscillatorShape& shapeOf (Voice& voice, const float* values, const VoiceMixContext& context, int oscillator, OscillatorShape& own) noexcept
{
    if (context.shapes != nullptr && (context.routedShapes & (1u << oscillator)) == 0)
        return context.shapes[oscillator];

    own = oscillatorShape (values, oscillatorParameters[static_cast<size_t> (oscillator)], voice.shapeCaches[oscillator]);
    return own;
}

ExtraOutputs renderExtraOscillators (Voice& voice, const VoiceMixContext& context, const float* values) noexcept
{
    ExtraOutputs out;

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

        OscillatorShape own;
        const float o = renderOscillator (*bank, voice.extraPhases[k], 0.0, shapeOf (voice, values, context, kFirstExtra + k, own), frequency,
                                          context.rate, voice.levelCaches[kFirstExtra + k], voice.shapeCaches[kFirstExtra + k]);

        out.raw[k] = enabled * o;
        out.dcFree[k] = (o - voice.extraDcMean[k]) * enabled;
        out.sum += enabled * o * values[row.level];

        const double increment = cachedIncrement (voice.oscillatorIncrements[kFirstExtra + k], frequency, context.rate);
        voice.extraPhases[k] = advanceWithCycleMean (voice.extraPhases[k], increment, o,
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

// One voice's internal sample of the mix between its stages: what the first stage reads and
// derives, then the two oscillator outputs. prepareMix sets every field it reads later.
struct MixState
{
    const float* values;
    float pitchBend;
    const OscillatorShape* shapeA;
    const OscillatorShape* shapeB;
    OscillatorShape ownShapeA;
    OscillatorShape ownShapeB;
    float extraPmA;
    float extraFmA;
    float extraPmB;
    float extraFmB;
    float extraSum;
    bool bModulatesA;
    float a;
    float b;
};

// Glide, frequencies, the extra oscillators and what they hand A and B.
forcedinline void prepareMix (Voice& voice, MixState& s, const VoiceMixContext& context) noexcept
{
    const float* values = s.values;

    stepGlide (voice);
    updateFrequencies (voice, values, s.pitchBend);

    s.extraPmA = 0.0f;
    s.extraFmA = 0.0f;
    s.extraPmB = 0.0f;
    s.extraFmB = 0.0f;
    s.extraSum = 0.0f;

    const int sourceA = extraSource (values[param::aModSource]);
    const int sourceB = extraSource (values[param::bModSource]);

    if (context.extraStageRuns || sourceA > 0 || sourceB > 0)
    {
        const ExtraOutputs extra = context.extraStageRuns ? renderExtraOscillators (voice, context, values) : ExtraOutputs {};

        // Phase modulation takes an extra oscillator as it sounds; frequency modulation without
        // its cycle mean, so a constant offset of the modulator does not detune the carrier.
        if (sourceA > 0)
        {
            s.extraPmA = extra.raw[sourceA - 1] * values[param::aExtraPM];
            s.extraFmA = extra.dcFree[sourceA - 1] * values[param::aExtraFM];
        }

        if (sourceB > 0)
        {
            s.extraPmB = extra.raw[sourceB - 1] * values[param::bExtraPM];
            s.extraFmB = extra.dcFree[sourceB - 1] * values[param::bExtraFM];
        }

        s.extraSum = extra.sum;
    }

    s.bModulatesA = values[param::route] < kRouteSwitch;
    s.shapeA = &shapeOf (voice, values, context, kOscA, s.ownShapeA);
    s.shapeB = &shapeOf (voice, values, context, kOscB, s.ownShapeB);
}

forcedinline float renderA (Voice& voice, const MixState& s, const VoiceMixContext& context, double offset) noexcept
{
    return renderOscillator (*context.bankA, voice.phaseA, offset, *s.shapeA, voice.frequencyA, context.rate,
                             voice.levelCaches[kOscA], voice.shapeCaches[kOscA]);
}

forcedinline float renderB (Voice& voice, const MixState& s, const VoiceMixContext& context, double offset) noexcept
{
    return renderOscillator (*context.bankB, voice.phaseB, offset, *s.shapeB, voice.frequencyB, context.rate,
                             voice.levelCaches[kOscB], voice.shapeCaches[kOscB]);
}

// The modulator runs first, modulated only by its extra source.
forcedinline void renderModulator (Voice& voice, MixState& s, const VoiceMixContext& context) noexcept
{
    if (s.bModulatesA)
        s.b = renderB (voice, s, context, s.extraPmB);
    else
        s.a = renderA (voice, s, context, s.extraPmA);
}

forcedinline void renderCarrier (Voice& voice, MixState& s, const VoiceMixContext& context) noexcept
{
    const float pm = s.values[param::pm];

    if (s.bModulatesA)
        s.a = renderA (voice, s, context, s.b * pm + s.extraPmA);
    else
        s.b = renderB (voice, s, context, s.a * pm + s.extraPmB);
}

// The phases move on, then noise and sub join the A/B mix. The carrier's FM term uses the
// mean of the modulator's last completed cycle, read before this sample adds to it.
forcedinline float finishMix (Voice& voice, const MixState& s, const VoiceMixContext& context, std::uint32_t& noiseState) noexcept
{
    const float* values = s.values;
    const double rate = context.rate;
    const float fm = values[param::fm];
    const float a = s.a;
    const float b = s.b;

    // An FM factor of exactly 1 leaves the plain increment, frequency / rate, which the voice
    // keeps: 1 x f / rate is f / rate to the bit.
    const auto incrementA = [&] (float factor) noexcept
    {
        return juce::exactlyEqual (factor, 1.0f) ? cachedIncrement (voice.oscillatorIncrements[kOscA], voice.frequencyA, rate)
                                                  : factor * voice.frequencyA / rate;
    };
    const auto incrementB = [&] (float factor) noexcept
    {
        return juce::exactlyEqual (factor, 1.0f) ? cachedIncrement (voice.oscillatorIncrements[kOscB], voice.frequencyB, rate)
                                                  : factor * voice.frequencyB / rate;
    };

    if (s.bModulatesA)
    {
        voice.phaseA = dsp::wrapOscillatorPhase (voice.phaseA + incrementA ((b - voice.fmDcMean) * fm + 1.0f + s.extraFmA));
        voice.phaseB = advanceWithCycleMean (voice.phaseB, incrementB (1.0f + s.extraFmB), b,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
    }
    else
    {
        const float previousMean = voice.fmDcMean;
        voice.phaseA = advanceWithCycleMean (voice.phaseA, incrementA (1.0f + s.extraFmA), a,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
        voice.phaseB = dsp::wrapOscillatorPhase (voice.phaseB + incrementB ((a - previousMean) * fm + 1.0f + s.extraFmB));
    }

    const float noise = dsp::nextBipolarRandom (noiseState) * values[param::noise];

    float sub = 0.0f;

    if (const float subLevel = values[param::sub]; ! juce::exactlyEqual (subLevel, 0.0f))
        sub = static_cast<float> (std::sin (2.0 * std::numbers::pi * voice.subPhase)) * subLevel;

    voice.subPhase = dsp::wrapOscillatorPhase (voice.subPhase + cachedIncrement (voice.subIncrement, kSubOctave * voice.baseFrequency, rate));

    const float levelA = values[oscillatorParameters[kOscA].level];
    const float levelB = values[oscillatorParameters[kOscB].level];
    const float ring = values[param::ring];
    const float levelMix = levelA * a + levelB * b;
    const float ringProduct = a * b * (s.bModulatesA ? levelA : levelB);
    const float ab = ring * ringProduct + (1.0f - ring) * levelMix;

    return ab + sub + noise + s.extraSum;
}
} // namespace

float renderVoiceMix (Voice& voice, const VoiceMixContext& context, std::uint32_t& noiseState) noexcept
{
    MixState s;
    s.values = context.values;
    s.pitchBend = context.pitchBend;

    prepareMix (voice, s, context);
    renderModulator (voice, s, context);
    renderCarrier (voice, s, context);
    return finishMix (voice, s, context, noiseState);
}

void renderVoiceMixes (Voice* const* voices,
                       const float* const* values,
                       const float* pitchBends,
                       int count,
                       const VoiceMixContext& context,
                       std::uint32_t& noiseState,
                       float* out) noexcept
{
    MixState states[kMaxVoicesPerMix];

    for (int k = 0; k < count; ++k)
    {
        states[k].values = values[k];
        states[k].pitchBend = pitchBends[k];
        prepareMix (*voices[k], states[k], context);
    }

    for (int k = 0; k < count; ++k)
        renderModulator (*voices[k], states[k], context);

    for (int k = 0; k < count; ++k)
        renderCarrier (*voices[k], states[k], context);

    for (int k = 0; k < count; ++k)
        out[k] = finishMix (*voices[k], states[k], context, noiseState);
}
