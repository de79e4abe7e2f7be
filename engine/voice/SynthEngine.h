#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/dsp/DecimatorTaps.h"
#include "engine/voice/ModulationFrame.h"
#include "engine/voice/Voice.h"

#include <cstdint>
#include <type_traits>

// One complete synthesis engine: eight voices, the per-channel MIDI state, the note tables
// of the mono modes, the three parameter arrays, the shape data the voices read, the
// engine-wide LFO and sequencer clocks, the decimation filter and the DC blocker.
//
// Unison copies are made by plain assignment on the audio thread, so the engine is a
// fixed-size value: no heap, no owning pointer, nothing with a destructor. Banks are
// borrowed from the publication slots, which keep them alive while a block runs.
//
// No locks and no atomics: the engine is touched only by the audio thread inside
// processBlock, and otherwise by the processor's constructor and prepareToPlay.
class SynthEngine
{
public:
    static constexpr int kVoiceCount = 8;
    static constexpr int kMidiChannels = 16;
    static constexpr int kMidiNotes = 128;
    static constexpr int kLfoCount = 3;
    static constexpr int kLfoTablePoints = 32;
    static constexpr int kMaxSeqSteps = 32;
    static constexpr int kExtraOscillators = 4; // C, D, E, F
    static constexpr int kOversampling = 4;     // internal samples per output sample
    static constexpr int kMaxPolyphony = 8;
    static constexpr int kMinPitchBendRange = 1;
    static constexpr int kMaxPitchBendRange = 24;
    static constexpr int kDefaultPitchBendRange = 2;
    static constexpr double kDefaultSampleRate = 48000.0;
    static constexpr double kDefaultTempo = 120.0;      // beats per minute
    static constexpr std::uint32_t kNoiseSeed = 1234567u;
    static constexpr double kCrossfadeSeconds = 0.003;  // every click-covering fade
    static constexpr double kParameterSmoothingSeconds = 0.005;
    static constexpr double kRandomSmoothingSeconds = 0.08;
    static constexpr double kDcBlockerHz = 8.0;

    // [message thread] Defaults everywhere, then the set-up for 48 kHz.
    SynthEngine();

    // [message thread] (constructor, prepareToPlay) Derives the rate-dependent constants and
    // starts the engine afresh: voices, held notes, per-channel controllers, clocks,
    // histories. Parameter targets, shape data and voice limits survive.
    void setSampleRate (double newSampleRate);

    // [audio thread] (also prepareToPlay) Polyphony other than 1, 2 or 4 becomes 8; the bend
    // range is clamped to 1..24 semitones.
    void setVoiceLimits (std::int32_t polyphony, std::int32_t bendRange) noexcept;

    // [audio thread] Panic: silences every voice and clears the per-channel MIDI state and
    // the signal histories; the clocks, counters and parameters run on.
    void reset() noexcept;

    // Voices, envelopes, glide and filters run at this rate.
    double internalRate() const noexcept { return sampleRate * kOversampling; }

    // The voice mode the targets ask for: 0 poly, 1 mono, 2 legato.
    std::int32_t targetVoiceMode() const noexcept;

    // Length of the engine crossfade, the voice steal fade and the unison count change, in
    // internal samples.
    std::int32_t crossfadeSamples() const noexcept;

    // Freezes the last mixed sample and fades from it to the live mix.
    void startCrossfade() noexcept;

    ModulationFrame modulationFrames[kOversampling][kVoiceCount] {};
    bool modulationFramesValid {};
    float randomSmoothCoefficient {};
    float parameterSmoothCoefficient {};
    float dcBlockerPole {};
    float cachedGainDb { static_cast<float> (kest::kCacheEmpty) };
    float cachedGain { 1.0f };
    const kest::Bank* extraBanks[kExtraOscillators] {}; // borrowed; null = none
    float cachedExtraTune[kExtraOscillators] { static_cast<float> (kest::kCacheEmpty), static_cast<float> (kest::kCacheEmpty),
                                               static_cast<float> (kest::kCacheEmpty), static_cast<float> (kest::kCacheEmpty) };
    double extraTuneRatio[kExtraOscillators] {};
    bool unisonActive {};
    std::int32_t maxPolyphony { kMaxPolyphony };
    std::int32_t pitchBendRange { kDefaultPitchBendRange };
    float pitchWheel[kMidiChannels] {};                 // -1 to just below 1
    double sampleRate { kDefaultSampleRate };
    float currentValues[kNumParameters] {};
    float targetValues[kNumParameters] {};
    float modulatedValues[kNumParameters] {};
    Voice voices[kVoiceCount] {};
    kest::Breakpoints contours[kLfoCount] {};
    float lastLfoPhase[kLfoCount] {};
    float lastSeqPosition {};
    float lastModEnvelope1Position {};
    float lastModEnvelope2Position {};
    float lastAmpEnvelopePosition {};
    float lfoTables[kLfoCount][kLfoTablePoints] {};
    float lastLfo2Value {};
    float lastLfo3Value {};
    double tempo { kDefaultTempo };
    double songPosition {};                             // quarter notes
    bool songPositionValid {};
    bool transportPlaying {};
    double lfoPhases[kLfoCount] {};
    double seqPhase {};
    float seqSteps[kMaxSeqSteps] {};
    float lastSeqValue {};
    float lastModEnvelope2Value {};
    std::int32_t lastSeqStep {};
    std::uint64_t seqRevision { 1 };
    std::uint64_t heldNoteOrder[kMidiChannels][kMidiNotes] {}; // 0 = not held
    bool noteDown[kMidiChannels][kMidiNotes] {};
    float heldVelocity[kMidiChannels][kMidiNotes] {};
    std::uint64_t noteOrderCounter {};
    std::int32_t activeVoiceMode {};
    std::int32_t fadeSamplesLeft {};
    float lastMixSample {};
    float fadeFromSample {};
    float modWheel[kMidiChannels] {};
    float pressure[kMidiChannels] {};
    float decimatorTaps[kest::dsp::kDecimatorTapCount] {};
    float decimatorHistory[kest::dsp::kDecimatorTapCount] {};
    std::int32_t decimatorIndex {};
    std::uint32_t noiseState { kNoiseSeed };
    std::uint64_t voiceCounter {};
    float pitchBend[kMidiChannels] {};                  // semitones
    bool sustainPedal[kMidiChannels] {};
    float lastLfo1Value {};
    float lastModEnvelope1Value {};
    float dcLastInput {};
    float dcLastOutput {};

private:
    void resetVoicesAndHeldNotes() noexcept;
    void clearChannelControllers() noexcept;
    void clearSignalHistories() noexcept;
};

static_assert (std::is_trivially_copyable_v<SynthEngine>, "unison copies are made by plain copies on the audio thread");
static_assert (std::is_trivially_copyable_v<Voice>, "voices are re-initialised by plain copies on the audio thread");
