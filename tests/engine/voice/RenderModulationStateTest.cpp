#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/SynthEngine.h"

#include "support/InstructionSets.h"
#include "support/ParameterDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The render steps a voice's sources in full only where something reads their values (a
// route, the displayed voice) and otherwise moves only what later samples read. Whatever it
// skips, every voice and clock must end each output sample where full steps of every voice
// on every internal sample leave them; a reference engine takes those full steps here.
// (A named namespace: the tests build as one unit with the other render tests.)
namespace render_modulation_state
{
constexpr double kSampleRate = 48000.0;
constexpr int kOutputSamples = 6000;
constexpr int kReleasedVoice = 7;   // the displayed voice until it falls silent
constexpr int kReleaseAt = 1000;    // output samples
constexpr int kReleaseAllAt = 2000; // the others then fall silent together, mid output sample
constexpr int kNotes = SynthEngine::kVoiceCount;

// The default values with the three LFOs at rates that never line up.
std::array<float, kNumParameters> valuesWithLfosApart()
{
    auto values = kest::test::defaultParameterValues();
    values[static_cast<size_t> (param::lfoRate)] = 7.0f;
    values[static_cast<size_t> (param::lfo2Rate)] = 3.0f;
    values[static_cast<size_t> (param::lfo3Rate)] = 11.0f;
    return values;
}

// Sets the engine's parameters to `values`, standing where they are, and starts kNotes notes.
void startNotesOn (SynthEngine& engine, const std::array<float, kNumParameters>& values)
{
    std::copy (values.begin(), values.end(), engine.currentValues);
    std::copy (values.begin(), values.end(), engine.targetValues);

    for (int n = 0; n < kNotes; ++n)
        engine.noteOn (48 + 5 * n, 0.8f, 1);
}

template <typename T>
bool sameBits (const T& a, const T& b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

// What the display shows: the values of the last voice stepped.
struct Display
{
    float lfos[3] {};
    float modEnvelopes[2] {};
    float seqValue {};
    float seqPosition {};
    float envelopePositions[3] {};
};

// Each voice's values as its own routes leave them.
using RoutedValues = float[SynthEngine::kVoiceCount][kNumParameters];

// One internal sample of every sounding voice's envelopes and sources, each voice in full. With
// `routed`, each voice is then routed on its own: the LFO rate offsets its routes give reach its
// next internal sample, as they do in the render.
void stepEveryVoiceInFull (SynthEngine& engine, Display& display, RoutedValues* routed = nullptr)
{
    const auto clocks = engine.advanceModulationClocks();

    for (auto& voice : engine.voices)
    {
        if (voice.isIdle())
            continue;

        EnvelopeState* const envelopes[] { &voice.ampEnvelope, &voice.modEnvelope1, &voice.modEnvelope2 };

        for (size_t e = 0; e < envelopeParameters.size(); ++e)
            stepEnvelope (*envelopes[e], envelopeSettings (envelopeParameters[e], engine.currentValues, engine.internalRate()));

        const auto frame = engine.stepVoiceModulation (voice, clocks);

        if (routed != nullptr)
        {
            ModulationSourceValues sources;
            engine.fillSourceValues (voice, frame, sources);
            std::copy_n (engine.applyRoutes (voice, sources), kNumParameters, (*routed)[&voice - engine.voices]);
        }

        const float steps = engine.currentValues[param::seqSteps];
        display = { { frame.lfo1, frame.lfo2, frame.lfo3 },
                    { frame.modEnvelope1, frame.modEnvelope2 },
                    frame.seqValue,
                    (static_cast<float> (frame.seqStep) + frame.seqStepPhase) / steps,
                    { voice.ampEnvelope.position, voice.modEnvelope1.position, voice.modEnvelope2.position } };
    }
}

void expectSameDisplay (const SynthEngine& got, const Display& expected)
{
    const Display shown { { got.lastLfo1Value, got.lastLfo2Value, got.lastLfo3Value },
                          { got.lastModEnvelope1Value, got.lastModEnvelope2Value },
                          got.lastSeqValue,
                          got.lastSeqPosition,
                          { got.lastAmpEnvelopePosition, got.lastModEnvelope1Position, got.lastModEnvelope2Position } };

    EXPECT_TRUE (sameBits (shown.lfos, expected.lfos)) << "displayed LFO values " << shown.lfos[0] << " " << shown.lfos[1] << " "
                                                       << shown.lfos[2] << " / " << expected.lfos[0] << " " << expected.lfos[1] << " " << expected.lfos[2];
    EXPECT_TRUE (sameBits (shown.modEnvelopes, expected.modEnvelopes) && sameBits (shown.envelopePositions, expected.envelopePositions))
        << "displayed envelopes";
    EXPECT_TRUE (sameBits (shown.seqValue, expected.seqValue) && sameBits (shown.seqPosition, expected.seqPosition))
        << "displayed sequencer " << shown.seqValue << " at " << shown.seqPosition << " / " << expected.seqValue << " at " << expected.seqPosition;
}

void expectSameEnvelope (const EnvelopeState& got, const EnvelopeState& expected, const char* name)
{
    EXPECT_TRUE (sameBits (got.level, expected.level) && sameBits (got.output, expected.output)
                 && sameBits (got.position, expected.position) && got.stage == expected.stage
                 && sameBits (got.loopTime, expected.loopTime) && got.looping == expected.looping)
        << name << ": level " << got.level << " / " << expected.level << ", position " << got.position << " / " << expected.position;
}

void expectSameModulationState (const SynthEngine& got, const SynthEngine& expected)
{
    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
    {
        SCOPED_TRACE (::testing::Message() << "voice " << v);
        const Voice& a = got.voices[v];
        const Voice& b = expected.voices[v];

        EXPECT_TRUE (sameBits (a.lfo1Phase, b.lfo1Phase) && sameBits (a.lfo2Phase, b.lfo2Phase) && sameBits (a.lfo3Phase, b.lfo3Phase))
            << "LFO phases " << a.lfo1Phase << " " << a.lfo2Phase << " " << a.lfo3Phase
            << " / " << b.lfo1Phase << " " << b.lfo2Phase << " " << b.lfo3Phase;
        EXPECT_TRUE (a.randomState == b.randomState && sameBits (a.randomHold, b.randomHold) && sameBits (a.randomSmooth, b.randomSmooth))
            << "random " << a.randomHold << " " << a.randomSmooth << " / " << b.randomHold << " " << b.randomSmooth;
        EXPECT_TRUE (sameBits (a.seqPhase, b.seqPhase) && sameBits (a.seqValue, b.seqValue)) << "sequencer position " << a.seqPhase
            << " / " << b.seqPhase << ", value " << a.seqValue << " / " << b.seqValue;
        EXPECT_TRUE (a.seqStarted == b.seqStarted && a.seqLastStepCount == b.seqLastStepCount && a.seqRevisionSeen == b.seqRevisionSeen
                     && a.seqTieStartStep == b.seqTieStartStep && a.seqGateOpen == b.seqGateOpen && a.seqTied == b.seqTied)
            << "sequencer decision at step count " << a.seqLastStepCount << " / " << b.seqLastStepCount;
        EXPECT_TRUE (a.seqIndexCount == b.seqIndexCount && a.seqIndexSteps == b.seqIndexSteps
                     && a.seqIndexDirection == b.seqIndexDirection && a.seqIndex == b.seqIndex)
            << "sequencer step " << a.seqIndex << " / " << b.seqIndex;
        expectSameEnvelope (a.ampEnvelope, b.ampEnvelope, "amplitude envelope");
        expectSameEnvelope (a.modEnvelope1, b.modEnvelope1, "modulation envelope 1");
        expectSameEnvelope (a.modEnvelope2, b.modEnvelope2, "modulation envelope 2");
    }

    EXPECT_TRUE (sameBits (got.lfoPhases, expected.lfoPhases) && sameBits (got.seqPhase, expected.seqPhase)
                 && sameBits (got.songPosition, expected.songPosition))
        << "engine clocks";
    EXPECT_TRUE (sameBits (got.lastLfoPhase, expected.lastLfoPhase) && got.lastSeqStep == expected.lastSeqStep)
        << "displayed LFO phases " << got.lastLfoPhase[0] << " " << got.lastLfoPhase[1] << " " << got.lastLfoPhase[2]
        << " / " << expected.lastLfoPhase[0] << " " << expected.lastLfoPhase[1] << " " << expected.lastLfoPhase[2]
        << ", step " << got.lastSeqStep << " / " << expected.lastSeqStep;
}

// Steps the reference through an output sample's internal samples and compares its state and
// display with the render's.
void expectReferenceAgrees (const SynthEngine& engine, SynthEngine& reference, Display& display, RoutedValues* routed = nullptr)
{
    for (int i = 0; i < SynthEngine::kOversampling; ++i)
        stepEveryVoiceInFull (reference, display, routed);

    expectSameModulationState (engine, reference);
    expectSameDisplay (engine, display);
}

// The same comparison, naming the output sample at the first difference.
bool referenceAgreesAfter (const SynthEngine& engine, SynthEngine& reference, Display& display, int n)
{
    expectReferenceAgrees (engine, reference, display);

    if (! ::testing::Test::HasFailure())
        return true;

    ADD_FAILURE() << "first difference after output sample " << n;
    return false;
}

struct Case
{
    const char* name;
    std::vector<std::pair<int, float>> values;
    bool songPlays;
};

const Case cases[] {
    { "default sound", {}, false },
    { "fast swung sequencer with ties, chances and random order, fast LFO 3",
      { { param::seqClock, 8.0f }, { param::seqSwing, 0.3f }, { param::seqDirection, 3.0f }, { param::seqTie1 + 2, 1.0f },
        { param::seqTie1 + 3, 1.0f }, { param::seqChance1 + 4, 0.5f }, { param::seqChance1 + 9, 0.3f }, { param::seqGate1 + 1, 0.4f },
        { param::lfo3Rate, 20.0f } },
      false },
    { "smoothed sequencer", { { param::seqClock, 8.0f }, { param::seqSmooth, 0.002f } }, false },
    { "sequencer, LFOs and random on the song",
      { { param::seqMode, 1.0f }, { param::seqClock, 8.0f }, { param::lfo1Clock, 9.0f }, { param::lfo1Mode, 2.0f }, { param::lfo2Mode, 1.0f },
        { param::lfo3Clock, 9.0f }, { param::lfo2Phase, 0.5f } },
      true },
    { "one-shot LFOs with start phases, looping envelope",
      { { param::lfo1Mode, 3.0f }, { param::lfo1Phase, 0.3f }, { param::lfoRate, 20.0f }, { param::lfo3Mode, 3.0f }, { param::lfo3Rate, 15.0f },
        { param::env1Loop, 1.0f }, { param::modSustain, 0.4f } },
      false },
    // With routes, the sources no route reads are taken only for the displayed voice.
    { "a route reads LFO 1 alone, beside a fast swung sequencer with ties, chances and random order",
      { { param::src1, 1.0f }, { param::dst1, 0.0f }, { param::depth1, 0.5f }, { param::seqClock, 8.0f }, { param::seqSwing, 0.3f },
        { param::seqDirection, 3.0f }, { param::seqTie1 + 2, 1.0f }, { param::seqChance1 + 4, 0.5f }, { param::seqGate1 + 1, 0.4f },
        { param::lfo3Rate, 20.0f } },
      false },
    { "routes read the sequencer and random hold, one-shot LFO 2",
      { { param::src1, 13.0f }, { param::dst1, 1.0f }, { param::depth1, 0.3f }, { param::src2, 7.0f }, { param::dst2, 2.0f },
        { param::depth2, -0.4f }, { param::seqClock, 8.0f }, { param::lfo2Mode, 3.0f }, { param::lfo2Rate, 12.0f } },
      false },
};

TEST (RenderModulationState, EveryVoiceEndsWhereFullStepsLeaveIt)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = std::make_unique<SynthEngine>();
        const auto bank = makeDefaultBank();
        engine->setSampleRate (kSampleRate);
        engine->tempo = 300.0;
        engine->songPositionValid = c.songPlays;
        engine->transportPlaying = c.songPlays;
        engine->songPosition = 3.3;

        auto values = kest::test::defaultParameterValues();
        values[static_cast<size_t> (param::release)] = 0.01f; // the displayed voice falls silent within the render
        for (const auto& [parameter, value] : c.values)
            values[static_cast<size_t> (parameter)] = value;

        startNotesOn (*engine, values);

        auto reference = std::make_unique<SynthEngine> (*engine);
        Display display;

        for (int n = 0; n < kOutputSamples; ++n)
        {
            if (n == kReleaseAt)
            {
                engine->releaseVoice (engine->voices[kReleasedVoice]);
                reference->releaseVoice (reference->voices[kReleasedVoice]);
            }

            if (n == kReleaseAllAt)
            {
                for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
                {
                    engine->releaseVoice (engine->voices[v]);
                    reference->releaseVoice (reference->voices[v]);
                }
            }

            engine->renderSample (bank.get(), bank.get(), nullptr);

            if (! referenceAgreesAfter (*engine, *reference, display, n))
                return;
        }

        EXPECT_TRUE (std::all_of (std::begin (engine->voices), std::end (engine->voices), [] (const Voice& v) { return v.isIdle(); }))
            << "the displayed voice changed on the way, and every voice fell silent";
    }
}

