#include "engine/voice/SynthEngine.h"

#include "engine/dsp/Decimator.h"
#include "engine/dsp/Pitch.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/ParameterSmoothing.h"
#include "engine/modulation/RouteMatrix.h"
#include "engine/voice/VoiceFilterBlock.h"
#include "engine/voice/VoiceMix.h"
#include "engine/dsp/FxMaths.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
constexpr int kAmpEnvelope = 0;
constexpr int kModEnvelope1 = 1;
constexpr int kModEnvelope2 = 2;
constexpr int kFirstExtraOscillator = 2;

// Routes that reach only the voice filters and the effects leave the oscillators and every
// modulation source alone, so unison copies may take their modulation from the main engine.
constexpr int kFirstFrameSafeDestination = param::filter1On;

// An extra oscillator takes part while its smoothed enabled value reaches this.
constexpr float kExtraEnabledThreshold = 1.0e-7f;

// The voice filters smooth per internal sample, a quarter of the per-output-sample step,
// so their time constant stays near 5 ms.
constexpr float kFilterSmoothingShare = 1.0f / SynthEngine::kOversampling;

constexpr int kMaxSeqSteps = SynthEngine::kMaxSeqSteps;

// Where the DC blocker's decaying memory ends at 0: -200 dB of full scale.
constexpr float kDcBlockerFloor = 1.0e-10f;

// A linear fade that started `length` samples ago from `from`: the weight of `from` is the
// share of the fade still to run.
float fadeToLive (float live, float from, std::int32_t& samplesLeft, std::int32_t length) noexcept
{
    const float g = static_cast<float> (samplesLeft) / static_cast<float> (length);
    --samplesLeft;
    return (1.0f - g) * live + g * from;
}

int sequenceLength (const float* values) noexcept
{
    const float steps = values[param::seqSteps];
    return steps >= 1.0f ? static_cast<int> (std::min (steps, static_cast<float> (kMaxSeqSteps))) : 1;
}

bool routesSpareTheVoiceSources (const ActiveRoute* routes, int count) noexcept
{
    return std::all_of (routes, routes + count, [] (const ActiveRoute& r) { return r.parameter >= kFirstFrameSafeDestination; });
}

constexpr int kEnvelopeCount = RenderSettings::kEnvelopeCount;

// The frame of a voice whose sources nothing reads.
constexpr ModulationFrame kUnreadFrame {};

static_assert (SynthEngine::kVoiceCount <= kMaxVoicesPerMix);

// A voice's envelopes, each left as it is once it rests, and the voice once all three rest:
// the settings stand through the output sample, and only a note, between output samples,
// moves a resting envelope on. `resting` records here which came to rest, bit e for envelope
// e, and is cleared when a note or new settings may have come.
// Display positions are read only between output samples, so the voices stepped side by side
// may leave a decay's position to the last internal sample (lastStep false before it). Every
// voice that sounds then steps then: one that falls silent before was released, which took
// all three of its envelopes out of their decays. Inlined into the loops over the voices,
// which keep their registers through it.
constexpr std::uint8_t kEveryEnvelopeRests = (1u << kEnvelopeCount) - 1u;

template <bool lastStep>
[[gnu::always_inline]] inline void stepEnvelopes (Voice& voice, const EnvelopeSettings (&settings)[kEnvelopeCount], std::uint8_t& resting) noexcept
{
    unsigned rests = resting;

    if (rests == kEveryEnvelopeRests)
        return;

    // While none rests, as through a note's attack and its release, each steps without a look.
    if (rests == 0)
    {
        rests = (stepEnvelopeToRest<lastStep> (voice.ampEnvelope, settings[kAmpEnvelope]) ? 1u << kAmpEnvelope : 0u)
              | (stepEnvelopeToRest<lastStep> (voice.modEnvelope1, settings[kModEnvelope1]) ? 1u << kModEnvelope1 : 0u)
              | (stepEnvelopeToRest<lastStep> (voice.modEnvelope2, settings[kModEnvelope2]) ? 1u << kModEnvelope2 : 0u);
    }
    else
    {
        if ((rests & (1u << kAmpEnvelope)) == 0 && stepEnvelopeToRest<lastStep> (voice.ampEnvelope, settings[kAmpEnvelope]))
            rests |= 1u << kAmpEnvelope;

        if ((rests & (1u << kModEnvelope1)) == 0 && stepEnvelopeToRest<lastStep> (voice.modEnvelope1, settings[kModEnvelope1]))
            rests |= 1u << kModEnvelope1;

        if ((rests & (1u << kModEnvelope2)) == 0 && stepEnvelopeToRest<lastStep> (voice.modEnvelope2, settings[kModEnvelope2]))
            rests |= 1u << kModEnvelope2;
    }

    resting = static_cast<std::uint8_t> (rests);
}

// The voice that renders last in an internal sample: its values are the ones left for
// display. A voice falls idle only in its own step, so the last one is known beforehand,
// and no voice starts sounding within an output sample.
int lastSoundingVoice (const Voice (&voices)[SynthEngine::kVoiceCount]) noexcept
{
    for (int v = SynthEngine::kVoiceCount - 1; v >= 0; --v)
        if (! voices[v].isIdle())
            return v;

    return -1;
}

// Bit k set: some route reaches a parameter of oscillator k's shape.
std::uint32_t routedShapeMask (const ActiveRoute* routes, int count) noexcept
{
    std::uint32_t mask = 0;

    for (int r = 0; r < count; ++r)
    {
        const int p = routes[r].parameter;

        for (int k = 0; k < Voice::kOscillatorCount; ++k)
        {
            const auto& row = oscillatorParameters[static_cast<size_t> (k)];

            if (p == row.scan || p == row.bend || p == row.asymmetry || p == row.sync || p == row.fold || p == row.phaseDistortion)
                mask |= 1u << k;
        }
    }

    return mask;
}

// kSharedMixParameters by parameter index, so that each route takes one look.
constexpr auto kReachesSharedMixValue = []
{
    std::array<bool, kNumParameters> shared {};

    for (const int parameter : kSharedMixParameters)
        shared[static_cast<std::size_t> (parameter)] = true;

    return shared;
}();

// Whether a route reaches one of the parameters the mix reads once for all voices.
bool routesReachSharedMixValues (const ActiveRoute* routes, int count) noexcept
{
    return std::any_of (routes, routes + count, [] (const ActiveRoute& route)
                        { return kReachesSharedMixValue[static_cast<std::size_t> (route.parameter)]; });
}

