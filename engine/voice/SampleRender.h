#pragma once

#include "engine/Bank.h"
#include "engine/modulation/ModulationClockTick.h"
#include "engine/modulation/RouteMatrix.h"
#include "engine/voice/ModulationFrame.h"
#include "engine/voice/SynthEngine.h"
#include "engine/voice/VoiceMix.h"

#include <cstdint>
#include <type_traits>

// One output sample of an engine, in the stages its render runs: begin, then for each of the
// four internal samples stepVoices, mixVoices and finishInternalSample, then end; render runs
// them in that order for SynthEngine::renderSample. Everything the stages hand on stands in
// the render itself, and nothing in it is shared with another render, so the renders of two
// engines that do not read each other, such as two unison copies, may run their stages
// interleaved. A copy's render reads its main engine's, which must have ended first.
//
// [audio thread] Made on the stack for one output sample; no allocation, nothing to destroy.
// Most of what it holds is written before it is read and is left uninitialised until then.
class SampleRender
{
public:
    static constexpr int kVoiceCount = SynthEngine::kVoiceCount;
    static constexpr int kOversampling = SynthEngine::kOversampling;

    // mainEngine as SynthEngine::renderSample takes it: null for the main engine.
    SampleRender (SynthEngine& rendered, SynthEngine* mainOfCopy) noexcept : engine (rendered), mainEngine (mainOfCopy) {}

    SampleRender (const SampleRender&) = delete;
    SampleRender& operator= (const SampleRender&) = delete;

    // Parameter smoothing, the crossfade that covers a change of the wiring, and everything
    // the output sample decides before its voices. bankA, bankB and writes as renderSample
    // takes them.
    void begin (const kest::Bank* bankA, const kest::Bank* bankB, SynthEngine::OutsideWrites writes) noexcept;

    // Internal sample i: the clocks, the voices' envelopes and sources (or the main engine's
    // frames), the lists of the voices that sound, and their routes.
    void stepVoices (int i) noexcept;

    // Internal sample i: the raw signal of each voice that sounds.
    void mixVoices (int i) noexcept;

    // Internal sample i: the voices' filters, or the sample held for the bank to take with the
    // next one, and the voices' outputs mixed into the decimator's history.
    void finishInternalSample (int i) noexcept;

    // The modulation left for display, the published values, then decimation, DC blocker and
    // output gain: the engine's output sample. handover as renderSample takes it.
    float end (SynthEngine::ModulationHandover handover) noexcept;

    // One output sample of an engine rendered on its own: the stages in their order, inlined in
    // one function, since the calls between them on every internal sample cost a heavy sound
    // about half a point of a core. Arguments as renderSample takes them.
    static float render (SynthEngine& rendered, SynthEngine* mainOfCopy, const kest::Bank* bankA, const kest::Bank* bankB,
                         SynthEngine::OutsideWrites writes, SynthEngine::ModulationHandover handover) noexcept;

    // Records the stages keep, which the helpers in the render's file take too.

    // The clocks of an output sample's internal samples, each written before it is read. Left
    // uninitialised: a copy that reuses its main engine's frames takes no clocks at all.
    union ClockTicks
    {
        ClockTicks() noexcept {}

        ModulationClockTick at[kOversampling];
    };

    // The frames the voices step in one internal sample, each written before it is read. Left
    // uninitialised: a render without routes steps its sources later, and a copy that reuses
    // frames steps none.
    union SteppedFrames
    {
        SteppedFrames() noexcept {}

        ModulationFrame at[kVoiceCount];
    };

    // The voices that stepped in the internal sample before, within one output sample.
    struct SteppingVoices
    {
        Voice* at[kVoiceCount];                    // with routes, in voice order; entries from count on are never read
        int count = 0;
        bool allRest = false;                      // every voice that stepped rests
        bool cameKept = false;                     // taken from kept lists before the first internal sample
    };