// Routes that read every LFO, with and without routes to the LFO rates. Without one, every
// voice's LFOs step side by side from the second internal sample on and their values go
// straight to the routes; with one, each voice's LFO moves at the rate its own routes gave it on
// the internal sample before, all four internal samples long. The notes start apart, so that
// the voices' LFOs, and the one displayed, differ, and once every LFO stands just short of its
// cycle's end, where its read lies past the table's last entry. Every voice, its routed values
// and the display must end each output sample where full steps of every voice, each routed on
// its own, leave them.
TEST (RenderModulationState, VoicesReadingEveryLfoEndWhereFullRoutedStepsLeaveThem)
{
    struct Route
    {
        ModulationSource source;
        int parameter;
        float depth;
    };

    struct RoutedCase
    {
        const char* name;
        std::vector<Route> routes;
        bool rateRoutesMoveAway = false; // to another destination, at kMoveAt
    };

    const RoutedCase routedCases[] {
        { "every LFO read, no rate routed",
          { { ModulationSource::lfo1, param::aScan, 0.4f }, { ModulationSource::lfo2, param::bScan, 0.3f }, { ModulationSource::lfo3, param::pm, 0.2f } } },
        { "every LFO read, a moving and a held source routed to LFO rates",
          { { ModulationSource::lfo1, param::aScan, 0.4f }, { ModulationSource::lfo2, param::lfoRate, 0.5f }, { ModulationSource::lfo3, param::pm, 0.2f },
            { ModulationSource::keyTracking, param::lfo3Rate, 0.7f } } },
        { "the routes to the LFO rates move to other destinations",
          { { ModulationSource::lfo1, param::aScan, 0.4f }, { ModulationSource::lfo2, param::lfoRate, 0.5f }, { ModulationSource::lfo3, param::pm, 0.2f },
            { ModulationSource::keyTracking, param::lfo3Rate, 0.7f } },
          true },
    };

    constexpr int kNoteSpacing = 37;  // output samples between note starts
    constexpr int kRoutedSamples = 1500;
    constexpr int kMoveAt = 700;
    constexpr int kCycleEndAt = 400;
    constexpr double kJustShortOfTheEnd = 1.0 - 1.0e-10;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        for (const auto& c : routedCases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << ", " << kest::test::instructionSetName (instructionSet));
            const kest::test::ScopedInstructionSet scoped (instructionSet);
            auto engine = std::make_unique<SynthEngine>();
            const auto bank = makeDefaultBank();
            engine->setSampleRate (kSampleRate);

            auto values = valuesWithLfosApart();

            for (size_t r = 0; r < c.routes.size(); ++r)
            {
                const auto base = static_cast<size_t> (routeSourceParameters[r]);
                values[base] = static_cast<float> (c.routes[r].source);
                values[base + 1] = static_cast<float> (modulationDestinationPosition (c.routes[r].parameter));
                values[base + 2] = c.routes[r].depth;
            }

            std::copy (values.begin(), values.end(), engine->currentValues);
            std::copy (values.begin(), values.end(), engine->targetValues);

            // The reference routes each voice by itself, with the routes the render takes.
            auto reference = std::make_unique<SynthEngine> (*engine);
            reference->updateActiveRoutes();
            Display display;
            RoutedValues routed {};

            for (int n = 0; n < kRoutedSamples; ++n)
            {
                if (n == kCycleEndAt)
                {
                    for (auto* e : { engine.get(), reference.get() })
                        for (auto& voice : e->voices)
                            voice.lfo1Phase = voice.lfo2Phase = voice.lfo3Phase = kJustShortOfTheEnd;
                }

                if (n % kNoteSpacing == 0 && n / kNoteSpacing < kNotes)
                {
                    engine->noteOn (48 + 5 * (n / kNoteSpacing), 0.8f, 1);
                    reference->noteOn (48 + 5 * (n / kNoteSpacing), 0.8f, 1);
                }

                // The offsets the moved routes left reach the first internal sample after.
                if (n == kMoveAt && c.rateRoutesMoveAway)
                {
                    for (size_t r = 0; r < c.routes.size(); ++r)
                    {
                        const int parameter = c.routes[r].parameter;

                        if (parameter == param::lfoRate || parameter == param::lfo2Rate || parameter == param::lfo3Rate)
                        {
                            const int destination = routeSourceParameters[r] + 1;
                            const auto elsewhere = static_cast<float> (modulationDestinationPosition (param::bLevel));
                            engine->targetValues[destination] = elsewhere;
                            reference->targetValues[destination] = reference->currentValues[destination] = elsewhere;
                        }
                    }

                    reference->updateActiveRoutes();
                }

                engine->renderSample (bank.get(), bank.get(), nullptr);
                expectReferenceAgrees (*engine, *reference, display, &routed);

                for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
                {
                    if (engine->voices[v].isIdle())
                        continue;

                    for (const auto& route : c.routes)
                        EXPECT_TRUE (sameBits (engine->routedValues[v][route.parameter], routed[v][route.parameter]))
                            << "voice " << v << ", parameter " << route.parameter << ": " << engine->routedValues[v][route.parameter] << " / "
                            << routed[v][route.parameter];
                }

                if (::testing::Test::HasFailure())
                {
                    ADD_FAILURE() << "first difference after output sample " << n;
                    return;
                }
            }
        }
    }
}