// Whether a route reaches A's or B's tune.
bool routesReachTunes (const ActiveRoute* routes, int count) noexcept
{
    return std::any_of (routes, routes + count, [] (const ActiveRoute& route)
                        { return route.parameter == param::aTune || route.parameter == param::bTune; });
}

// Whether a route reaches a parameter of either filter's paths.
bool routesReachFilterValues (const ActiveRoute* routes, int count) noexcept
{
    return std::any_of (routes, routes + count, [] (const ActiveRoute& route)
                        { return route.parameter >= param::filter1On && route.parameter <= param::filter2Key; });
}

// Each routed voice's LFO rate offsets. A rate no route reaches was copied from currentValues:
// its offset is x - x, +0, and needs no read. Out of line, so that the render loop around it
// keeps its registers.
[[gnu::noinline]] void takeVoiceLfoRateOffsets (Voice* const* sounding, float* const* routedTargets, const float* currentValues,
                                                int count, bool ratesRouted) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        if (ratesRouted)
            takeLfoRateOffsets (routedTargets[k], currentValues, sounding[k]->lfoRateOffsets);
        else
            std::fill (std::begin (sounding[k]->lfoRateOffsets), std::end (sounding[k]->lfoRateOffsets), 0.0f);
    }
}

// The routes of the sounding voices, side by side. The held routes' results stand in
// routedValues until a voice starts or stops sounding or a held source moves (a note, a
// controller, a random draw); the two lists share no destination, so their order does not
// matter. Out of line, so that the render loop around it keeps its registers.
[[gnu::noinline]] void routeSoundingVoices (SynthEngine& engine, SplitRouteLanes route, const ModulationSourceLanes& sources,
                                            float* const* routedTargets, int count) noexcept
{
    route (std::span<const ActiveRoute> (engine.movingRoutes, static_cast<std::size_t> (engine.movingRouteCount)),
           std::span<const ActiveRoute> (engine.heldRoutes, static_cast<std::size_t> (engine.heldRouteCount)),
           engine.heldRouteSources, engine.heldRouteLanes, sources, engine.currentValues, routedTargets, count);
}

// Bit v set: frame v is active. The mask is shifted up from the last frame down rather than
// each bit shifted to its place: GCC 12 with -fsanitize=shift,bounds compiles that form of this
// loop to a mask with every bit set, and the sanitizer build must render what the release build
// renders.
std::uint32_t activeFrameMask (const ModulationFrame (&frames)[SynthEngine::kVoiceCount]) noexcept
{
    std::uint32_t mask = 0;

    for (int v = SynthEngine::kVoiceCount - 1; v >= 0; --v)
        mask = (mask << 1) | (frames[v].active ? 1u : 0u);

    return mask;
}

constexpr std::uint32_t kEveryVoiceMask = (1u << SynthEngine::kVoiceCount) - 1u;

int lastActiveFrame (const ModulationFrame (&frames)[SynthEngine::kVoiceCount]) noexcept
{
    for (int v = SynthEngine::kVoiceCount - 1; v >= 0; --v)
        if (frames[v].active)
            return v;

    return -1;
}

// The published values at the routes' destinations, taken from the values the last voice
// played (or currentValues): a voice's routed values were copied from currentValues, and only
// the routes write them, so everywhere else what was published before stands.
// Four routes to a turn: the copies are independent, and one destination reached twice
// takes the same value either time.
constexpr int kRoutesPublishedTogether = 4;

[[gnu::noinline]] void publishRouteDestinations (const ActiveRoute* routes, int count, const float* source, float* published) noexcept
{
    const auto publish = [source, published] (const ActiveRoute& route)
    {
        const auto p = static_cast<std::size_t> (route.parameter);
        published[p] = source[p];
    };

    int r = 0;

    for (; r + kRoutesPublishedTogether <= count; r += kRoutesPublishedTogether)
    {
        publish (routes[r]);
        publish (routes[r + 1]);
        publish (routes[r + 2]);
        publish (routes[r + 3]);
    }

    for (; r < count; ++r)
        publish (routes[r]);
}