    // An internal sample whose filter bank stands, mixed but for its filters, waiting for the
    // next one's.
    struct HeldSample
    {
        bool held = false;
        int count = 0;
        Voice* voices[kVoiceCount];
        float mixes[kVoiceCount];
        float amplitudes[kVoiceCount];
        float velocities[kVoiceCount];
    };

private:
    void takeSharedSettings (const kest::Bank* bankA, const kest::Bank* bankB, SynthEngine::OutsideWrites writes) noexcept;
    void takeVoiceLists (SynthEngine::OutsideWrites writes) noexcept;
    void readFrames (int i) noexcept;
    void gatherSoundingVoices (int i, const ModulationClockTick& clocks) noexcept;
    void addSounding (int v, const ModulationFrame& frame, float amplitude, bool sourcesStepped) noexcept;
    void holdSample() noexcept;
    void mixInternalSample (const float* filtered, const float* amplitudes, const float* mixedVelocities, Voice* const* mixed, int mixedCount,
                            bool last) noexcept;
    void stepSourcesLater() noexcept;
    void showModulation() noexcept;
    void publishValues() noexcept;
    float outputSample() noexcept;
    bool anyStealFadeRuns() const noexcept;

    SynthEngine& engine;
    SynthEngine* const mainEngine;

    // Taken by begin for the whole output sample.
    std::int32_t fadeLength = 0;
    bool parametersStill = false;
    bool reuseFrames = false;
    bool recordFrames = false;
    bool routed = false;
    bool readsFramesOnly = false;
    bool listsKept = false;
    bool stealFadesRun = false;
    bool filtersSwitchedOn = false;

    // Without a route a voice's sources reach nothing but the display. Their steps then wait
    // until its envelopes have taken the output sample's internal samples, counted in
    // modulationSteps, and run on the clocks each of those samples took; the frame a copy reuses
    // holds the envelopes.
    bool sourcesStepLater = false;

    int seqLength = 1;
    double rate = 0.0;
    float filterSmoothing = 0.0f;
    VoiceMixContext mixContext;

    // The routing for the machine's instruction set, which holds through the output sample.
    SplitRouteLanes routeLanes = nullptr;

    // The voice that took lane k in this output sample: its entries are written again only when
    // another voice takes the lane, after a voice before it fell silent. Read only with routes.
    const Voice* standingLaneVoices[kVoiceCount];

    float* routedTargets[kVoiceCount];
    const float* lastVoiceValues = nullptr;

    // The highest voice still sounding; no voice starts sounding within an output sample, and
    // this one changes only when it falls silent. A copy that reuses frames looks at them all.
    int topSoundingVoice = -1;
    int highestStepping = -1;

    // A voice keeps its channel, the channels their bends, and its velocity through the four
    // internal samples. Kept lists hold them already, until a voice falls silent.
    float channelBends[kVoiceCount];
    float velocities[kVoiceCount];

    // The displayed voice of the last internal sample that rendered one, and where its frame
    // stands: among the frames the voices stepped into, which stand through the output sample,
    // or the main engine's a copy reads, which stand until its next. Only the last is read,
    // after the internal samples. The frames stepped into are written again only in an internal
    // sample in which voices step, and then the one shown is among them and taken again.
    int displayedVoice = -1;
    const ModulationFrame* shownFrameAt = nullptr;
    SteppedFrames stepped;

    ClockTicks ticks;
    int modulationSteps[kVoiceCount] {};

    // The values each sounding voice plays. A copy that only reads frames plays currentValues
    // in every voice, set by begin once for the output sample.
    const float* voiceParameters[kVoiceCount];

    // While every frame a copy reads is active, its voices sound in their own places.
    Voice* everyVoice[kVoiceCount];

    // The voices that sound, in order, their bends and velocities, gathered for each internal
    // sample. With routes, a lane that keeps its voice keeps its entries too.
    Voice* soundingVoices[kVoiceCount];
    float voiceBends[kVoiceCount];
    float voiceVelocities[kVoiceCount];

    // The voices that stepped in an internal sample before.
    SteppingVoices steppingVoices;

    // The amplitudes of the voices that sound in an internal sample, in order; they stand while
    // the same voices sound with their envelopes at rest.
    float voiceAmplitudes[kVoiceCount];

    HeldSample heldSample;

    // What the mix and the filters need of the voices that sound in the present internal
    // sample, in order; entries from count on are never read. stepVoices gathers them into the
    // lists above, or points at lists that stand elsewhere. shownVoice is the voice that sample
    // leaves for display.
    Voice* const* sounding = nullptr;
    const float* bends = nullptr;
    const float* soundingVelocities = nullptr;
    int count = 0;
    int shownVoice = -1;
    float voiceMixes[kVoiceCount];
};

static_assert (std::is_trivially_destructible_v<SampleRender>);