// A route to an LFO rate from a source that reads +0 in some voices and not in others: the
// voices whose rates rest take the lanes, the others step one by one, in every order the two
// alternate in, starting with either, and all end where full routed steps leave them.
TEST (RenderModulationState, VoicesWithAndWithoutRoutedRatesTakeTheirOwnSteps)
{
    constexpr int kSamples = 300;
    constexpr int kWheelChannel = 2;   // the other notes play on channel 1, whose wheel rests at 0
    constexpr float kWheel = 0.5f;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        for (const int firstChannel : { 1, kWheelChannel })
        {
            SCOPED_TRACE (::testing::Message() << "first note on channel " << firstChannel << ", " << kest::test::instructionSetName (instructionSet));
            const kest::test::ScopedInstructionSet scoped (instructionSet);
            auto engine = std::make_unique<SynthEngine>();
            const auto bank = makeDefaultBank();
            engine->setSampleRate (kSampleRate);

            auto values = valuesWithLfosApart();
            const std::pair<ModulationSource, int> routes[] { { ModulationSource::lfo1, param::aScan }, { ModulationSource::lfo2, param::bScan },
                                                              { ModulationSource::lfo3, param::pm }, { ModulationSource::modWheel, param::lfoRate } };

            for (size_t r = 0; r < std::size (routes); ++r)
            {
                const auto base = static_cast<size_t> (routeSourceParameters[r]);
                values[base] = static_cast<float> (routes[r].first);
                values[base + 1] = static_cast<float> (modulationDestinationPosition (routes[r].second));
                values[base + 2] = 0.4f;
            }

            std::copy (values.begin(), values.end(), engine->currentValues);
            std::copy (values.begin(), values.end(), engine->targetValues);
            engine->modWheel[kWheelChannel - 1] = kWheel;

            // Notes on the two channels in turns, with two on one channel together in the middle.
            const int channels[kNotes] { firstChannel, 3 - firstChannel, firstChannel, firstChannel, 3 - firstChannel, firstChannel,
                                         3 - firstChannel, 3 - firstChannel };

            for (int n = 0; n < kNotes; ++n)
                engine->noteOn (48 + 5 * n, 0.8f, channels[n]);

            auto reference = std::make_unique<SynthEngine> (*engine);
            reference->updateActiveRoutes();
            Display display;
            RoutedValues routed {};

            for (int n = 0; n < kSamples; ++n)
            {
                engine->renderSample (bank.get(), bank.get(), nullptr);
                expectReferenceAgrees (*engine, *reference, display, &routed);

                for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
                    for (const auto& route : routes)
                        EXPECT_TRUE (sameBits (engine->routedValues[v][route.second], routed[v][route.second]))
                            << "voice " << v << ", parameter " << route.second;

                if (::testing::Test::HasFailure())
                {
                    ADD_FAILURE() << "first difference after output sample " << n;
                    return;
                }
            }
        }
    }
}

