#include "engine/voice/SynthEngine.h"
#include "engine/dsp/FxMaths.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr bool isSupportedPolyphony (std::int32_t polyphony) noexcept
{
    return polyphony == 1 || polyphony == 2 || polyphony == 4;
}
} // namespace

SynthEngine::SynthEngine()
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const float defaultValue = parameterTable[static_cast<size_t> (i)].defaultValue;
        currentValues[i] = defaultValue;
        targetValues[i] = defaultValue;
        modulatedValues[i] = defaultValue;
    }

    // Each LFO starts as one cycle of a sine drawn over its 32 points.
    for (auto& table : lfoTables)
        for (int i = 0; i < kLfoTablePoints; ++i)
            table[i] = static_cast<float> (std::sin (i * 2.0 * std::numbers::pi / kLfoTablePoints));

    setSampleRate (kDefaultSampleRate);
}

void SynthEngine::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& tune : cachedExtraTune)
        tune = static_cast<float> (kest::kCacheEmpty);

    randomSmoothCoefficient = kest::dsp::onePoleCoefficient (newSampleRate * kOversampling, kRandomSmoothingSeconds);
    parameterSmoothCoefficient = kest::dsp::onePoleCoefficient (newSampleRate, kParameterSmoothingSeconds);
    cachedGainDb = static_cast<float> (kest::kCacheEmpty);
    dcBlockerPole = static_cast<float> (std::exp (-2.0 * std::numbers::pi * kDcBlockerHz / newSampleRate));

    resetVoicesAndHeldNotes();
    noteOrderCounter = 0;

    std::fill (std::begin (lfoPhases), std::end (lfoPhases), 0.0);
    seqPhase = 0.0;
    songPosition = 0.0;
    songPositionValid = false;
    transportPlaying = false;

    activeVoiceMode = targetVoiceMode();
    fadeSamplesLeft = 0;
    lastMixSample = 0.0f;
    fadeFromSample = 0.0f;

    clearSignalHistories();
    clearChannelControllers();
    voiceCounter = 0;
    noiseState = kNoiseSeed;

    std::copy (std::begin (targetValues), std::end (targetValues), std::begin (currentValues));

    const auto& taps = kest::dsp::decimatorTaps();
    std::copy (taps.begin(), taps.end(), std::begin (decimatorTaps));
}

void SynthEngine::setVoiceLimits (std::int32_t polyphony, std::int32_t bendRange) noexcept
{
    const std::int32_t newPolyphony = isSupportedPolyphony (polyphony) ? polyphony : kMaxPolyphony;
    const std::int32_t newBendRange = std::clamp (bendRange, kMinPitchBendRange, kMaxPitchBendRange);

    // Only poly mode spreads notes over several voices; the mono modes use voice 0 alone.
    if (newPolyphony < maxPolyphony && targetVoiceMode() == 0)
    {
        startCrossfade();

        for (int v = newPolyphony; v < kVoiceCount; ++v)
            voices[v] = Voice {};
    }

    maxPolyphony = newPolyphony;

    if (newBendRange != pitchBendRange)
    {
        pitchBendRange = newBendRange;

        for (int c = 0; c < kMidiChannels; ++c)
            pitchBend[c] = pitchWheel[c] * static_cast<float> (newBendRange);
    }
}

void SynthEngine::reset() noexcept
{
    resetVoicesAndHeldNotes();
    clearChannelControllers();
    clearSignalHistories();

    lastMixSample = 0.0f;
    fadeFromSample = 0.0f;
    fadeSamplesLeft = 0;

    std::fill (std::begin (lastLfoPhase), std::end (lastLfoPhase), 0.0f);
    lastSeqPosition = 0.0f;
    lastSeqStep = 0;
    lastModEnvelope1Position = 0.0f;
    lastModEnvelope2Position = 0.0f;
    lastAmpEnvelopePosition = 0.0f;
    lastLfo1Value = 0.0f;
    lastLfo2Value = 0.0f;
    lastLfo3Value = 0.0f;
    lastModEnvelope1Value = 0.0f;
    lastModEnvelope2Value = 0.0f;
    lastSeqValue = 0.0f;
}

std::int32_t SynthEngine::targetVoiceMode() const noexcept
{
    return kest::dsp::truncateToInteger (targetValues[param::voiceMode]);
}

std::int32_t SynthEngine::crossfadeSamples() const noexcept
{
    return static_cast<std::int32_t> (sampleRate * kOversampling * kCrossfadeSeconds);
}

void SynthEngine::startCrossfade() noexcept
{
    fadeFromSample = lastMixSample;
    fadeSamplesLeft = crossfadeSamples();
}

void SynthEngine::resetVoicesAndHeldNotes() noexcept
{
    std::fill (std::begin (voices), std::end (voices), Voice {});
    voiceModulationInMain = false;
    std::fill (&heldNoteOrder[0][0], &heldNoteOrder[0][0] + kMidiChannels * kMidiNotes, std::uint64_t {});
    std::fill (&noteDown[0][0], &noteDown[0][0] + kMidiChannels * kMidiNotes, false);
    std::fill (&heldVelocity[0][0], &heldVelocity[0][0] + kMidiChannels * kMidiNotes, 0.0f);
}

void SynthEngine::clearChannelControllers() noexcept
{
    std::fill (std::begin (pitchWheel), std::end (pitchWheel), 0.0f);
    std::fill (std::begin (pitchBend), std::end (pitchBend), 0.0f);
    std::fill (std::begin (modWheel), std::end (modWheel), 0.0f);
    std::fill (std::begin (pressure), std::end (pressure), 0.0f);
    std::fill (std::begin (sustainPedal), std::end (sustainPedal), false);
}

void SynthEngine::clearSignalHistories() noexcept
{
    std::fill (std::begin (decimatorHistory), std::end (decimatorHistory), 0.0f);
    decimatorIndex = 0;
    dcLastInput = 0.0f;
    dcLastOutput = 0.0f;
}
