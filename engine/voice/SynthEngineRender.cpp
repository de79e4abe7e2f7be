#include "engine/voice/SynthEngine.h"

#include "engine/dsp/FxMaths.h"
#include "engine/voice/SampleRender.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
// Routes that reach only the voice filters and the effects leave the oscillators and every
// modulation source alone, so unison copies may take their modulation from the main engine.
constexpr int kFirstFrameSafeDestination = param::filter1On;

bool routesSpareTheVoiceSources (const ActiveRoute* routes, int count) noexcept
{
    return std::all_of (routes, routes + count, [] (const ActiveRoute& r) { return r.parameter >= kFirstFrameSafeDestination; });
}

// The stretch of a voice record that holds its modulation state, copied as one block. The
// asserts pin every field of it to where the one before it ends, padding aside, so that a
// field added inside it is noticed here.
constexpr std::size_t alignUp (std::size_t offset, std::size_t alignment) noexcept
{
    return (offset + alignment - 1) / alignment * alignment;
}

#define KORVANE_VOICE_FIELD_FOLLOWS(previous, next)                                                                           \
    static_assert (offsetof (Voice, next) == alignUp (offsetof (Voice, previous) + sizeof (Voice::previous), alignof (decltype (Voice::next))))

static_assert (std::is_standard_layout_v<Voice> && std::is_trivially_copyable_v<Voice>);
KORVANE_VOICE_FIELD_FOLLOWS (lfo1Phase, lfo2Phase);
KORVANE_VOICE_FIELD_FOLLOWS (lfo2Phase, lfo3Phase);
KORVANE_VOICE_FIELD_FOLLOWS (lfo3Phase, lfoRateOffsets);
KORVANE_VOICE_FIELD_FOLLOWS (lfoRateOffsets, randomState);
KORVANE_VOICE_FIELD_FOLLOWS (randomState, randomHold);
KORVANE_VOICE_FIELD_FOLLOWS (randomHold, randomSmooth);
KORVANE_VOICE_FIELD_FOLLOWS (randomSmooth, ampEnvelope);
KORVANE_VOICE_FIELD_FOLLOWS (ampEnvelope, modEnvelope1);
KORVANE_VOICE_FIELD_FOLLOWS (modEnvelope1, modEnvelope2);
KORVANE_VOICE_FIELD_FOLLOWS (modEnvelope2, seqPhase);
KORVANE_VOICE_FIELD_FOLLOWS (seqPhase, seqValue);
KORVANE_VOICE_FIELD_FOLLOWS (seqValue, seqStarted);
KORVANE_VOICE_FIELD_FOLLOWS (seqStarted, seqLastStepCount);
KORVANE_VOICE_FIELD_FOLLOWS (seqLastStepCount, seqRevisionSeen);
KORVANE_VOICE_FIELD_FOLLOWS (seqRevisionSeen, seqTieStartStep);
KORVANE_VOICE_FIELD_FOLLOWS (seqTieStartStep, seqGateOpen);
KORVANE_VOICE_FIELD_FOLLOWS (seqGateOpen, seqTied);
#undef KORVANE_VOICE_FIELD_FOLLOWS

// The LFOs, the random source, the envelopes and the sequencer's phase, value and step record.
constexpr std::size_t kModulationBegin = offsetof (Voice, lfo1Phase);
constexpr std::size_t kModulationEnd = offsetof (Voice, seqTied) + sizeof (bool);

// The voices' part of that state, for every voice, as one block each.
void takeVoiceModulationBlocks (SynthEngine& copy, const SynthEngine& main) noexcept
{
    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        std::memcpy (reinterpret_cast<char*> (&copy.voices[v]) + kModulationBegin, reinterpret_cast<const char*> (&main.voices[v]) + kModulationBegin,
                     kModulationEnd - kModulationBegin);
}
} // namespace

void SynthEngine::forgetRestingVoices() noexcept
{
    std::fill (std::begin (restingEnvelopes), std::end (restingEnvelopes), std::uint8_t {});
    restingVoiceLists.keptBy = nullptr;
}

void SynthEngine::takeVoiceModulation (const SynthEngine& mainEngine) noexcept
{
    takeVoiceModulationBlocks (*this, mainEngine);
    voiceModulationInMain = false;
    forgetRestingVoices();
}

bool SynthEngine::reusesFramesAgain (const SynthEngine& mainEngine, OutsideWrites writes) const noexcept
{
    // Without outside writes, parameters at the smoothing's fixed point skip the smoothing and
    // keep their active routes, and with them whether frames are recorded and may be reused.
    return writes == OutsideWrites::none && frameReuseAllowed && smoothingFixedPoint.valid && mainEngine.smoothingFixedPoint.valid;
}