// Within an output sample the render leaves out the steps of envelopes that rest on their
// sustain levels, which stand through it. Sustain levels that glide after the envelopes came to
// rest, and again after a release, must still reach every voice on the next output sample, with
// routes (each voice's sources stepped beside its envelopes) and without.
TEST (RenderModulationState, GlidingSustainLevelsReachEnvelopesAtRest)
{
    struct GlideCase
    {
        const char* name;
        bool routed;
    };

    constexpr GlideCase glideCases[] { { "no route", false }, { "LFO 1 routed", true } };
    constexpr int kGlideAt = 400;    // output samples; every envelope rests by then
    constexpr int kReleaseOneAt = 900; // the glide has settled
    constexpr int kGlideAgainAt = 950;
    constexpr int kGlideSamples = 1400;
    constexpr float kShortSeconds = 0.005f;

    for (const auto& c : glideCases)
    {
        SCOPED_TRACE (c.name);
        auto engine = std::make_unique<SynthEngine>();
        const auto bank = makeDefaultBank();
        engine->setSampleRate (kSampleRate);

        auto values = kest::test::defaultParameterValues();
        for (const int parameter : { param::decay, param::modDecay, param::mod2Decay })
            values[static_cast<size_t> (parameter)] = kShortSeconds;
        values[static_cast<size_t> (param::modSustain)] = 0.3f;
        values[static_cast<size_t> (param::release)] = 0.02f;

        if (c.routed)
        {
            const auto base = static_cast<size_t> (routeSourceParameters[0]);
            values[base] = static_cast<float> (ModulationSource::lfo1);
            values[base + 1] = static_cast<float> (modulationDestinationPosition (param::aScan));
            values[base + 2] = 0.4f;
        }

        startNotesOn (*engine, values);

        auto reference = std::make_unique<SynthEngine> (*engine);
        reference->updateActiveRoutes();
        Display display;

        for (int n = 0; n < kGlideSamples; ++n)
        {
            if (n == kGlideAt || n == kGlideAgainAt)
            {
                const float level = n == kGlideAt ? 0.6f : 0.2f;
                for (const int parameter : { param::sustain, param::modSustain, param::mod2Sustain })
                    engine->targetValues[parameter] = level;
            }

            if (n == kReleaseOneAt)
            {
                engine->releaseVoice (engine->voices[0]);
                reference->releaseVoice (reference->voices[0]);
            }

            engine->renderSample (bank.get(), bank.get(), nullptr);

            // The reference steps with the values the render smoothed for this output sample.
            std::copy (std::begin (engine->currentValues), std::end (engine->currentValues), reference->currentValues);

            if (! referenceAgreesAfter (*engine, *reference, display, n))
                return;
        }

        EXPECT_EQ (engine->voices[1].ampEnvelope.stage, EnvelopeStage::sustain);
        EXPECT_EQ (engine->voices[1].ampEnvelope.level, engine->currentValues[param::sustain]) << "the level follows the glide";
        EXPECT_NE (engine->currentValues[param::sustain], values[static_cast<size_t> (param::sustain)]);
    }
}