// The linear output gain, recomputed only when the gain in dB moves.
void refreshOutputGain (float gainDb, float& cachedDb, float& cachedGain) noexcept
{
    if (! juce::exactlyEqual (gainDb, cachedDb))
    {
        cachedDb = gainDb;
        cachedGain = kest::dsp::decibelsToGain (gainDb);
    }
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

// After reusing the main engine's frames, a copy takes over the modulation state they stood
// for, so that it can continue on its own when sharing stops. With the voices' part left in
// the main engine, only the clocks and the display are taken.
void takeModulationState (SynthEngine& copy, const SynthEngine& main, bool voicesLeftInMain) noexcept
{
    if (voicesLeftInMain)
        copy.voiceModulationInMain = true;
    else
        copy.takeVoiceModulation (main);

    std::copy (std::begin (main.lfoPhases), std::end (main.lfoPhases), std::begin (copy.lfoPhases));
    copy.seqPhase = main.seqPhase;
    copy.songPosition = main.songPosition;
    std::copy (std::begin (main.lastLfoPhase), std::end (main.lastLfoPhase), std::begin (copy.lastLfoPhase));
    copy.lastSeqPosition = main.lastSeqPosition;
    copy.lastModEnvelope1Position = main.lastModEnvelope1Position;
    copy.lastModEnvelope2Position = main.lastModEnvelope2Position;
    copy.lastAmpEnvelopePosition = main.lastAmpEnvelopePosition;
}

// The clocks of an output sample's internal samples, each written before it is read. Left
// uninitialised: a copy that reuses its main engine's frames takes no clocks at all.
union ClockTicks
{
    ClockTicks() noexcept {}

    ModulationClockTick at[SynthEngine::kOversampling];
};

// What an output sample decides before its voices: the render settings are dropped when the
// parameters or the rate moved, and whether this engine reuses its main engine's modulation
// frames (the answer) or records its own, whose slots are then cleared. Frames carry the LFO
// values of every voice only while a route reads them; otherwise only the displayed voice's.
// A copy whose own routes would read them all reuses only complete frames (its own sources
// stand where the main engine's do, so it renders the same).
bool prepareSettingsAndFrames (SynthEngine& engine, bool parametersMoved, const SynthEngine* mainEngine) noexcept
{
    auto& settings = engine.renderSettings;

    if (const double rate = engine.internalRate(); parametersMoved || ! juce::exactlyEqual (settings.rate, rate))
    {
        settings.rate = rate;
        settings.shapesValid = false;
        settings.sourcesValid = false;
        settings.clocksValid = false;
    }

    const bool routed = engine.activeRouteCount > 0;
    engine.modulationFramesValid = engine.unisonActive && routesSpareTheVoiceSources (engine.activeRoutes, engine.activeRouteCount);
    const bool reuseFrames = engine.frameReuseAllowed && mainEngine != nullptr && engine.modulationFramesValid
                          && mainEngine->modulationFramesValid && (! routed || mainEngine->modulationFramesComplete);
    engine.modulationFramesComplete = routed;

    if (! reuseFrames && engine.modulationFramesValid)
        for (auto& row : engine.modulationFrames)
            for (auto& frame : row)
                frame.active = false;

    return reuseFrames;
}

// The filters of the sounding voices, side by side in the engine's bank, into out. Out of the
// render's loop, which most sounds run with their filters off.
[[gnu::noinline]] void filterSoundingVoices (SynthEngine& engine, Voice* const* sounding, const float* const* voiceParameters, const float* voiceMixes,
                                             int count, double rate, float smoothing, float* out) noexcept
{
    processFilterBank (sounding, voiceMixes, voiceParameters, rate, smoothing, count, out, engine.filterBank, engine.voices);
}

// The frames the voices step in one internal sample, each written before it is read. Left
// uninitialised: a render without routes steps its sources later, and a copy that reuses
// frames steps none.
union SteppedFrames
{
    SteppedFrames() noexcept {}

    ModulationFrame at[SynthEngine::kVoiceCount];
};

// The voices that stepped in the internal sample before, within one output sample.
struct SteppingVoices
{
    Voice* at[SynthEngine::kVoiceCount];      // with routes, in voice order; entries from count on are never read
    int count = 0;
    bool allRest = false;                      // every voice that stepped rests
    bool cameKept = false;                     // taken from kept lists before the first internal sample
};

// The envelopes of the voices that sound, up to topVoice, listed in voices.at in order with
// their amplitudes.
template <bool lastStep>
void stepSoundingEnvelopes (SynthEngine& engine, int topVoice, SteppingVoices& voices, float* amplitudes) noexcept
{
    const auto& settings = engine.renderSettings;

    // Walked by pointers, the voice and its resting bits side by side and the lists' next
    // places, so that the loop keeps them in the registers the envelopes' calls leave alone.
    // Every voice's bits and'ed together are every envelope's only while all of them rest.
    Voice* voice = engine.voices;
    Voice* const end = voice + topVoice + 1;
    std::uint8_t* resting = engine.restingEnvelopes;
    Voice** listed = voices.at;
    float* amplitude = amplitudes;
    unsigned restingOfAll = kEveryEnvelopeRests;

    for (; voice < end; ++voice, ++resting)
    {
        if (voice->isIdle())
            continue;

        stepEnvelopes<lastStep> (*voice, settings.envelopes, *resting);
        restingOfAll &= *resting;
        *amplitude++ = voice->ampEnvelope.output;
        *listed++ = voice;
    }

    voices.count = static_cast<int> (listed - voices.at);
    voices.allRest = restingOfAll == kEveryEnvelopeRests;
}

// The envelopes of the voices that sound in internal sample i, up to topVoice, then all their
// other sources at once, in order; voices.at lists them, and amplitudes takes their amplitude
// envelopes' outputs in that order. While frames are recorded each voice gets one; otherwise
// the stepped sources go straight into their lanes of the routes' sources, and only the voice
// shown, topVoice, gets a frame. A voice falls idle only in its envelope step, which then was
// its last. Out of line, so that the render loop around it keeps its registers, and with few
// arguments, which it mostly hands on.
[[gnu::noinline]] void stepSoundingVoices (SynthEngine& engine, int i, int topVoice, bool recordFrames, const ModulationClockTick& clocks,
                                           SteppingVoices& voices, float* amplitudes, ModulationFrame* frames) noexcept
{
    auto& settings = engine.renderSettings;

    // Voices that came with kept lists came from an output sample that left their LFO rate
    // offsets at +0 without a routed rate.
    const bool keptBefore = voices.cameKept;

    // While every voice of the internal sample before rests, none of them fell idle and none
    // starts: the same voices step, and their envelopes and amplitudes stay as they are.
    if (! voices.allRest)
    {
        if (i == SynthEngine::kOversampling - 1)
            stepSoundingEnvelopes<true> (engine, topVoice, voices, amplitudes);
        else
            stepSoundingEnvelopes<false> (engine, topVoice, voices, amplitudes);
    }

    // Without a routed rate the offsets were set to +0 after the routes of the first internal
    // sample, for every voice that sounded then; none starts sounding later.
    const bool lfoRatesAtRest = (i > 0 || keptBefore) && ! settings.routedLfoRates;

    // A voice's sources that no route reads reach only the display: they are taken for the
    // displayed voice, and for every voice while frames are recorded for copies.
    const std::uint32_t reads = recordFrames ? kEverySource : settings.routeReads;
    const Voice* shown = topVoice >= 0 ? &engine.voices[topVoice] : nullptr;
    engine.stepVoicesModulation (voices.at, voices.count, clocks, settings.modulation, reads, shown, i == SynthEngine::kOversampling - 1, frames,
                                 recordFrames ? nullptr : &engine.routeSourceLanes, lfoRatesAtRest);

    if (recordFrames)
        for (int k = 0; k < voices.count; ++k)
            engine.modulationFrames[i][voices.at[k] - engine.voices] = frames[k];
}

// Each voice's channel bend and velocity by voice, up to topVoice, for voices that fell silent
// after kept lists came, as the render gathers them when it gathers its lists. Out of line,
// so that the render loop around it keeps its registers.
[[gnu::noinline]] void takeBendsAndVelocities (const SynthEngine& engine, int topVoice, float* bends, float* velocities) noexcept
{
    for (int v = 0; v <= topVoice; ++v)
    {
        bends[v] = engine.pitchBend[channelIndex (engine.voices[v])];
        velocities[v] = engine.voices[v].velocity;
    }
}

// A whole kept list into the render's own, which it never overlaps: a copy of a size known
// here, a few moves rather than a call.
template <typename T, std::size_t n>
void takeKeptList (T* to, const T (&kept)[n]) noexcept
{
    std::memcpy (to, kept, sizeof (kept));
}

// The lists of the voices that stepped last in the output sample before, for the render to
// take in place of gathering them: voices at rest then do not step their envelopes, and the
// amplitudes of the others are taken again as they step. Out of line, as is the keeping, so
// that the render loop keeps its registers.
[[gnu::noinline]] void takeKeptVoiceLists (const SynthEngine::RestingVoiceLists& kept, SteppingVoices& stepping, Voice** voices, float** routedTargets,
                                           const float** parameters, float* bends, float* velocities, float* amplitudes) noexcept
{
    takeKeptList (voices, kept.voices);
    takeKeptList (stepping.at, kept.voices);
    takeKeptList (routedTargets, kept.routedTargets);
    takeKeptList (parameters, kept.parameters);
    takeKeptList (bends, kept.bends);
    takeKeptList (velocities, kept.velocities);
    takeKeptList (amplitudes, kept.amplitudes);
    stepping.count = kept.count;
    stepping.allRest = kept.allRest;
    stepping.cameKept = true;
}

// The lists as they stand after an internal sample, in the order the voices stepped.
[[gnu::noinline]] void keepVoiceLists (SynthEngine& engine, const SteppingVoices& stepping, float* const* routedTargets, const float* const* parameters,
                                       const float* bends, const float* velocities, const float* amplitudes) noexcept
{
    SynthEngine::RestingVoiceLists& kept = engine.restingVoiceLists;
    const int count = stepping.count;
    std::copy_n (stepping.at, count, kept.voices);
    std::copy_n (routedTargets, count, kept.routedTargets);
    std::copy_n (parameters, count, kept.parameters);
    std::copy_n (bends, count, kept.bends);
    std::copy_n (velocities, count, kept.velocities);
    std::copy_n (amplitudes, count, kept.amplitudes);
    kept.count = count;
    kept.allRest = stepping.allRest;
    kept.keptBy = &engine;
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

float SynthEngine::renderSample (const kest::Bank* bankA, const kest::Bank* bankB, SynthEngine* mainEngine, OutsideWrites writes,
                                ModulationHandover handover) noexcept
{
    applyVoiceMode();

    const std::int32_t fadeLength = std::max (1, crossfadeSamples());

    // Parameters that stand still at the smoothing's fixed point keep their wiring verdict and
    // their active routes, and skip the smoothing step. Nothing in here writes the values but
    // the smoothing step, which records the fixed point it reaches, so without outside writes
    // the comparison of every value would only confirm that record.
    const bool parametersStill = writes == OutsideWrites::none
                                   ? smoothingFixedPoint.valid
                                   : smoothingAtFixedPoint (currentValues, targetValues, parameterSmoothCoefficient, smoothingFixedPoint);

    if (parametersStill ? smoothingFixedPoint.wiringChanged : routingChanged (currentValues, targetValues))
    {
        fadeFromSample = lastMixSample;
        fadeSamplesLeft = fadeLength;
    }

    if (! parametersStill)
    {
        smoothParameters (currentValues, targetValues, parameterSmoothCoefficient, smoothingFixedPoint);
        updateActiveRoutes();
        std::fill (std::begin (routedValuesReady), std::end (routedValuesReady), false);
    }

    // The LFO tables may have been written from outside: the reads the voices' LFO lanes keep
    // from their last step are taken from the tables again.
    if (writes == OutsideWrites::possible)
        voiceLfoLanes.readsKept = false;

    // A note or a controller may have moved a voice's standing sources, the parameters its macros,
    // and a note its envelopes.
    if (writes == OutsideWrites::possible || ! parametersStill)
    {
        std::fill (std::begin (standingSourceVoices), std::end (standingSourceVoices), nullptr);
        forgetRestingVoices();

        // The filter bank compares its voices' filter parameters again, and on every sample
        // while a route moves them.
        filterBank.valuesMoved = true;
        filterBank.valuesRouted = routesReachFilterValues (activeRoutes, activeRouteCount);
    }

    const bool reuseFrames = prepareSettingsAndFrames (*this, ! parametersStill, mainEngine);

    // Modulation is left in the main engine only while this copy is sure to reuse the frames
    // again. Should that ever fail, the state one sample late still beats the one left behind.
    if (voiceModulationInMain && ! reuseFrames && mainEngine != nullptr)
    {
        jassertfalse;
        takeVoiceModulation (*mainEngine);
    }

    const bool recordFrames = ! reuseFrames && modulationFramesValid;
    const bool routed = activeRouteCount > 0;

    // Tune ratios of C to F for the voices whose tune is not routed this sample. Without outside
    // writes and with the parameters still, the tunes, the switches and the banks stand where
    // the output sample before took them.
    auto& settings = renderSettings;

    if (writes == OutsideWrites::possible || ! parametersStill)
    {
        bool extraStageRuns = false;

        for (int k = 0; k < kExtraOscillators; ++k)
        {
            const auto& row = oscillatorParameters[static_cast<size_t> (kFirstExtraOscillator + k)];
            const float tune = currentValues[row.tune];

            if (! juce::exactlyEqual (tune, cachedExtraTune[k]))
            {
                cachedExtraTune[k] = tune;
                extraTuneRatio[k] = kest::dsp::semitoneRatio (static_cast<double> (tune));
            }

            extraStageRuns = extraStageRuns || (extraBanks[k] != nullptr && currentValues[row.enabled] >= kExtraEnabledThreshold);
        }

        settings.extraStageRuns = extraStageRuns;
    }

    const double rate = internalRate();
    const int seqLength = sequenceLength (currentValues);
    const float filterSmoothing = parameterSmoothCoefficient * kFilterSmoothingShare;

    VoiceMixContext mixContext;
    mixContext.bankA = bankA;
    mixContext.bankB = bankB;
    mixContext.extraBanks = extraBanks;
    mixContext.cachedExtraTune = cachedExtraTune;
    mixContext.extraTuneRatio = extraTuneRatio;
    mixContext.rate = rate;
    mixContext.extraStageRuns = settings.extraStageRuns;
    mixContext.lanes = &plainMixLanes;
    mixContext.standing = parametersStill;

    // The oscillators no route reaches play the same shape in every voice.
    if (! settings.shapesValid)
    {
        for (int k = 0; k < Voice::kOscillatorCount; ++k)
            settings.shapes[k] = oscillatorShape (currentValues, oscillatorParameters[static_cast<size_t> (k)], shapeCaches[k]);

        settings.routedShapes = routedShapeMask (activeRoutes, activeRouteCount);
        settings.routedLfoRates = routesReachLfoRates (std::span<const ActiveRoute> (activeRoutes, static_cast<std::size_t> (activeRouteCount)));
        settings.routedMixValues = routesReachSharedMixValues (activeRoutes, activeRouteCount);
        settings.routedTunes = routesReachTunes (activeRoutes, activeRouteCount);
        settings.routeReads = sourcesReadBy (std::span<const ActiveRoute> (activeRoutes, static_cast<std::size_t> (activeRouteCount)));
        settings.shapesValid = true;
    }

    mixContext.shapes = settings.shapes;
    mixContext.routedShapes = settings.routedShapes;
    mixContext.extraGroupShared.state = ExtraGroupShared::State::open;

    // A voice's routed values were copied from currentValues; those no route reaches hold them.
    mixContext.mixValuesShared = ! settings.routedMixValues;
    mixContext.tunesShared = ! settings.routedTunes;

    // Everything the envelopes and the modulation sources take from currentValues holds for
    // every voice and internal sample of this output sample.
    if (! reuseFrames && ! settings.sourcesValid)
    {
        for (int e = 0; e < kEnvelopeCount; ++e)
            settings.envelopes[e] = envelopeSettings (envelopeParameters[static_cast<size_t> (e)], currentValues, rate);

        forgetRestingVoices();

        settings.modulation = modulationSettings();
        settings.sourcesValid = true;
    }

    const auto& envelopes = settings.envelopes;
    auto& modulation = settings.modulation;

    if (! reuseFrames && ! (settings.clocksValid && modulationClockStepsHold (settings.clocks)))
    {
        settings.clocks = modulationClockSteps();
        settings.clocksValid = true;
    }

    // The lanes of the sounding voices are rewritten for each while a route acts; without one
    // they are not read. The lanes past the last voice are routed and their results dropped.
    static_assert (kVoiceCount <= kSourceLaneCount);
    ModulationSourceLanes& voiceSources = routeSourceLanes;

    // The voice that took lane k in this output sample: its entries are written again only when
    // another voice takes the lane, after a voice before it fell silent. Read only with routes.
    const Voice* standingLaneVoices[kVoiceCount];

    // The routing for the machine's instruction set, which holds through the output sample.
    const SplitRouteLanes routeLanes = routed ? splitRouteLanesForMachine() : nullptr;

    if (routed)
        std::fill (std::begin (standingLaneVoices), std::end (standingLaneVoices), nullptr);

    float* routedTargets[kVoiceCount];
    const float* lastVoiceValues = nullptr;

    // The highest voice still sounding; no voice starts sounding within an output sample, and
    // this one changes only when it falls silent. A copy that reuses frames looks at them all.
    int topSoundingVoice = reuseFrames ? kVoiceCount - 1 : lastSoundingVoice (voices);

    // With routes and without recorded frames, the voices that stepped last in the output
    // sample before sound on in the same order and lanes: their lists are taken as kept, and
    // those that all rested then do not step their envelopes.
    const bool listsKept = routed && ! reuseFrames && ! recordFrames && restingVoiceLists.keptBy == this;

    // A voice keeps its channel, the channels their bends, and its velocity through the four
    // internal samples. Kept lists hold them already, until a voice falls silent.
    float channelBends[kVoiceCount];
    float velocities[kVoiceCount];

    if (! listsKept)
    {
        for (int v = 0; v <= topSoundingVoice; ++v)
        {
            channelBends[v] = pitchBend[channelIndex (voices[v])];
            velocities[v] = voices[v].velocity;
        }
    }

    // A steal fade starts only with a note, between output samples; without one the voices'
    // outputs add up with nothing to fade.
    const auto anyStealFadeRuns = [this]
    { return std::any_of (std::begin (voices), std::end (voices), [] (const Voice& v) { return v.stealFadeSamplesLeft > 0; }); };

    if (writes == OutsideWrites::possible)
        stealFadesMayRun = anyStealFadeRuns();

    const bool stealFadesRun = stealFadesMayRun;

    // Without a route every voice plays currentValues, whose filter switches then hold for all.
    const bool filtersSwitchedOn = ! routed && (currentValues[param::filter1On] > 0.0f || currentValues[param::filter2On] > 0.0f);

    // The displayed voice of the last internal sample that rendered one, and where its frame
    // stands: among the frames the voices stepped into, which stand through the output sample,
    // or the main engine's a copy reads, which stand until its next. Only the last is read,
    // after the internal samples. The frames stepped into are written again only in an internal
    // sample in which voices step, and then the one shown is among them and taken again.
    int displayedVoice = -1;
    const ModulationFrame* shownFrameAt = &kUnreadFrame;
    SteppedFrames stepped;

    // Without a route a voice's sources reach nothing but the display. Their steps then wait
    // until its envelopes have taken the output sample's internal samples, counted here, and
    // run on the clocks each of those samples took; the frame a copy reuses holds the envelopes.
    const bool sourcesStepLater = ! routed && ! reuseFrames;

    const bool readsFramesOnly = reuseFrames && ! routed;
    ClockTicks ticks;
    int modulationSteps[kVoiceCount] {};

    // The values each sounding voice plays. A copy that only reads frames plays currentValues
    // in every voice, set here once for the output sample.
    const float* voiceParameters[kVoiceCount];

    // While every frame a copy reads is active, its voices sound in their own places.
    Voice* everyVoice[kVoiceCount];

    if (readsFramesOnly)
    {
        std::fill (std::begin (voiceParameters), std::end (voiceParameters), currentValues);

        for (int v = 0; v < kVoiceCount; ++v)
            everyVoice[v] = &voices[v];
    }

    const int highestStepping = topSoundingVoice;

    // The LFO lanes' shared part holds through the output sample, as do the contours and tables.
    if (! reuseFrames && ! sourcesStepLater)
        prepareVoiceLfoLanes (modulation, settings.clocks.lfoClockedHz);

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

    if (listsKept)
        takeKeptVoiceLists (restingVoiceLists, steppingVoices, soundingVoices, routedTargets, voiceParameters, voiceBends, voiceVelocities, voiceAmplitudes);

    // The voices' outputs of an internal sample into its mix, which the decimator then takes;
    // the last internal sample leaves each voice's output for a steal.
    const auto mixInternalSample = [&] (const float* filtered, const float* amplitudes, const float* soundingVelocities, Voice* const* sounding, int count, bool last)
    {
        float mix = 0.0f;

        if (stealFadesRun)
        {
            for (int k = 0; k < count; ++k)
            {
                Voice& voice = *sounding[k];
                float out = filtered[k] * amplitudes[k] * soundingVelocities[k];

                if (voice.stealFadeSamplesLeft > 0)
                    out = fadeToLive (out, voice.stealFadeFrom, voice.stealFadeSamplesLeft, fadeLength);

                voice.lastSample = out;
                mix += out;
            }
        }
        else if (last)
        {
            for (int k = 0; k < count; ++k)
            {
                const float out = filtered[k] * amplitudes[k] * soundingVelocities[k];
                sounding[k]->lastSample = out;
                mix += out;
            }
        }
        else
        {
            // A steal reads only the last sample of a voice still sounding after the output
            // sample, which its last internal sample leaves.
            for (int k = 0; k < count; ++k)
                mix += filtered[k] * amplitudes[k] * soundingVelocities[k];
        }

        if (fadeSamplesLeft > 0)
            mix = fadeToLive (mix, fadeFromSample, fadeSamplesLeft, fadeLength);

        lastMixSample = mix;
        decimatorHistory[decimatorIndex] = mix;
        if (++decimatorIndex == kest::dsp::kDecimatorTapCount)
            decimatorIndex = 0;
    };

    // An internal sample whose filter bank stands waits, mixed but for its filters, for the next
    // ones', so that the bank takes them together: up to the output sample's last, each sample
    // whose bank stands joins those held. A bank stands only with every slot sounding, each
    // voice in its own slot, so the held samples share their voices, and a held sample's lists
    // are copied whole, a size known when compiled, rather than by a call that copies a count
    // of entries.
    static_assert (VoiceFilterBank::kSlots == kVoiceCount, "a standing bank holds every voice");
    static_assert (kOversampling <= voice_filter_kernels::kMostSamplesInTurn, "the bank takes an output sample's internal samples in one call");
    constexpr int kMostHeld = kOversampling - 1;

    struct HeldSamples
    {
        int held = 0;
        int count = 0;
        Voice* voices[kVoiceCount];
        float mixes[kMostHeld][kVoiceCount];
        float amplitudes[kMostHeld][kVoiceCount];
        float velocities[kMostHeld][kVoiceCount];
    } heldSamples;

    for (int i = 0; i < kOversampling; ++i)
    {
        const ModulationClockTick& clocks = ticks.at[i];

        if (! reuseFrames)
            ticks.at[i] = advanceModulationClocks (settings.clocks);
        int shownVoice = reuseFrames && ! readsFramesOnly ? lastActiveFrame (mainEngine->modulationFrames[i]) : topSoundingVoice;

        // What the mix needs of the voices that sound in this internal sample, in order;
        // entries from count on are never read. The lists are gathered here, or stand elsewhere.
        Voice* const* sounding = soundingVoices;
        const float* bends = voiceBends;
        const float* soundingVelocities = voiceVelocities;
        int count = 0;

        // A copy that reuses frames without a route only reads them: every voice plays
        // currentValues, and its LFO rate offsets come with the main engine's modulation state,
        // which the copy takes after this output sample.
        if (readsFramesOnly)
        {
            const ModulationFrame (&row)[kVoiceCount] = mainEngine->modulationFrames[i];
            const std::uint32_t active = activeFrameMask (row);

            if (active == kEveryVoiceMask)
            {
                for (int v = 0; v < kVoiceCount; ++v)
                    voiceAmplitudes[v] = row[v].ampEnvelope;

                sounding = everyVoice;
                bends = channelBends;
                soundingVelocities = velocities;
                count = kVoiceCount;
            }
            else
            {
                // Every voice is written at the next place and kept there only when its frame
                // is active: the frames change which voices sound too seldom for a branch per
                // voice to pay, and the places past count are never read.
                for (int v = 0; v < kVoiceCount; ++v)
                {
                    soundingVoices[count] = &voices[v];
                    voiceBends[count] = channelBends[v];
                    voiceVelocities[count] = velocities[v];
                    voiceAmplitudes[count] = row[v].ampEnvelope;
                    count += static_cast<int> ((active >> v) & 1u);
                }
            }

            shownVoice = static_cast<int> (std::bit_width (active)) - 1;

            if (shownVoice >= 0)
                shownFrameAt = &row[shownVoice];
        }
        else
        {
            // A voice that sounds in this internal sample, its frame where one is read (with
            // routes, and in a copy that reuses them) and its amplitude, at the next place.
            const auto addSounding = [&] (int v, const ModulationFrame& frame, float amplitude, bool sourcesStepped)
            {
                Voice& voice = voices[v];

                // Without a route the sources reach nothing; their values are not needed. With
                // routes, every sounding voice is routed below, side by side. The lane's entries
                // stand while it keeps its voice: routedValues are made ready only at the start
                // of an output sample, before any lane takes a voice.
                if (! routed)
                {
                    soundingVoices[count] = &voice;
                    voiceParameters[count] = currentValues;
                    voiceBends[count] = channelBends[v];
                    voiceVelocities[count] = velocities[v];
                }
                else
                {
                    if (! sourcesStepped)
                        fillSteppedSourceLane (voice, frame, voiceSources, count);

                    if (standingLaneVoices[count] != &voice)
                    {
                        if (standingSourceVoices[count] != &voice)
                        {
                            fillStandingSourceLane (voice, voiceSources, count);
                            standingSourceVoices[count] = &voice;
                        }

                        standingLaneVoices[count] = &voice;

                        if (! routedValuesReady[v])
                        {
                            std::copy (std::begin (currentValues), std::end (currentValues), std::begin (routedValues[v]));
                            routedValuesReady[v] = true;
                            heldRouteLanes.count = -1;
                        }

                        routedTargets[count] = routedValues[v];
                        soundingVoices[count] = &voice;
                        voiceParameters[count] = routedValues[v];
                        voiceBends[count] = channelBends[v];
                        voiceVelocities[count] = velocities[v];
                    }
                }

                voiceAmplitudes[count] = amplitude;
                ++count;

                if (v == shownVoice && ! sourcesStepLater)
                    shownFrameAt = &frame;
            };

            if (! reuseFrames && ! sourcesStepLater)
            {
                // The sounding voices step their envelopes, then all their other sources at
                // once: frame k for the k-th of them, or, frames not recorded, lane k of the
                // sources (the voices step in the order they take the lanes) and the shown
                // voice's frame; the others' frames are then left unwritten, and unread.
                const int steppedBefore = steppingVoices.count;
                // The voice shown is the highest that sounds, and the sources' lanes are the
                // engine's own.
                stepSoundingVoices (*this, i, topSoundingVoice, recordFrames, clocks, steppingVoices, voiceAmplitudes, stepped.at);

                if (! recordFrames && steppingVoices.count == steppedBefore)
                {
                    // No voice starts within an output sample, so as many voices as before are
                    // the same ones: each keeps its lane and the lane its entries, and their
                    // stepped sources are in place. Before the first internal sample only kept
                    // lists stand; without them none did, and none is what it stepped again.
                    // The shown voice, the highest still sounding, stepped last.
                    count = steppedBefore;

                    if (count > 0)
                        shownFrameAt = &stepped.at[count - 1];
                }
                else
                {
                    // Kept lists came without the bends and velocities by voice.
                    if (listsKept)
                        takeBendsAndVelocities (*this, topSoundingVoice, channelBends, velocities);

                    // The voices are taken in the order they stepped, one lane each: the k-th of
                    // them takes lane k, where its stepped sources went.
                    for (int k = 0; k < steppingVoices.count; ++k)
                        addSounding (static_cast<int> (steppingVoices.at[k] - voices), stepped.at[k], voiceAmplitudes[k], ! recordFrames);
                }
            }
            else if (reuseFrames)
            {
                // A copy that reuses frames reads the main engine's.
                for (int v = 0; v <= topSoundingVoice; ++v)
                {
                    const ModulationFrame& frame = mainEngine->modulationFrames[i][v];

                    if (frame.active)
                        addSounding (v, frame, frame.ampEnvelope, false);
                }
            }
            else
            {
                // Without routes a voice's frame is not read.

                for (int v = 0; v <= topSoundingVoice; ++v)
                {
                    Voice& voice = voices[v];

                    if (voice.isIdle())
                        continue;

                    stepEnvelopes<true> (voice, envelopes, restingEnvelopes[v]);
                    ++modulationSteps[v];

                    if (recordFrames)
                    {
                        auto& envelopesOnly = modulationFrames[i][v];
                        envelopesOnly = ModulationFrame {};
                        envelopesOnly.active = true;
                        envelopesOnly.ampEnvelope = voice.ampEnvelope.output;
                        envelopesOnly.modEnvelope1 = voice.modEnvelope1.output;
                        envelopesOnly.modEnvelope2 = voice.modEnvelope2.output;
                    }

                    addSounding (v, kUnreadFrame, voice.ampEnvelope.output, false);
                }
            }
        }

        if (routed && count > 0)
        {
            routeSoundingVoices (*this, routeLanes, voiceSources, routedTargets, count);

            // Without a routed rate every offset is +0 through the output sample, and nothing
            // else writes one: set on its first internal sample, they hold for the voices that
            // sound later, none of which starts within it. Kept lists come with them set.
            if (settings.routedLfoRates || (i == 0 && ! listsKept))
                takeVoiceLfoRateOffsets (sounding, routedTargets, currentValues, count, settings.routedLfoRates);
        }

        float voiceMixes[kVoiceCount];
        // A route moves a voice's values from one internal sample to the next.
        mixContext.settled = i > 0 && ! routed;
        mixContext.settledAfter = routed ? 0 : kOversampling - 1 - i;
        renderVoiceMixes (sounding, voiceParameters, bends, count, mixContext, noiseState, voiceMixes);

        // The filters of the voices whose filter block runs, side by side.
        const float* filtered = voiceMixes;
        float filterOutputs[kVoiceCount];
        bool filtersRun = filtersSwitchedOn && count > 0;

        // Without a route the switches were read above; only a mix still fading out is left,
        // and none is while the mixes rest.
        if (! filtersRun && (routed || ! filterMixesAtRest))
        {
            for (int k = 0; k < count && ! filtersRun; ++k)
                filtersRun = routed ? filterBlockRuns (*sounding[k], voiceParameters[k]) : filterMixesFading (*sounding[k]);

            filterMixesAtRest = ! filtersRun;
        }

        // Samples held for the bank to finish with this one or a later one: the bank stood
        // through them, and nothing the samples since did reads or moves what the bank's samples
        // write.
        bool sampleHeld = false;
        const bool bankStands = filtersRun && heldSamples.held > 0 && filterBankStands (sounding, voiceParameters, rate, filterSmoothing, count, filterBank, voices);

        if (heldSamples.held > 0 && ! (bankStands && i + 1 < kOversampling))
        {
            const float* signals[kOversampling];
            float heldOutputs[kMostHeld][kVoiceCount];
            float* outputs[kOversampling];
            const int held = heldSamples.held;

            for (int s = 0; s < held; ++s)
            {
                signals[s] = heldSamples.mixes[s];
                outputs[s] = heldOutputs[s];
            }

            signals[held] = voiceMixes;
            outputs[held] = filterOutputs;
            finishStandingFilterBank (heldSamples.voices, signals, outputs, bankStands ? held + 1 : held, filterSmoothing, filterBank);

            for (int s = 0; s < held; ++s)
                mixInternalSample (heldOutputs[s], heldSamples.amplitudes[s], heldSamples.velocities[s], heldSamples.voices, heldSamples.count, false);

            heldSamples.held = 0;

            if (bankStands)
            {
                filterMixesAtRest = false;
                filtersRun = false;
                filtered = filterOutputs;
            }
        }

        if (filtersRun)
        {
            filterMixesAtRest = false;

            // Where the bank stands, the sample's filters may wait for the next samples', as
            // long as the next belongs to this output sample and no steal fade reads the voices'
            // last samples, so that the bank takes them together.
            if (i + 1 < kOversampling && ! stealFadesRun
                && (bankStands || filterBankStands (sounding, voiceParameters, rate, filterSmoothing, count, filterBank, voices)))
            {
                const int h = heldSamples.held++;
                heldSamples.count = count;
                std::copy_n (sounding, kVoiceCount, heldSamples.voices);
                std::copy_n (voiceMixes, kVoiceCount, heldSamples.mixes[h]);
                std::copy_n (voiceAmplitudes, kVoiceCount, heldSamples.amplitudes[h]);
                std::copy_n (soundingVelocities, kVoiceCount, heldSamples.velocities[h]);
                sampleHeld = true;
            }
            else
            {
                filterSoundingVoices (*this, sounding, voiceParameters, voiceMixes, count, rate, filterSmoothing, filterOutputs);
                filtered = filterOutputs;
            }
        }

        if (! sampleHeld)
            mixInternalSample (filtered, voiceAmplitudes, soundingVelocities, sounding, count, i == kOversampling - 1);

        if (count > 0)
            lastVoiceValues = voiceParameters[count - 1];

        if (shownVoice >= 0)
            displayedVoice = shownVoice;

        if (! reuseFrames && topSoundingVoice >= 0 && voices[topSoundingVoice].isIdle())
            topSoundingVoice = lastSoundingVoice (voices);
    }

    if (stealFadesRun)
        stealFadesMayRun = anyStealFadeRuns();

    // The lists of the voices that stepped last stand until a note, a controller or new
    // parameters may have come, or one of the voices falls silent. In the order they stepped,
    // the k-th took lane k. No voice starts within an output sample, so kept lists that count
    // as many voices as stepped last still hold them; kept while envelopes moved, they are
    // kept again once the voices rest, with the amplitudes they rest on.
    if (routed && ! reuseFrames && ! recordFrames
        && ! (listsKept && steppingVoices.count == restingVoiceLists.count && (restingVoiceLists.allRest || ! steppingVoices.allRest)))
        keepVoiceLists (*this, steppingVoices, routedTargets, voiceParameters, voiceBends, voiceVelocities, voiceAmplitudes);

    // Each voice's sources take the steps its envelopes took. Only the displayed voice's values
    // are read, those of its last step: every other step moves only what later steps read, and
    // the sequencer settles on a voice's last step. No voice stepped into the frames then, and
    // the first keeps the shown one's.
    if (sourcesStepLater)
    {
        for (int v = 0; v <= highestStepping; ++v)
        {
            const int steps = modulationSteps[v];
            Voice& voice = voices[v];

            if (steps == 0)
                continue;

            if (v != displayedVoice)
            {
                advanceVoiceModulation (voice, ticks.at, steps, modulation, true);
                continue;
            }

            advanceVoiceModulation (voice, ticks.at, steps - 1, modulation, false);
            ModulationFrame& shownFrame = stepped.at[0];
            shownFrame = stepVoiceModulation (voice, ticks.at[steps - 1], modulation, kEverySource, true);
            shownFrameAt = &shownFrame;
            std::fill (std::begin (voice.lfoRateOffsets), std::end (voice.lfoRateOffsets), 0.0f);

            if (recordFrames)
                modulationFrames[steps - 1][v] = shownFrame;
        }
    }

    // The display shows the last internal sample that rendered a voice. That voice's envelopes
    // have not moved since: a voice that steps later in the output sample is the one shown.
    if (displayedVoice >= 0)
    {
        const Voice& voice = voices[displayedVoice];
        const ModulationFrame& shownFrame = *shownFrameAt;
        lastLfo1Value = shownFrame.lfo1;
        lastLfo2Value = shownFrame.lfo2;
        lastLfo3Value = shownFrame.lfo3;
        lastModEnvelope1Value = shownFrame.modEnvelope1;
        lastModEnvelope2Value = shownFrame.modEnvelope2;
        lastSeqValue = shownFrame.seqValue;
        lastSeqStep = shownFrame.seqStep;
        lastSeqPosition = (static_cast<float> (shownFrame.seqStep) + shownFrame.seqStepPhase) / static_cast<float> (seqLength);
        lastModEnvelope1Position = voice.modEnvelope1.position;
        lastModEnvelope2Position = voice.modEnvelope2.position;
        lastAmpEnvelopePosition = voice.ampEnvelope.position;
    }

    if (reuseFrames)
    {
        takeModulationState (*this, *mainEngine, handover == ModulationHandover::whenNeeded);
        ++framesReusedCount;
    }

    // The values last published stand while the parameters stand still and no route rewrites
    // them; with routes, every value they do not reach stands.
    const bool publishesCurrentValues = lastVoiceValues == nullptr || activeRouteCount == 0;

    if (parametersStill && modulatedValuesHoldCurrentBesideRoutes)
    {
        if (! (publishesCurrentValues && modulatedValuesHoldCurrent))
            publishRouteDestinations (activeRoutes, activeRouteCount, publishesCurrentValues ? currentValues : lastVoiceValues, modulatedValues);
    }
    else
    {
        publishModulatedValues (lastVoiceValues);
    }

    modulatedValuesHoldCurrent = publishesCurrentValues && smoothingFixedPoint.valid;
    modulatedValuesHoldCurrentBesideRoutes = smoothingFixedPoint.valid;

    const float y = kest::dsp::decimate (decimatorTaps, decimatorHistory, decimatorIndex);

    // A one-pole high-pass near 8 Hz. Once the decimator has emptied, its memory only decays,
    // by a factor of the pole per sample, for seconds; below -200 dB, far under any output
    // format's last bit, it ends at exact 0, so that silence is exact zeros that need no
    // rendering.
    float out = y - dcLastInput + dcBlockerPole * dcLastOutput;

    if (juce::exactlyEqual (y, 0.0f) && juce::exactlyEqual (dcLastInput, 0.0f) && std::abs (out) < kDcBlockerFloor)
        out = 0.0f;

    dcLastInput = y;
    dcLastOutput = out;

    refreshOutputGain (currentValues[param::gain], cachedGainDb, cachedGain);

    return out * cachedGain;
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
    const bool reuseFrames = prepareSettingsAndFrames (*this, false, mainEngine);

    const auto internalSamples = static_cast<std::int64_t> (outputSamples) * kOversampling;

    if (reuseFrames)
    {
        // The main engine has skipped the same stretch; its clocks stand where this copy's would.
        takeModulationState (*this, *mainEngine, false);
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

    refreshOutputGain (currentValues[param::gain], cachedGainDb, cachedGain);
}