// After reusing the main engine's frames, a copy takes over the modulation state they stood
// for, so that it can continue on its own when sharing stops. With the voices' part left in
// the main engine, only the clocks and the display are taken.
void SynthEngine::takeModulationState (const SynthEngine& mainEngine, bool voicesLeftInMain) noexcept
{
    if (voicesLeftInMain)
        voiceModulationInMain = true;
    else
        takeVoiceModulation (mainEngine);

    std::copy (std::begin (mainEngine.lfoPhases), std::end (mainEngine.lfoPhases), std::begin (lfoPhases));
    seqPhase = mainEngine.seqPhase;
    songPosition = mainEngine.songPosition;
    std::copy (std::begin (mainEngine.lastLfoPhase), std::end (mainEngine.lastLfoPhase), std::begin (lastLfoPhase));
    lastSeqPosition = mainEngine.lastSeqPosition;
    lastModEnvelope1Position = mainEngine.lastModEnvelope1Position;
    lastModEnvelope2Position = mainEngine.lastModEnvelope2Position;
    lastAmpEnvelopePosition = mainEngine.lastAmpEnvelopePosition;
}

// Frames carry the LFO values of every voice only while a route reads them; otherwise only the
// displayed voice's. A copy whose own routes would read them all reuses only complete frames
// (its own sources stand where the main engine's do, so it renders the same).
bool SynthEngine::prepareSettingsAndFrames (bool parametersMoved, const SynthEngine* mainEngine) noexcept
{
    auto& settings = renderSettings;

    if (const double rate = internalRate(); parametersMoved || ! juce::exactlyEqual (settings.rate, rate))
    {
        settings.rate = rate;
        settings.shapesValid = false;
        settings.sourcesValid = false;
        settings.clocksValid = false;
    }

    const bool routed = activeRouteCount > 0;
    modulationFramesValid = unisonActive && routesSpareTheVoiceSources (activeRoutes, activeRouteCount);
    const bool reuseFrames = frameReuseAllowed && mainEngine != nullptr && modulationFramesValid && mainEngine->modulationFramesValid
                          && (! routed || mainEngine->modulationFramesComplete);
    modulationFramesComplete = routed;

    if (! reuseFrames && modulationFramesValid)
        for (auto& row : modulationFrames)
            for (auto& frame : row)
                frame.active = false;

    return reuseFrames;
}

void SynthEngine::refreshOutputGain() noexcept
{
    if (const float gainDb = currentValues[param::gain]; ! juce::exactlyEqual (gainDb, cachedGainDb))
    {
        cachedGainDb = gainDb;
        cachedGain = kest::dsp::decibelsToGain (gainDb);
    }
}

float SynthEngine::renderSample (const kest::Bank* bankA, const kest::Bank* bankB, SynthEngine* mainEngine, OutsideWrites writes,
                                ModulationHandover handover) noexcept
{
    return SampleRender::render (*this, mainEngine, bankA, bankB, writes, handover);
}

bool SynthEngine::rendersSilence() noexcept
{
    applyVoiceMode();

    const auto isZero = [] (float x) { return juce::exactlyEqual (x, 0.0f); };

    return fadeSamplesLeft <= 0
        && std::all_of (std::begin (voices), std::end (voices), [] (const Voice& v) { return v.isIdle(); })
        && isZero (dcLastInput) && isZero (dcLastOutput)
        && std::all_of (std::begin (decimatorHistory), std::end (decimatorHistory), isZero)
        && smoothingAtFixedPoint (currentValues, targetValues, parameterSmoothCoefficient, smoothingFixedPoint)
        && ! smoothingFixedPoint.wiringChanged;
}

void SynthEngine::skipSilence (std::int32_t outputSamples, SynthEngine* mainEngine) noexcept
{
    if (outputSamples <= 0)
        return;

    // What renderSample decides before its voices, with the parameters at rest.
    const bool reuseFrames = prepareSettingsAndFrames (false, mainEngine);

    const auto internalSamples = static_cast<std::int64_t> (outputSamples) * kOversampling;

    if (reuseFrames)
    {
        // The main engine has skipped the same stretch; its clocks stand where this copy's would.
        takeModulationState (*mainEngine, false);
        framesReusedCount += static_cast<std::uint64_t> (outputSamples);
    }
    else
    {
        advanceModulationClocks (internalSamples);
    }

    publishModulatedValues (static_cast<const float*> (nullptr));
    modulatedValuesHoldCurrent = smoothingFixedPoint.valid;
    modulatedValuesHoldCurrentBesideRoutes = smoothingFixedPoint.valid;

    // Every internal sample mixes to +0, the decimator and DC blocker give +0.
    lastMixSample = 0.0f;
    std::fill (std::begin (decimatorHistory), std::end (decimatorHistory), 0.0f);
    decimatorIndex = static_cast<std::int32_t> ((decimatorIndex + internalSamples) % kest::dsp::kDecimatorTapCount);
    dcLastInput = 0.0f;
    dcLastOutput = 0.0f;

    refreshOutputGain();
}