// Every voice's LFOs step side by side and put their values straight into the routes' rows.
// A read past the table's last entry, on the output sample's last internal sample, is taken
// again on its own: the routed values the render leaves must be the ones that value gives.
TEST (RenderModulationState, LfoReadsPastTheTableEndReachTheRoutes)
{
    constexpr int kSettleSamples = 8;
    constexpr double kJustShortOfTheEnd = 1.0 - 1.0e-10;
    constexpr int kRoutedParameters[] { param::aScan, param::bScan, param::pm };
    constexpr ModulationSource kLfos[] { ModulationSource::lfo1, ModulationSource::lfo2, ModulationSource::lfo3 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scoped (instructionSet);
        auto engine = std::make_unique<SynthEngine>();
        const auto bank = makeDefaultBank();
        engine->setSampleRate (kSampleRate);

        auto values = valuesWithLfosApart();

        for (size_t r = 0; r < std::size (kLfos); ++r)
        {
            const auto base = static_cast<size_t> (routeSourceParameters[r]);
            values[base] = static_cast<float> (kLfos[r]);
            values[base + 1] = static_cast<float> (modulationDestinationPosition (kRoutedParameters[r]));
            values[base + 2] = 0.4f;
        }

        startNotesOn (*engine, values);

        auto reference = std::make_unique<SynthEngine> (*engine);
        reference->updateActiveRoutes();
        Display display;
        RoutedValues routed {};

        for (int n = 0; n <= kSettleSamples; ++n)
        {
            // Each LFO of every voice reads just short of its cycle's end on the last internal
            // sample, three of its increments on.
            if (n == kSettleSamples)
            {
                const auto settings = reference->modulationSettings();
                const double last = SynthEngine::kOversampling - 1;

                for (auto* e : { engine.get(), reference.get() })
                {
                    for (auto& voice : e->voices)
                    {
                        voice.lfo1Phase = kJustShortOfTheEnd - last * settings.lfos[0].restingIncrement;
                        voice.lfo2Phase = kJustShortOfTheEnd - last * settings.lfos[1].restingIncrement;
                        voice.lfo3Phase = kJustShortOfTheEnd - last * settings.lfos[2].restingIncrement;
                    }
                }
            }

            engine->renderSample (bank.get(), bank.get(), nullptr);

            for (int i = 0; i < SynthEngine::kOversampling; ++i)
                stepEveryVoiceInFull (*reference, display, &routed);
        }

        expectSameModulationState (*engine, *reference);

        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            for (const int parameter : kRoutedParameters)
                EXPECT_TRUE (sameBits (engine->routedValues[v][parameter], routed[v][parameter]))
                    << "voice " << v << ", parameter " << parameter << ": " << engine->routedValues[v][parameter] << " / " << routed[v][parameter];
    }
}

