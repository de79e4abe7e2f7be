#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/dsp/DecimatorTaps.h"
#include "engine/dsp/PlainMixLanes.h"
#include "engine/modulation/ActiveRoute.h"
#include "engine/modulation/HeldRouteLanes.h"
#include "engine/modulation/LfoLanes.h"
#include "engine/modulation/ModulationClockSteps.h"
#include "engine/modulation/ModulationClockTick.h"
#include "engine/modulation/SteppedSourceLanes.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"
#include "engine/voice/ModulationFrame.h"
#include "engine/voice/ModulationSettings.h"
#include "engine/voice/ParameterSmoothing.h"
#include "engine/voice/RenderSettings.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterBank.h"
#include "engine/dsp/TempoClock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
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
    static constexpr int kLfoCount = kest::kLfoCount;
    static constexpr int kLfoTablePoints = 32;
    static constexpr int kMaxSeqSteps = 32;
    static constexpr int kExtraOscillators = 4; // C, D, E, F
    static constexpr int kOversampling = 4;     // internal samples per output sample
    static constexpr int kMaxPolyphony = 8;
    static constexpr int kMinPitchBendRange = 1;
    static constexpr int kMaxPitchBendRange = 24;
    static constexpr int kDefaultPitchBendRange = 2;
    static constexpr double kDefaultSampleRate = 48000.0;
    static constexpr double kDefaultTempo = kest::dsp::kDefaultTempo;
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

    // Note handling and voice allocation. Poly mode gives a note the first idle voice below
    // the polyphony, else steals the oldest; the mono modes play voice 0 alone, taking the
    // most recent note still held over all channels.

    // [audio thread] Notes, pitch wheel, mod wheel (CC1), channel pressure, sustain pedal
    // (CC64), all sound off (CC120) and all notes off (CC123); anything else is left alone.
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;

    // [audio thread] velocity 0..1, channel 1..16.
    void noteOn (std::int32_t note, float velocity, std::int32_t channel) noexcept;

    // [audio thread] Hands voice 0 to the newest held note, or releases it when none is held.
    void updateMonoNote() noexcept;

    // [audio thread] Plays a note on voice 0, gliding from the sounding pitch when "glide" is set.
    void startMonoNote (std::int32_t note, float velocity, std::int32_t channel) noexcept;

    // [audio thread] Sends all three envelopes into release from where they stand; keyDown is
    // the caller's business.
    void releaseVoice (Voice& voice) noexcept;

    // [audio thread] Follows a change of "voiceMode": every voice is cut under the engine
    // crossfade and the held keys are forgotten.
    void applyVoiceMode() noexcept;

    ModulationFrame modulationFrames[kOversampling][kVoiceCount] {};
    bool modulationFramesValid {};
    bool modulationFramesComplete {}; // every frame holds its LFO values, not only the displayed voice's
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

    // Modulation sources and the route matrix, run by renderSample. Per output sample:
    // updateActiveRoutes after smoothing; per internal sample: advanceModulationClocks once
    // (skipped by a copy that reuses the main engine's frames), then the active voices'
    // envelopes, stepVoicesModulation for all of them (or the main engine's frames) and their
    // source lanes, then the routes of all its voices side by side; without a route,
    // advanceVoiceModulation on the steps whose values nothing reads; after the four internal
    // samples, publishModulatedValues.

    // [audio thread] Moves the engine-wide LFO phases, sequencer position and song position
    // on by one internal sample and answers where the voices read them.
    ModulationClockTick advanceModulationClocks() noexcept;

    // [audio thread] The same with the per-sample steps taken by modulationClockSteps, while
    // currentValues, the rate, the tempo and the transport still stand where they were taken.
    ModulationClockTick advanceModulationClocks (const ModulationClockSteps& steps) noexcept;

    // [audio thread] What the clocks add per internal sample, from currentValues, the rate, the
    // tempo and the transport.
    ModulationClockSteps modulationClockSteps() const noexcept;

    // [audio thread] Whether steps were taken at the present tempo and transport (the caller
    // answers for currentValues and the rate).
    bool modulationClockStepsHold (const ModulationClockSteps& steps) const noexcept;

    // [audio thread] The clocks alone moved on by internalSamples, exactly as that many
    // single steps would move them, while currentValues and the tempo stand still.
    void advanceModulationClocks (std::int64_t internalSamples) noexcept;

    // [audio thread] Steps the voice's three LFOs, its random sources and its sequencer by one
    // internal sample; the frame holds this sample's values (envelope outputs as stepped).
    ModulationFrame stepVoiceModulation (Voice& voice, const ModulationClockTick& clocks) noexcept;

    // [audio thread] What stepVoiceModulation reads from currentValues, taken once.
    ModulationSettings modulationSettings() const noexcept;

    // [audio thread] stepVoiceModulation with settings taken once. Only the sources in reads
    // (modulationSourceBit) get their values into the frame; the others stay 0 while their
    // state moves as a full step moves it. An unsmoothed sequencer outside reads takes its
    // step value and step decision only when settle, on the voice's last internal sample of
    // the output sample (whose currentValues it shares): they depend only on where it stands.
    ModulationFrame stepVoiceModulation (Voice& voice, const ModulationClockTick& clocks, ModulationSettings& settings, std::uint32_t reads, bool settle) noexcept;

    // [audio thread] What the voices' LFO lanes take alike through an output sample: whether
    // the LFOs take them at all, their increments, which read the engine-wide phases, the
    // tables, and the instruction set their step runs on. stepVoicesModulation reads it as
    // taken here: taken again whenever the settings, the clocked rates, the contours or the
    // tables may have moved (stepVoiceModulation takes it itself).
    void prepareVoiceLfoLanes (const ModulationSettings& settings, const double (&clockedHz)[kLfoCount]) noexcept;

    // [audio thread] The same step for count voices at once, frame k for stepping[k]; the LFOs
    // that read a drawn table at their own rate move in lanes. The voice shown reads every
    // source, the others those in reads; a voice settles on lastInternalSample or when its
    // amplitude envelope has ended. An unsmoothed sequencer outside reads is taken only when
    // the voice settles, the shown one's too: only a frame of a settling step is left for
    // display. Given steppedLanes, lane k of it takes what fillSteppedSourceLane would take
    // from voice k's frame (the sequencer's lane only where reads holds the sequencer, since
    // nothing else reads it), and only the shown voice's frame is written. lfoRatesAtRest
    // promises that every stepping voice's LFO rate offsets are +0, which then are not read.
    void stepVoicesModulation (Voice* const* stepping, int count, const ModulationClockTick& clocks, ModulationSettings& settings,
                               std::uint32_t reads, const Voice* shown, bool lastInternalSample, ModulationFrame* frames,
                               ModulationSourceLanes* steppedLanes = nullptr, bool lfoRatesAtRest = false) noexcept;

    // [audio thread] The same step for a voice whose source values nothing reads at this
    // internal sample (no route acts, and it is not the displayed voice): every state a later
    // sample reads moves as stepVoiceModulation moves it, no value is taken, and the displayed
    // phases and step stay. Its unsmoothed sequencer is settled on lastInternalSample, the last
    // internal sample of the output sample, whose currentValues it shares.
    void advanceVoiceModulation (Voice& voice, const ModulationClockTick& clocks, ModulationSettings& settings, bool lastInternalSample) noexcept;

    // [audio thread] steps of the above, one per tick in clocks, while no route acts: the
    // routed LFO rate offsets the voice still holds reach its first step and are cleared after
    // it, and the sequencer settles on the last step when settleLast.
    void advanceVoiceModulation (Voice& voice, const ModulationClockTick* clocks, int steps, ModulationSettings& settings, bool settleLast) noexcept;

    // [audio thread] The 15 source values of a voice, its LFO, envelope and sequencer values
    // taken from the frame.
    void fillSourceValues (const Voice& voice, const ModulationFrame& frame, ModulationSourceValues& sources) const noexcept;

    // [audio thread] The same into lane `lane` of sources.
    void fillSourceLane (const Voice& voice, const ModulationFrame& frame, ModulationSourceLanes& sources, int lane) const noexcept;

    // [audio thread] The part of fillSourceLane that a step of the voice moves: its LFOs,
    // envelopes, random sources and sequencer.
    void fillSteppedSourceLane (const Voice& voice, const ModulationFrame& frame, ModulationSourceLanes& sources, int lane) const noexcept;

    // [audio thread] The rest but the source "off": what stands through an output sample, the
    // voice's note and velocity, its channel's controllers and the macros.
    void fillStandingSourceLane (const Voice& voice, ModulationSourceLanes& sources, int lane) const noexcept;

    // [audio thread] Rebuilds activeRoutes, and its held and moving parts, from currentValues.
    void updateActiveRoutes() noexcept;

    // [audio thread] The values the voice plays with at this internal sample: currentValues
    // when no route acts, else voiceValues with the routes applied. Leaves the routed LFO rate
    // offsets in the voice for its next internal sample. Only the routes' destinations are
    // rewritten, so currentValues must not change between updateActiveRoutes and this.
    const float* applyRoutes (Voice& voice, const ModulationSourceValues& sources) noexcept;

    // [audio thread] The same into values, a buffer of the caller's that holds currentValues
    // (as of updateActiveRoutes) everywhere except at the routes' destinations.
    const float* applyRoutes (Voice& voice, const ModulationSourceValues& sources, float* values) noexcept;

    // [audio thread] modulatedValues := the last rendered voice's routed values, or
    // currentValues when no voice was rendered or no route acts.
    void publishModulatedValues (bool voiceRendered) noexcept;

    // [audio thread] The same from the values the last rendered voice played with; null when
    // no voice was rendered.
    void publishModulatedValues (const float* lastVoiceValues) noexcept;

    ActiveRoute activeRoutes[kRouteCount] {};
    std::int32_t activeRouteCount {};
    float voiceValues[kNumParameters] {};

    // Each voice's routed values while the render runs its voices side by side. The routes
    // rewrite their destinations from currentValues each time, so a copy holds until the
    // values or the route list move.
    float routedValues[kVoiceCount][kNumParameters] {};
    bool routedValuesReady[kVoiceCount] {};

    // activeRoutes split by updateActiveRoutes: the held ones are routed into routedValues only
    // when the voices or their held sources move, the moving ones on every internal sample.
    ActiveRoute movingRoutes[kRouteCount] {};
    std::int32_t movingRouteCount {};
    ActiveRoute heldRoutes[kRouteCount] {};
    std::int32_t heldRouteCount {};
    std::uint32_t heldRouteSources {};
    HeldRouteLanes heldRouteLanes;

    // The sounding voices' sources side by side, lane k for the k-th of them, while routes
    // act. Kept from one output sample to the next rather than cleared: a lane past the voices
    // holds whatever it last held, and its results are dropped.
    ModulationSourceLanes routeSourceLanes {};

    // The voice whose standing sources lane k of routeSourceLanes holds. They move only with a
    // note, a controller or the parameters, so the lane keeps them across output samples until
    // one of those may have moved or another voice takes the lane.
    const Voice* standingSourceVoices[kVoiceCount] {};

    // Which of voice v's envelopes rest on their sustain levels with the envelope settings the
    // render holds, bit e for envelope e (amplitude, modulation 1, modulation 2). Only a note
    // or new settings move a resting envelope on, so one that came to rest is not stepped
    // again, nor a voice whose three rest, until one of those may have come or its envelopes
    // are taken from the main engine.
    std::uint8_t restingEnvelopes[kVoiceCount] {};

    // What the render gathered of the voices that sounded, with routes and without recorded
    // frames, in the last internal sample of an output sample: the voices in the order they
    // stepped and took their lanes, their routes' rows, the values they played, their bends,
    // velocities and amplitudes, and whether all of them rested. No voice starts without a
    // note, and the routes' rows hold until a controller or new parameters come, so the lists
    // stand into the output samples after until one of those may have come or a voice falls
    // silent; amplitudes stand only while all rest. A copied engine holds the pointers of the
    // engine it was copied from: only the engine that kept the lists takes them.
    struct RestingVoiceLists
    {
        const SynthEngine* keptBy {};
        int count {};
        Voice* voices[kVoiceCount] {};
        float* routedTargets[kVoiceCount] {};
        const float* parameters[kVoiceCount] {};
        float bends[kVoiceCount] {};
        float velocities[kVoiceCount] {};
        float amplitudes[kVoiceCount] {};
        bool allRest {};
    };

    RestingVoiceLists restingVoiceLists {};

    // [audio thread] A note, new settings or envelopes taken from the main engine may move
    // resting voices on: they are stepped again and their lists gathered again, together.
    void forgetRestingVoices() noexcept;

    // The voices' LFO lanes, their shared part as prepareVoiceLfoLanes left it, and whether
    // the LFOs take them. Its pointers are set again before each use: a copied engine's point
    // into the engine copied. The table reads it keeps from its last step are forgotten by an
    // output sample that may follow outside writes, as the tables may then have moved.
    kest::dsp::LfoLanes voiceLfoLanes {};
    bool voiceLfoLanesTaken {};

    // Their steps, and the stepped sources' eight-voice step beside them (none where the voices
    // are taken one by one), for the instruction set prepareVoiceLfoLanes found the machine on:
    // looked up only when that changes, rather than by a call on every internal sample.
    kest::dsp::LfoLanesStep voiceLfoLanesStep = kest::dsp::stepLfoLanes;
    kest::dsp::LfoLanesEightStep voiceLfoLanesEightStep = kest::dsp::stepLfoLanesEight;
    kest::dsp::SteppedSourcesEightStep voiceSteppedSourcesEightStep = nullptr;

    // The oversampled render and output stage.

    // [audio thread] One output sample of this engine: parameter smoothing, the crossfade
    // that covers a change of the modulation wiring, four internal samples of every active
    // voice, decimation back to the output rate, DC blocker and output gain. bankA and bankB
    // are oscillator A's and B's banks (never null); mainEngine is null for the main engine
    // and the main engine for a unison copy, which may then reuse its modulation frames.
    // writes says whether anything but renderSample may have written currentValues, targetValues
    // or parameterSmoothCoefficient since this engine's previous renderSample; with none, the
    // parameters stand still exactly when that call left them at the smoothing's fixed point.
    // None also says that no note, MIDI message or controller value reached the engine since,
    // and that the extra oscillators' banks and the LFO tables stand where they stood.
    enum class OutsideWrites
    {
        possible,
        none
    };

    // handover says when a copy that reused the frames takes the voices' modulation state they
    // stood for: at once, or whenNeeded, leaving it in the main engine (voiceModulationInMain)
    // for the caller to have taken with takeVoiceModulation before anything else reads it or
    // the main engine renders again, unless reusesFramesAgain holds.
    enum class ModulationHandover
    {
        atOnce,
        whenNeeded
    };

    float renderSample (const kest::Bank* bankA, const kest::Bank* bankB, SynthEngine* mainEngine,
                        OutsideWrites writes = OutsideWrites::possible, ModulationHandover handover = ModulationHandover::atOnce) noexcept;

    // Set while this copy's voices' LFOs, random sources, envelopes and sequencers stand in its
    // main engine's voices, which hold them until the main engine's next output sample; its own
    // are out of date. A copy that goes on sharing then copies no voice state per output sample.
    bool voiceModulationInMain {};

    // [audio thread] Takes the voices' modulation state from mainEngine, which must not have
    // rendered since this copy did, and clears voiceModulationInMain.
    void takeVoiceModulation (const SynthEngine& mainEngine) noexcept;

    // [audio thread] Whether this copy, having reused mainEngine's frames in its last output
    // sample, is sure to reuse them in the next, given the outside writes before it.
    bool reusesFramesAgain (const SynthEngine& mainEngine, OutsideWrites writes) const noexcept;

    // The silent path. With no voice sounding, no fade running, nothing left in the decimator
    // and the DC blocker, and the parameters at rest, every output sample is exactly 0 and
    // only the free-running clocks move.

    // [audio thread] Whether renderSample would give exact zeros from here on while no note
    // arrives. Applies a pending voice-mode change first, as renderSample would.
    bool rendersSilence() noexcept;

    // [audio thread] For an engine whose rendersSilence holds: leaves every state where
    // outputSamples calls of renderSample would leave it, without rendering them. mainEngine
    // as for renderSample; a copy skips after its main engine.
    void skipSilence (std::int32_t outputSamples, SynthEngine* mainEngine) noexcept;

    // Output samples in which this engine took its envelopes, LFOs and sequencer from its
    // main engine's frames instead of running them.
    std::uint64_t framesReusedCount {};

    // Cleared, the engine never reuses frames: a reference for the shared path.
    bool frameReuseAllowed { true };

    // Where the parameter smoothing last stood still.
    SmoothingFixedPoint smoothingFixedPoint {};

    // Set while modulatedValues hold the currentValues of that fixed point, so that an output
    // sample whose parameters still stand there need not publish them again.
    bool modulatedValuesHoldCurrent {};

    // Set while modulatedValues hold the currentValues of that fixed point wherever no active
    // route writes: while the parameters stand there, only the routes' destinations move.
    bool modulatedValuesHoldCurrentBesideRoutes {};

    // The bend exponents of the oscillator shapes taken from currentValues.
    OscillatorCache shapeCaches[Voice::kOscillatorCount] {};

    // What the render last derived from currentValues for all voices.
    RenderSettings renderSettings {};

    // Set while a voice's steal fade may still run: taken again from the voices whenever a note
    // may have come, since only a note starts one, and after every output sample in which one
    // ran, since only the render moves one on.
    bool stealFadesMayRun {};

    // Set once no sounding voice's filter mix is fading out, cleared whenever the filter blocks
    // run: only they move the mixes, and a voice starts sounding from a fresh record, whose
    // mixes are at rest.
    bool filterMixesAtRest {};

    // The plain mix of this engine's voices in SIMD lanes. A copy of the engine holds the
    // source's voices in them, which match none of its own, so it refills them before use.
    kest::dsp::PlainMixLanes plainMixLanes {};

    // The stage states of the voices' filter paths while they sound, one lane per path and voice.
    VoiceFilterBank filterBank;

private:
    // The voice's sequencer by one internal sample: its step decision, value and position, the
    // frame's sequencer fields and the displayed step.
    void stepSequencer (Voice& voice, const ModulationClockTick& clocks, const ModulationSettings& settings, ModulationFrame& frame) noexcept;

    void resetVoicesAndHeldNotes() noexcept;
    void clearChannelControllers() noexcept;
    void clearSignalHistories() noexcept;
};

static_assert (std::is_trivially_copyable_v<SynthEngine>, "unison copies are made by plain copies on the audio thread");
static_assert (std::is_trivially_copyable_v<Voice>, "voices are re-initialised by plain copies on the audio thread");

// The row of the per-channel state (wheel, pressure, bend) a voice reads: its MIDI channel,
// held to 1 to 16.
inline int channelIndex (const Voice& voice) noexcept
{
    return std::clamp (voice.channel, 1, SynthEngine::kMidiChannels) - 1;
}