// A plain sequencer (its own phase, no swing, no smoothing) takes only the value at its
// fraction while its step count, step and decision stand. Edits to the sequence, its gates and
// ties, its length and its order between and within steps must still reach every voice as full
// steps take them, with a route that reads the sequencer on every internal sample and with one
// that leaves it to the last.
TEST (RenderModulationState, SequenceEditsReachVoicesWhoseStepsStand)
{
    struct Edit
    {
        int at; // output sample
        int parameter;
        float value;
    };

    struct SequenceCase
    {
        const char* name;
        ModulationSource routed;
    };

    constexpr SequenceCase sequenceCases[] { { "the sequencer routed", ModulationSource::sequencer },
                                             { "LFO 1 routed, the sequencer only shown", ModulationSource::lfo1 } };
    constexpr Edit edits[] { { 150, param::seqGate1 + 1, 0.3f }, { 300, param::seqTie1 + 2, 1.0f }, { 450, param::seqSteps, 5.0f },
                             { 600, param::seqDirection, 2.0f }, { 750, param::seqGate1 + 3, 0.05f }, { 900, param::seqSteps, 1.0f } };
    constexpr int kStepValuesEditedAt = 1050;
    constexpr int kSequenceSamples = 1300;

    for (const auto& c : sequenceCases)
    {
        SCOPED_TRACE (c.name);
        auto engine = std::make_unique<SynthEngine>();
        const auto bank = makeDefaultBank();
        engine->setSampleRate (kSampleRate);
        engine->tempo = 300.0;

        auto values = kest::test::defaultParameterValues();
        values[static_cast<size_t> (param::seqClock)] = 8.0f;
        values[static_cast<size_t> (param::seqGate1)] = 0.5f;
        const auto base = static_cast<size_t> (routeSourceParameters[0]);
        values[base] = static_cast<float> (c.routed);
        values[base + 1] = static_cast<float> (modulationDestinationPosition (param::aScan));
        values[base + 2] = 0.4f;

        startNotesOn (*engine, values);

        auto reference = std::make_unique<SynthEngine> (*engine);
        reference->updateActiveRoutes();
        Display display;

        for (int n = 0; n < kSequenceSamples; ++n)
        {
            for (const auto& edit : edits)
            {
                if (edit.at == n)
                {
                    for (auto* e : { engine.get(), reference.get() })
                        e->currentValues[edit.parameter] = e->targetValues[edit.parameter] = edit.value;
                }
            }

            // A sequence edit moves the revision, as a new sequence does.
            if (n == kStepValuesEditedAt)
            {
                for (auto* e : { engine.get(), reference.get() })
                {
                    e->currentValues[param::seqSteps] = e->targetValues[param::seqSteps] = 16.0f;
                    std::fill (std::begin (e->seqSteps), std::end (e->seqSteps), -0.25f);
                    ++e->seqRevision;
                }
            }

            engine->renderSample (bank.get(), bank.get(), nullptr);

            if (! referenceAgreesAfter (*engine, *reference, display, n))
                return;
        }
    }
}
} // namespace render_modulation_state
