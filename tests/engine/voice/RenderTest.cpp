#include "engine/voice/SynthEngine.h"

#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "engine/voice/ParameterSmoothing.h"

#include "RenderTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kFadeLength = 576; // internal samples in 3 ms at 48 kHz

class RenderTest : public ::testing::Test
{
protected:
    std::vector<float> render (int samples)
    {
        std::vector<float> out;
        out.reserve (static_cast<size_t> (samples));

        for (int n = 0; n < samples; ++n)
            out.push_back (engine->renderSample (bank.get(), bank.get(), nullptr));

        return out;
    }

    // An engine whose routes stand from the first sample: each one's source, destination and
    // depth written to its slot's current value as well as its target, so nothing smooths.
    struct StandingRoute
    {
        ModulationSource source;
        int parameter;
        float depth;
    };

    static std::unique_ptr<SynthEngine> makeRoutedEngine (std::span<const StandingRoute> routes)
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        const auto set = [&e] (int parameter, float value) { e->targetValues[parameter] = e->currentValues[parameter] = value; };

        for (size_t r = 0; r < routes.size(); ++r)
        {
            const int base = routeSourceParameters[r];
            set (base, static_cast<float> (routes[r].source));
            set (base + 1, static_cast<float> (modulationDestinationPosition (routes[r].parameter)));
            set (base + 2, routes[r].depth);
        }

        return e;
    }

    // A MIDI message, or with parameter >= 0 a write of that parameter's target instead.
    struct OutsideEvent
    {
        int sample;
        juce::MidiMessage message;
        int parameter = -1;
        float value {};
    };

    // Plays the events into both engines. `kept` is told of an outside write only in the output
    // samples an event comes in; `told`, the reference, is told of one before every sample and
    // keeps no envelope resting. Their outputs must agree bit for bit; after each output sample
    // `check (n)` compares what else must agree.
    template <typename Check>
    void playAgainstToldEngine (SynthEngine& kept, SynthEngine& told, std::span<const OutsideEvent> events, int samples, Check&& check)
    {
        auto next = events.begin();

        for (int n = 0; n < samples; ++n)
        {
            auto writes = SynthEngine::OutsideWrites::none;

            for (; next != events.end() && next->sample == n; ++next)
            {
                writes = SynthEngine::OutsideWrites::possible;

                for (SynthEngine* e : { &kept, &told })
                {
                    if (next->parameter >= 0)
                        e->targetValues[next->parameter] = next->value;
                    else
                        e->handleMidiMessage (next->message);
                }
            }

            for (auto& resting : told.restingEnvelopes)
                resting = {};

            const float keptOut = kept.renderSample (bank.get(), bank.get(), nullptr, writes);
            const float toldOut = told.renderSample (bank.get(), bank.get(), nullptr, SynthEngine::OutsideWrites::possible);
            ASSERT_EQ (std::bit_cast<std::uint32_t> (keptOut), std::bit_cast<std::uint32_t> (toldOut)) << "output sample " << n;

            check (n);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // What the routes give voice v of the engine from its own sources and the engine's values,
    // taken on a copy of the voice so the render's state stays as it is.
    static std::array<float, kNumParameters> valuesRoutedAlone (SynthEngine& e, int v)
    {
        Voice voice = e.voices[v];
        ModulationSourceValues sources;
        e.fillSourceValues (voice, ModulationFrame {}, sources);
        float values[kNumParameters];
        std::copy (std::begin (e.currentValues), std::end (e.currentValues), std::begin (values));
        const float* own = e.applyRoutes (voice, sources, values);

        std::array<float, kNumParameters> routed;
        std::copy (own, own + kNumParameters, routed.begin());
        return routed;
    }

    std::shared_ptr<kest::Bank> bank = makeDefaultBank();
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
};

TEST_F (RenderTest, SilentEngineGivesExactZero)
{
    for (const float y : render (2000))
        ASSERT_EQ (y, 0.0f);

    EXPECT_EQ (engine->lastMixSample, 0.0f);
}

// The default sound is oscillator A's sine at level 0.8, sustained at 0.8, at -12 dB:
// 0.8 x (100 / 127) x 0.8 x 10^(-12 / 20) = 0.12658 at the played pitch.
TEST_F (RenderTest, DefaultSoundPlaysTheNoteAtItsLevel)
{
    engine->noteOn (60, 100.0f / 127.0f, 1);
    const auto out = render (static_cast<int> (kSampleRate * 1.5));
    const std::vector<float> steady (out.begin() + static_cast<long> (kSampleRate / 2), out.end());

    const double expectedAmplitude = 0.8 * (100.0 / 127.0) * 0.8 * std::pow (10.0, -12.0 / 20.0);
    EXPECT_NEAR (kest::test::peakAbsolute (steady), expectedAmplitude, expectedAmplitude * 0.005);

    // Rising zero crossings, interpolated between samples.
    std::vector<double> crossings;
    for (size_t n = 1; n < steady.size(); ++n)
        if (steady[n - 1] < 0.0f && steady[n] >= 0.0f)
            crossings.push_back (static_cast<double> (n - 1) + steady[n - 1] / (steady[n - 1] - steady[n]));

    ASSERT_GT (crossings.size(), 200u);
    const double frequency = kSampleRate * static_cast<double> (crossings.size() - 1) / (crossings.back() - crossings.front());
    EXPECT_NEAR (frequency, 261.6256, 0.01);
}

// The decimation filter delays by 131 internal samples, 32.75 output samples: an attack
// that starts at output sample 0 shows from about there on.
TEST_F (RenderTest, OnsetFollowsTheDecimatorDelay)
{
    engine->targetValues[param::attack] = 0.001f;
    engine->currentValues[param::attack] = 0.001f;
    engine->noteOn (69, 1.0f, 1);
    const auto out = render (64);

    const double early = kest::test::peakAbsolute (std::span<const float> (out.data(), 24));
    const double late = kest::test::peakAbsolute (std::span<const float> (out.data() + 36, 28));
    EXPECT_LT (early, 1e-3 * late);
    EXPECT_GT (late, 0.01);
}

TEST_F (RenderTest, GainScalesTheOutput)
{
    auto quiet = std::make_unique<SynthEngine>();
    quiet->targetValues[param::gain] = -12.0f;
    quiet->setSampleRate (kSampleRate);
    engine->targetValues[param::gain] = 0.0f;
    engine->setSampleRate (kSampleRate);

    engine->noteOn (57, 0.5f, 1);
    quiet->noteOn (57, 0.5f, 1);

    for (int n = 0; n < 2000; ++n)
    {
        const float loud = engine->renderSample (bank.get(), bank.get(), nullptr);
        const float soft = quiet->renderSample (bank.get(), bank.get(), nullptr);
        ASSERT_NEAR (soft, loud * 0.25118864f, 1e-6f * std::abs (loud) + 1e-12f) << n;
    }
}

// Every continuous parameter glides 5 ms toward its target; routing, modes, switches,
// clocks and steps jump.
TEST_F (RenderTest, SmoothingSparesExactlyTheSteppedWiringAndSwitches)
{
    std::set<int> jump { 16, 46, 47, 48, 75, 77, 78, 79, 80, 81, 89, 90, 92, 93, 175, 282, 285, 288, 289, 295, 296, 302,
                         303, 304, 308, 309, 311, 316, 317, 320, 324 };
    for (const int source : { 31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72 })
        jump.insert ({ source, source + 1 });
    for (int i = 133; i <= 146; ++i)
        jump.insert (i);
    for (int i = 151; i <= 162; ++i)
        jump.insert (i);
    for (int i = 177; i <= 272; ++i)
        jump.insert (i);
    for (int i = 331; i <= 342; ++i)
        jump.insert (i);

    const float c = engine->parameterSmoothCoefficient;
    EXPECT_NEAR (c, 1.0 - std::exp (-1.0 / 240.0), 1e-9);

    float before[kNumParameters];
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& row = parameterTable[static_cast<size_t> (i)];
        before[i] = engine->currentValues[i];
        engine->targetValues[i] = juce::exactlyEqual (before[i], row.maxValue) ? row.minValue : row.maxValue;
    }

    // The new voice mode would cut voices; nothing sounds, so nothing else moves.
    render (1);

    for (int i = 0; i < kNumParameters; ++i)
    {
        SCOPED_TRACE (parameterTable[static_cast<size_t> (i)].id);
        const float target = engine->targetValues[i];

        if (jump.contains (i))
            EXPECT_EQ (engine->currentValues[i], target);
        else
            EXPECT_FLOAT_EQ (engine->currentValues[i], before[i] + (target - before[i]) * c);
    }
}

// A change in the wiring of the modulation starts the 3 ms engine crossfade from the last
// mixed sample; depths, mutes and Filter FX destinations glide or act without one.
TEST_F (RenderTest, WiringChangesStartTheEngineCrossfade)
{
    struct Case
    {
        int parameter;
        float value;
        bool crossfades;
    };

    constexpr Case cases[] {
        { param::route, 1.0f, true },     { param::src1, 5.0f, true },       { param::dst12, 3.0f, true },
        { param::extDst4, 2.0f, true },   { param::depthDst7, 1.0f, true },  { param::aModSource, 2.0f, true },
        { param::bModSource, 4.0f, true }, { param::depth1, 0.5f, false },   { param::mute3, 1.0f, false },
        { param::fxDst1, 2.0f, false },   { param::aScan, 0.5f, false },     { param::route, 0.4f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameterTable[static_cast<size_t> (c.parameter)].id);
        engine = std::make_unique<SynthEngine>();
        engine->noteOn (60, 1.0f, 1);
        render (200);

        const float lastMix = engine->lastMixSample;
        ASSERT_NE (lastMix, 0.0f);
        engine->targetValues[c.parameter] = c.value;
        render (1);

        EXPECT_EQ (engine->fadeSamplesLeft, c.crossfades ? kFadeLength - SynthEngine::kOversampling : 0);
        if (c.crossfades)
        {
            EXPECT_EQ (engine->fadeFromSample, lastMix);
        }
    }

    // A NaN counts as a change.
    engine = std::make_unique<SynthEngine>();
    engine->currentValues[param::src5] = std::numeric_limits<float>::quiet_NaN();
    render (1);
    EXPECT_EQ (engine->fadeSamplesLeft, kFadeLength - SynthEngine::kOversampling);
    EXPECT_FALSE (routingChanged (engine->currentValues, engine->targetValues));
}

// The engine crossfade and the steal fade both move linearly from a frozen value over 576
// internal samples: the frozen value's weight is the share of the fade still to run.
TEST_F (RenderTest, FadesMoveLinearlyFromTheFrozenSample)
{
    engine->lastMixSample = 1.0f;
    engine->startCrossfade();
    render (1);

    for (int i = 0; i < SynthEngine::kOversampling; ++i)
        EXPECT_EQ (engine->decimatorHistory[i], static_cast<float> (kFadeLength - i) / kFadeLength) << i;

    render (kFadeLength / SynthEngine::kOversampling);
    EXPECT_EQ (engine->fadeSamplesLeft, 0);
    EXPECT_EQ (engine->lastMixSample, 0.0f);

    // A voice stolen from 0.5 that starts almost silent (a 2 s attack from 0).
    engine = std::make_unique<SynthEngine>();
    engine->targetValues[param::attack] = 2.0f;
    engine->currentValues[param::attack] = 2.0f;
    engine->noteOn (60, 1.0f, 1);
    engine->voices[0].stealFadeFrom = 0.5f;
    engine->voices[0].stealFadeSamplesLeft = kFadeLength;

    for (int n = 1; n <= 10; ++n)
    {
        render (1);
        const float g = static_cast<float> (kFadeLength - SynthEngine::kOversampling * n + 1) / kFadeLength;
        EXPECT_NEAR (engine->voices[0].lastSample, 0.5f * g, 1e-5f) << n;
    }
}

// A constant internal signal of 1 (oscillator A held at the top of its sine by a pitch far
// below hearing) passes the decimator as 1, and the DC blocker then lets it decay by the
// pole exp(-2 pi 8 / 48000) per output sample.
TEST_F (RenderTest, DcBlockerRemovesAConstantAtEightHertz)
{
    engine->targetValues[param::gain] = 0.0f;
    engine->targetValues[param::sustain] = 1.0f;
    engine->setSampleRate (kSampleRate);

    Voice& voice = engine->voices[0];
    voice.ampEnvelope.stage = EnvelopeStage::sustain;
    voice.ampEnvelope.level = 1.0f;
    voice.velocity = 1.0f;
    voice.note = 0;
    voice.pitch = -3000.0;
    voice.phaseA = 0.25;
    engine->targetValues[param::aLevel] = 1.0f;
    engine->currentValues[param::aLevel] = 1.0f;

    const auto out = render (400);
    EXPECT_NEAR (engine->lastMixSample, 1.0f, 1e-5f);

    const double pole = std::exp (-2.0 * std::numbers::pi * 8.0 / kSampleRate);
    EXPECT_FLOAT_EQ (engine->dcBlockerPole, static_cast<float> (pole));

    // Once the 263-sample history holds only the constant, each output is the last times R.
    for (size_t n = 100; n < out.size(); ++n)
        ASSERT_NEAR (out[n], out[n - 1] * pole, 1e-6) << n;

    EXPECT_GT (out[99], 0.85f);
}

// Every active voice overwrites the display values, so after a sample they hold those of
// the highest-numbered active voice.
TEST_F (RenderTest, DisplayValuesComeFromTheLastVoiceRendered)
{
    engine->targetValues[param::modSustain] = 0.5f;
    engine->currentValues[param::modSustain] = 0.5f;
    engine->noteOn (60, 1.0f, 1);
    render (300);
    engine->noteOn (64, 1.0f, 1);
    render (30);

    const Voice& last = engine->voices[1];
    ASSERT_FALSE (last.isIdle());
    ASSERT_NE (engine->voices[0].ampEnvelope.position, last.ampEnvelope.position);
    EXPECT_EQ (engine->lastAmpEnvelopePosition, last.ampEnvelope.position);
    EXPECT_EQ (engine->lastModEnvelope1Position, last.modEnvelope1.position);
    EXPECT_EQ (engine->lastModEnvelope1Value, last.modEnvelope1.output);
    EXPECT_EQ (engine->lastSeqValue, last.seqValue);

    // The sequencer's place within its "seqSteps" steps (16 by default), 0..1.
    const float steps = engine->currentValues[param::seqSteps];
    EXPECT_GE (engine->lastSeqPosition, static_cast<float> (engine->lastSeqStep) / steps);
    EXPECT_LT (engine->lastSeqPosition, static_cast<float> (engine->lastSeqStep + 1) / steps);
}

// A voice that falls silent inside an output sample hands its lane of the routes' sources to
// the voices after it. Each must go on reading its own note and velocity there: after every
// output sample, a sounding voice's routed values are those its own sources give. Releases
// one internal sample apart let the voice fall silent at each place in an output sample.
TEST_F (RenderTest, RoutesFollowTheirVoiceWhenAnEarlierVoiceFallsSilent)
{
    struct Route
    {
        ModulationSource source;
        int parameter;
    };

    constexpr Route routes[] { { ModulationSource::keyTracking, param::aScan }, { ModulationSource::velocity, param::bScan } };
    const double internalSample = 1.0 / (kSampleRate * SynthEngine::kOversampling);

    for (int shift = 0; shift < SynthEngine::kOversampling; ++shift)
    {
        engine = std::make_unique<SynthEngine>();
        engine->setSampleRate (kSampleRate);
        const auto set = [this] (int parameter, float value) { engine->targetValues[parameter] = engine->currentValues[parameter] = value; };

        for (size_t r = 0; r < std::size (routes); ++r)
        {
            const int base = routeSourceParameters[r];
            set (base, static_cast<float> (routes[r].source));
            set (base + 1, static_cast<float> (modulationDestinationPosition (routes[r].parameter)));
            set (base + 2, 0.5f);
        }

        set (param::release, static_cast<float> (0.005 + shift * internalSample));
        engine->noteOn (48, 0.2f, 1);
        engine->noteOn (60, 0.5f, 1);
        engine->noteOn (72, 0.9f, 1);
        render (100);
        engine->releaseVoice (engine->voices[0]);

        for (int n = 0; n < 1000 && ! engine->voices[0].isIdle(); ++n)
        {
            engine->renderSample (bank.get(), bank.get(), nullptr);

            for (int v = 1; v < 3; ++v)
            {
                const auto routedAlone = valuesRoutedAlone (*engine, v);
                const float* own = routedAlone.data();

                for (const auto& route : routes)
                    ASSERT_EQ (engine->routedValues[v][route.parameter], own[route.parameter])
                        << "voice " << v << ", release " << shift << ", output sample " << n;
            }
        }

        ASSERT_TRUE (engine->voices[0].isIdle()) << "release " << shift;
    }
}

// A voice's lane keeps its standing sources (its note and velocity, its channel's wheel and
// pressure, the macros) from one output sample to the next while nothing outside the render
// wrote the engine. Notes, controllers and a macro edit, each told as an outside write, reach
// the routes at once: after every output sample each sounding voice's routed values are those
// its own sources give, and the render is, bit for bit, that of an engine told of a write
// before every sample.
TEST_F (RenderTest, StandingSourcesReachTheRoutesAfterEveryOutsideWrite)
{
    struct Route
    {
        ModulationSource source;
        int parameter;
    };

    constexpr Route routes[] { { ModulationSource::velocity, param::aScan }, { ModulationSource::keyTracking, param::bScan },
                               { ModulationSource::modWheel, param::aBend },  { ModulationSource::pressure, param::bBend },
                               { ModulationSource::macro1, param::aPD },      { ModulationSource::macro2, param::bPD } };

    // A macro edit is a write of its target.
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.2f) },
                                  { 0, juce::MidiMessage::noteOn (1, 60, 0.5f) },
                                  { 0, juce::MidiMessage::noteOn (2, 72, 0.9f) },
                                  { 300, juce::MidiMessage::controllerEvent (1, 1, 100) },
                                  { 600, juce::MidiMessage::channelPressureChange (2, 90) },
                                  { 900, {}, param::macro1, 0.7f },
                                  { 1500, juce::MidiMessage::noteOff (1, 48) },
                                  { 2500, juce::MidiMessage::noteOn (1, 50, 0.35f) },
                                  { 3000, juce::MidiMessage::controllerEvent (2, 1, 30) } };
    constexpr int kSamples = 3500;

    const auto makeEngine = [&routes]
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        const auto set = [&e] (int parameter, float value) { e->targetValues[parameter] = e->currentValues[parameter] = value; };

        for (size_t r = 0; r < std::size (routes); ++r)
        {
            const int base = routeSourceParameters[r];
            set (base, static_cast<float> (routes[r].source));
            set (base + 1, static_cast<float> (modulationDestinationPosition (routes[r].parameter)));
            set (base + 2, 0.5f);
        }

        set (param::macro2, 0.3f);
        set (param::release, 0.005f);
        return e;
    };

    auto kept = makeEngine();
    auto told = makeEngine();

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        {
            if (kept->voices[v].isIdle())
                continue;

            const auto routedAlone = valuesRoutedAlone (*kept, v);
            const float* own = routedAlone.data();

            for (const auto& route : routes)
                ASSERT_EQ (kept->routedValues[v][route.parameter], own[route.parameter]) << "voice " << v << ", output sample " << n;
        }
    });

    EXPECT_EQ (kept->voices[0].note, 50) << "the last note took the voice whose release ended";
}

// The voices' LFO lanes keep the table entries they read from one output sample to the next
// while nothing outside the render wrote the engine. LFO tables written between two output
// samples, told as an outside write, are read at once: eight voices with all three LFOs
// routed render, bit for bit, as an engine whose lanes are made to read their tables again
// before every sample.
TEST_F (RenderTest, LfoTablesWrittenFromOutsideAreReadAtOnce)
{
    constexpr StandingRoute routes[] { { ModulationSource::lfo1, param::aLevel, 0.5f },
                                       { ModulationSource::lfo2, param::aTune, 0.3f },
                                       { ModulationSource::lfo3, param::aBend, 0.4f } };
    constexpr int kTablesWritten = 300;
    constexpr int kSamples = 600;

    auto kept = makeRoutedEngine (routes);
    auto told = makeRoutedEngine (routes);

    for (SynthEngine* e : { kept.get(), told.get() })
        for (int n = 0; n < SynthEngine::kVoiceCount; ++n)
            e->noteOn (48 + 5 * n, 0.8f, 1);

    for (int n = 0; n < kSamples; ++n)
    {
        auto writes = n == 0 ? SynthEngine::OutsideWrites::possible : SynthEngine::OutsideWrites::none;

        if (n == kTablesWritten)
        {
            writes = SynthEngine::OutsideWrites::possible;

            for (SynthEngine* e : { kept.get(), told.get() })
                for (auto& table : e->lfoTables)
                    for (float& entry : table)
                        entry = 0.25f - 0.5f * entry;
        }

        const float keptOut = kept->renderSample (bank.get(), bank.get(), nullptr, writes);
        told->voiceLfoLanes.readsKept = false;
        const float toldOut = told->renderSample (bank.get(), bank.get(), nullptr, writes);
        ASSERT_EQ (std::bit_cast<std::uint32_t> (keptOut), std::bit_cast<std::uint32_t> (toldOut)) << "output sample " << n;
    }
}

// A voice whose envelopes rest on their sustain levels is not stepped again while nothing
// outside the render wrote the engine. A glide of a sustain level, a release and a new note,
// each told as an outside write, move the envelopes on as in an engine that steps every
// envelope again in each output sample: the same output, bit for bit, and the same envelopes.
TEST_F (RenderTest, RestingEnvelopesMoveOnWithEveryOutsideWrite)
{
    // The notes rest from 0.4 s on, when the first modulation envelope reaches its sustain.
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                  { 0, juce::MidiMessage::noteOn (1, 64, 0.6f) },
                                  { 24000, {}, param::sustain, 0.5f },
                                  { 30000, {}, param::modSustain, 0.3f },
                                  { 36000, juce::MidiMessage::noteOff (1, 60) },
                                  { 40000, juce::MidiMessage::noteOn (1, 67, 0.7f) } };
    constexpr int kSamples = 48000;

    const auto makeEngine = []
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        return e;
    };

    auto kept = makeEngine();
    auto told = makeEngine();

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        {
            const Voice& a = kept->voices[v];
            const Voice& b = told->voices[v];

            for (const auto member : { &Voice::ampEnvelope, &Voice::modEnvelope1, &Voice::modEnvelope2 })
            {
                ASSERT_EQ ((a.*member).stage, (b.*member).stage) << "voice " << v << ", output sample " << n;
                ASSERT_EQ (std::bit_cast<std::uint32_t> ((a.*member).level), std::bit_cast<std::uint32_t> ((b.*member).level)) << "voice " << v << ", output sample " << n;
                ASSERT_EQ (std::bit_cast<std::uint32_t> ((a.*member).output), std::bit_cast<std::uint32_t> ((b.*member).output)) << "voice " << v << ", output sample " << n;
                ASSERT_EQ (std::bit_cast<std::uint32_t> ((a.*member).position), std::bit_cast<std::uint32_t> ((b.*member).position)) << "voice " << v << ", output sample " << n;
            }
        }
    });

    EXPECT_NE (kept->voices[0].ampEnvelope.stage, EnvelopeStage::sustain) << "the released voice left its sustain";
    EXPECT_NEAR (kept->voices[1].ampEnvelope.level, 0.5f, 1.0e-3f) << "the held voice followed the sustain level";
}

// An envelope that rests is not stepped again while the voice's other envelopes move (the
// default second modulation envelope rests from 0.155 s, the amplitude's from 0.255 s, the
// first modulation envelope's from 0.405 s). A glide of the resting envelope's sustain level,
// a release and a new note that come while only some rest must move them on as in an engine
// that steps every envelope in each output sample, with routes and without.
TEST_F (RenderTest, EnvelopesRestingBesideMovingOnesMoveOnWithEveryOutsideWrite)
{
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                  { 0, juce::MidiMessage::noteOn (1, 64, 0.6f) },
                                  { 9000, {}, param::mod2Sustain, 0.4f },
                                  { 10000, juce::MidiMessage::noteOff (1, 60) },
                                  { 14000, juce::MidiMessage::noteOn (1, 67, 0.7f) },
                                  { 15000, {}, param::sustain, 0.5f } };
    constexpr int kSamples = 24000;
    constexpr int kSomeRest = 8999;

    const StandingRoute routes[] { { ModulationSource::modEnvelope2, param::aScan, 0.6f }, { ModulationSource::modEnvelope1, param::aPD, 0.5f } };

    for (const bool routed : { false, true })
    {
        SCOPED_TRACE (routed ? "routed" : "unrouted");
        auto kept = makeRoutedEngine (routed ? std::span<const StandingRoute> (routes) : std::span<const StandingRoute> {});
        auto told = makeRoutedEngine (routed ? std::span<const StandingRoute> (routes) : std::span<const StandingRoute> {});

        playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
        {
            if (n == kSomeRest)
            {
                ASSERT_EQ (kept->voices[0].modEnvelope2.stage, EnvelopeStage::sustain);
                ASSERT_EQ (kept->voices[0].ampEnvelope.stage, EnvelopeStage::decay) << "only some of the envelopes rest";
            }

            for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            {
                for (const auto member : { &Voice::ampEnvelope, &Voice::modEnvelope1, &Voice::modEnvelope2 })
                {
                    const EnvelopeState& a = kept->voices[v].*member;
                    const EnvelopeState& b = told->voices[v].*member;
                    ASSERT_EQ (a.stage, b.stage) << "voice " << v << ", output sample " << n;
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (a.level), std::bit_cast<std::uint32_t> (b.level)) << "voice " << v << ", output sample " << n;
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (a.output), std::bit_cast<std::uint32_t> (b.output)) << "voice " << v << ", output sample " << n;
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (a.position), std::bit_cast<std::uint32_t> (b.position)) << "voice " << v << ", output sample " << n;
                }
            }
        });

        EXPECT_NEAR (kept->voices[1].modEnvelope2.level, 0.4f, 1.0e-3f) << "the resting envelope followed its sustain level";
    }
}

// Routed voices that all rest keep what the render gathered of them (their order, routes'
// rows, bends, velocities and amplitudes) from one output sample to the next. A pitch wheel,
// a new note, a release and a route's new depth, each told as an outside write, reach the
// render at once, bit for bit as in an engine told of a write before every sample; and an
// engine copied from a resting one renders its own voices, not those its lists came from.
TEST_F (RenderTest, RestingRoutedVoicesFollowEveryOutsideWrite)
{
    // The notes rest from 0.4 s on, when the first modulation envelope reaches its sustain.
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) },
                                  { 0, juce::MidiMessage::noteOn (2, 55, 0.6f) },
                                  { 22000, juce::MidiMessage::pitchWheel (2, 12000) },
                                  { 24000, juce::MidiMessage::noteOn (1, 60, 0.7f) },
                                  { 28000, juce::MidiMessage::noteOff (1, 48) },
                                  { 40000, {}, routeSourceParameters[0] + 2, -0.4f } };
    constexpr int kSamples = 48000;
    constexpr int kRestingSample = 21999;

    const StandingRoute routes[] { { ModulationSource::lfo1, param::aScan, 0.6f }, { ModulationSource::velocity, param::aPD, 0.5f } };
    auto kept = makeRoutedEngine (routes);
    auto told = makeRoutedEngine (routes);

    // The reference gathers its lists afresh in every output sample.
    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        told->restingVoiceLists.keptBy = nullptr;

        if (n == kRestingSample)
        {
            ASSERT_EQ (kept->restingVoiceLists.keptBy, kept.get()) << "the voices rest with their lists kept";
        }
    });

    ASSERT_EQ (kept->restingVoiceLists.keptBy, kept.get());

    // The copy and the engine it came from start alike and render alike, each its own voices.
    auto copy = std::make_unique<SynthEngine> (*kept);

    for (int n = 0; n < 2000; ++n)
    {
        const float original = kept->renderSample (bank.get(), bank.get(), nullptr, SynthEngine::OutsideWrites::none);
        const float copied = copy->renderSample (bank.get(), bank.get(), nullptr, SynthEngine::OutsideWrites::none);
        ASSERT_EQ (std::bit_cast<std::uint32_t> (copied), std::bit_cast<std::uint32_t> (original)) << "output sample " << n;
    }
}

// Routed voices whose envelopes move keep their lists while the same voices step, and take
// their amplitudes again each step. A voice that falls silent inside an output sample, ahead
// of others in their lanes, leaves lists that stand in their place, with the bends and
// velocities of the voices after it; once all rest, the lists are kept with the amplitudes
// they rest on. All of it bit for bit as an engine that gathers its lists in every sample.
TEST_F (RenderTest, RoutedVoicesWithMovingEnvelopesKeepTheirListsUntilOneFallsSilent)
{
    // The first note falls silent 10 ms after its release, while the others still decay.
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.9f) },
                                  { 0, juce::MidiMessage::noteOn (2, 55, 0.6f) },
                                  { 0, juce::MidiMessage::noteOn (3, 62, 0.4f) },
                                  { 0, juce::MidiMessage::pitchWheel (3, 12000) },
                                  { 1000, juce::MidiMessage::noteOff (1, 48) } };
    constexpr int kSamples = 24000;
    constexpr int kMovingSample = 1200;
    constexpr int kSilentSample = 2000;
    constexpr float kShortRelease = 0.01f;

    const StandingRoute routes[] { { ModulationSource::lfo1, param::aScan, 0.6f }, { ModulationSource::modEnvelope1, param::aPD, 0.5f },
                                   { ModulationSource::velocity, param::bScan, 0.4f } };
    auto kept = makeRoutedEngine (routes);
    auto told = makeRoutedEngine (routes);

    for (SynthEngine* e : { kept.get(), told.get() })
        e->targetValues[param::release] = e->currentValues[param::release] = kShortRelease;

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        told->restingVoiceLists.keptBy = nullptr;

        if (n == kMovingSample)
        {
            ASSERT_EQ (kept->restingVoiceLists.keptBy, kept.get()) << "the moving voices keep their lists";
            ASSERT_EQ (kept->voices[1].modEnvelope1.stage, EnvelopeStage::decay);
        }

        if (n == kSilentSample)
        {
            ASSERT_TRUE (kept->voices[0].isIdle()) << "the released voice fell silent";
            ASSERT_EQ (kept->restingVoiceLists.keptBy, kept.get());
            ASSERT_EQ (kept->restingVoiceLists.count, 2);
        }
    });

    ASSERT_EQ (kept->voices[1].ampEnvelope.stage, EnvelopeStage::sustain);
    ASSERT_TRUE (kept->restingVoiceLists.allRest) << "the lists were kept again once the voices rested";
}

// Whether a steal fade runs, and whether the extra oscillators take part, is looked at again
// only after outside writes. Steals by notes on two voices, an extra oscillator switched on and
// off and a note while a fade still runs must sound as in an engine told of a write before
// every sample, bit for bit, and every fade must end.
TEST_F (RenderTest, StealFadesAndExtraOscillatorsFollowEveryOutsideWrite)
{
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) },
                                  { 0, juce::MidiMessage::noteOn (1, 55, 0.6f) },
                                  { 2000, juce::MidiMessage::noteOn (1, 60, 0.7f) },
                                  { 2100, juce::MidiMessage::noteOn (1, 64, 0.5f) },
                                  { 2150, juce::MidiMessage::noteOn (1, 67, 0.9f) },
                                  { 3000, {}, param::cEnabled, 1.0f },
                                  { 5000, juce::MidiMessage::noteOn (1, 72, 0.6f) },
                                  { 6000, {}, param::cEnabled, 0.0f } };
    constexpr int kSamples = 8000;
    constexpr int kPolyphony = 2;

    const auto makeEngine = [this]
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        e->setVoiceLimits (kPolyphony, SynthEngine::kDefaultPitchBendRange);
        e->extraBanks[0] = bank.get();
        return e;
    };

    auto kept = makeEngine();
    auto told = makeEngine();
    bool fadeRan = false;

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int)
    {
        for (const Voice& voice : kept->voices)
            fadeRan = fadeRan || voice.stealFadeSamplesLeft > 0;
    });

    EXPECT_TRUE (fadeRan);

    for (const Voice& voice : kept->voices)
        EXPECT_EQ (voice.stealFadeSamplesLeft, 0);
}

// Whether the extra oscillators take part is kept while nothing outside the render writes the
// engine, and a bank given to or taken from an extra oscillator is such a write even where no
// parameter moves: an oscillator switched on without a bank must sound from the output sample
// its bank comes in and fall silent from the one it leaves in, bit for bit as in an engine told
// of a write before every sample.
TEST_F (RenderTest, AnExtraBankComingAndGoingWhileTheParametersStandIsHeardAtOnce)
{
    constexpr int kBankIn = 1500;
    constexpr int kBankOut = 3000;
    constexpr int kSamples = 4000;

    const auto makeEngine = []
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        e->targetValues[param::cEnabled] = 1.0f;
        e->currentValues[param::cEnabled] = 1.0f;
        e->handleMidiMessage (juce::MidiMessage::noteOn (1, 57, 0.8f));
        return e;
    };

    auto kept = makeEngine();
    auto told = makeEngine();
    auto unbanked = makeEngine();
    bool bankHeard = false;

    for (int n = 0; n < kSamples; ++n)
    {
        auto writes = n == 0 ? SynthEngine::OutsideWrites::possible : SynthEngine::OutsideWrites::none;

        if (n == kBankIn || n == kBankOut)
        {
            writes = SynthEngine::OutsideWrites::possible;
            kept->extraBanks[0] = n == kBankIn ? bank.get() : nullptr;
            told->extraBanks[0] = kept->extraBanks[0];
        }

        const float keptOut = kept->renderSample (bank.get(), bank.get(), nullptr, writes);
        const float toldOut = told->renderSample (bank.get(), bank.get(), nullptr, SynthEngine::OutsideWrites::possible);
        const float unbankedOut = unbanked->renderSample (bank.get(), bank.get(), nullptr, SynthEngine::OutsideWrites::possible);
        ASSERT_EQ (std::bit_cast<std::uint32_t> (keptOut), std::bit_cast<std::uint32_t> (toldOut)) << "output sample " << n;
        bankHeard = bankHeard || (n >= kBankIn && n < kBankOut && std::bit_cast<std::uint32_t> (toldOut) != std::bit_cast<std::uint32_t> (unbankedOut));
    }

    EXPECT_TRUE (bankHeard) << "the extra oscillator's bank must change what the engine plays";
}

// While the parameters stand, the published values move only where the routes write. A route
// moved to another destination, a voice falling silent and the last one falling silent must
// still reach them as a publication of every value gives them; `told` publishes every value
// in every output sample.
TEST_F (RenderTest, PublishedValuesFollowRoutesAndVoicesWhileParametersStand)
{
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) },
                                  { 0, juce::MidiMessage::noteOn (2, 55, 0.6f) },
                                  { 6000, {}, routeSourceParameters[0] + 1, static_cast<float> (modulationDestinationPosition (param::filter1Cutoff)) },
                                  { 12000, juce::MidiMessage::noteOff (2, 55) },
                                  { 24000, juce::MidiMessage::noteOff (1, 48) } };
    constexpr int kSamples = 36000;
    constexpr int kBothSound = 5999;

    const StandingRoute routes[] { { ModulationSource::lfo1, param::aScan, 0.6f }, { ModulationSource::modEnvelope1, param::aPD, 0.5f } };
    auto kept = makeRoutedEngine (routes);
    auto told = makeRoutedEngine (routes);
    int standingSamples = 0;

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        for (int p = 0; p < kNumParameters; ++p)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (kept->modulatedValues[p]), std::bit_cast<std::uint32_t> (told->modulatedValues[p]))
                << "parameter " << p << ", output sample " << n;

        standingSamples += kept->modulatedValuesHoldCurrentBesideRoutes ? 1 : 0;
        told->modulatedValuesHoldCurrentBesideRoutes = false;

        if (n == kBothSound)
        {
            ASSERT_NE (kept->modulatedValues[param::aPD], kept->currentValues[param::aPD]) << "the route reaches what is published";
        }
    });

    EXPECT_GT (standingSamples, kSamples / 2) << "the parameters stood for most of the render";
    EXPECT_TRUE (std::equal (std::begin (kept->modulatedValues), std::end (kept->modulatedValues), std::begin (kept->currentValues)))
        << "with every voice silent, the engine's own values are published";
}

// Routes are published several to a turn: each of a list longer than a turn, the ones after
// the last whole turn too, must reach what is published while the parameters stand.
TEST_F (RenderTest, PublishedValuesFollowEveryRouteOfALongList)
{
    const OutsideEvent events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) } };
    constexpr int kSamples = 4000;

    const StandingRoute routes[] { { ModulationSource::lfo1, param::aScan, 0.6f },         { ModulationSource::modEnvelope1, param::aPD, 0.5f },
                                   { ModulationSource::lfo1, param::bScan, 0.4f },         { ModulationSource::modEnvelope1, param::bPD, -0.3f },
                                   { ModulationSource::lfo1, param::aBend, 0.2f },         { ModulationSource::modEnvelope1, param::bBend, 0.3f },
                                   { ModulationSource::modEnvelope1, param::aFold, 0.4f } };
    auto kept = makeRoutedEngine (routes);
    auto told = makeRoutedEngine (routes);
    bool moved[std::size (routes)] {};

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        for (int p = 0; p < kNumParameters; ++p)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (kept->modulatedValues[p]), std::bit_cast<std::uint32_t> (told->modulatedValues[p]))
                << "parameter " << p << ", output sample " << n;

        told->modulatedValuesHoldCurrentBesideRoutes = false;

        for (size_t r = 0; r < std::size (routes); ++r)
            moved[r] = moved[r] || ! juce::exactlyEqual (kept->modulatedValues[routes[r].parameter], kept->currentValues[routes[r].parameter]);
    });

    for (size_t r = 0; r < std::size (routes); ++r)
        EXPECT_TRUE (moved[r]) << "route " << r << " reaches what is published";
}

// While the parameters stand, a voice's filters compare only its pitch with the inputs they
// began with. A filter parameter written from outside and gliding there, a route moved onto a
// filter parameter and off again, voices falling silent and starting, and a glide of the pitch
// the filters track must still reach them as in an engine told of an outside write before
// every sample; after each output sample, every voice whose filters run holds the parameters
// it played as the inputs its filters began with.
TEST_F (RenderTest, FiltersFollowEveryMoveOfTheirInputsWhileParametersStand)
{
    struct Case
    {
        const char* name;
        float voiceMode;
        float glide;
        std::vector<StandingRoute> routes;
        std::vector<OutsideEvent> events;
        int samples;
    };

    // The first route's filter and effect destination, which outranks its main one while set.
    const int fxField = routeFieldParameters[0][static_cast<size_t> (RouteField::fxDestination)];
    const auto routedToFilter = static_cast<float> (routeTargetFieldsFor (modulationDestinationPosition (param::filter2Res)).fxDestination);
    const Case cases[] {
        { "poly, routed",
          0.0f,
          0.0f,
          { { ModulationSource::lfo1, param::aScan, 0.6f } },
          { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) },
            { 0, juce::MidiMessage::noteOn (1, 55, 0.6f) },
            { 3000, {}, param::filter1Cutoff, 300.0f },
            { 6000, {}, fxField, routedToFilter },
            { 9000, {}, fxField, 0.0f },
            { 12000, juce::MidiMessage::noteOff (1, 55) },
            { 15000, juce::MidiMessage::noteOn (1, 60, 0.7f) } },
          18000 },
        { "mono glide, unrouted",
          1.0f,
          0.05f,
          {},
          { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) }, { 3000, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 6000, juce::MidiMessage::noteOff (1, 60) } },
          9000 },
    };

    constexpr std::pair<int, float> kFilterSettings[] {
        { param::filter1On, 1.0f },    { param::filter1Type, 1.0f }, { param::filter1Drive, 12.0f }, { param::filter1Res, 0.4f }, { param::filter1Key, 0.5f },
        { param::filter2On, 1.0f },    { param::filter2Type, 2.0f }, { param::filter2Drive, 6.0f },  { param::filter2Res, 0.5f },
        { param::filter2Key, 1.0f },
        { param::filterRouting, 0.5f },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto kept = makeRoutedEngine (c.routes);
        auto told = makeRoutedEngine (c.routes);

        for (SynthEngine* e : { kept.get(), told.get() })
        {
            for (const auto& [parameter, value] : kFilterSettings)
                e->targetValues[parameter] = e->currentValues[parameter] = value;

            e->targetValues[param::voiceMode] = e->currentValues[param::voiceMode] = c.voiceMode;
            e->targetValues[param::glide] = e->currentValues[param::glide] = c.glide;
        }

        int filteredVoiceSamples = 0;

        playAgainstToldEngine (*kept, *told, c.events, c.samples, [&] (int n)
        {
            for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            {
                const Voice& voice = kept->voices[v];

                if (voice.isIdle() || ! voice.filtersInBank)
                    continue;

                const float* played = kept->activeRouteCount > 0 ? kept->routedValues[v] : kept->currentValues;

                for (int i = 0; i < FilterBlockInputs::kParameterCount; ++i)
                    ASSERT_EQ (voice.filterInputs.words[i], std::bit_cast<std::uint32_t> (played[param::filter1On + i]))
                        << "voice " << v << ", filter parameter " << i << ", output sample " << n;

                ++filteredVoiceSamples;
            }
        });

        if (::testing::Test::HasFatalFailure())
            return;

        EXPECT_GT (filteredVoiceSamples, c.samples / 2) << "the filters ran";
    }
}

// With every slot of the bank sounding and standing, the filters take only the voices' signal:
// the routing's glide after a write must still reach every voice's record, and a stolen voice
// and a new pitch must begin again, as in an engine told of a write before every sample.
TEST_F (RenderTest, EveryStandingSlotOfTheFilterBankFollowsTheRoutingAndNewNotes)
{
    static_assert (SynthEngine::kVoiceCount == 8, "eight notes fill the bank");
    constexpr int kSamples = 12000;
    std::vector<OutsideEvent> events;

    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, 48 + 3 * v, 0.8f) });

    events.push_back ({ 2000, {}, param::filterRouting, 1.0f });
    events.push_back ({ 6000, juce::MidiMessage::noteOn (1, 80, 0.7f) }); // steals a voice
    events.push_back ({ 9000, {}, param::filterRouting, 0.25f });

    constexpr std::pair<int, float> kFilterSettings[] {
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Drive, 12.0f }, { param::filter1Res, 0.4f },
        { param::filter2On, 1.0f }, { param::filter2Type, 2.0f }, { param::filter2Drive, 6.0f },
    };

    auto kept = makeRoutedEngine ({});
    auto told = makeRoutedEngine ({});

    for (SynthEngine* e : { kept.get(), told.get() })
        for (const auto& [parameter, value] : kFilterSettings)
            e->targetValues[parameter] = e->currentValues[parameter] = value;

    int fullBankSamples = 0;

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        int inBank = 0;

        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        {
            ASSERT_EQ (std::bit_cast<std::uint32_t> (kept->voices[v].filterRouting), std::bit_cast<std::uint32_t> (told->voices[v].filterRouting))
                << "voice " << v << ", output sample " << n;
            inBank += kept->voices[v].isIdle() || ! kept->voices[v].filtersInBank ? 0 : 1;
        }

        fullBankSamples += inBank == SynthEngine::kVoiceCount ? 1 : 0;
    });

    EXPECT_GT (fullBankSamples, kSamples / 2) << "every slot ran";
}

// A full bank whose voices stand runs them without a look at their switches, which stand with
// the parameters: switched off, the filters must still fade out and pass the voices, and switched
// on again begin from rest, as in an engine told of a write before every sample.
TEST_F (RenderTest, EveryStandingSlotOfTheFilterBankFollowsItsFiltersSwitchedOffAndOnAgain)
{
    constexpr int kSamples = 10000;
    constexpr int kSwitchedOffAt = 3000;
    constexpr int kSwitchedOnAt = 7000;
    std::vector<OutsideEvent> events;

    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, 48 + 3 * v, 0.8f) });

    events.push_back ({ kSwitchedOffAt, {}, param::filter1On, 0.0f });
    events.push_back ({ kSwitchedOffAt, {}, param::filter2On, 0.0f });
    events.push_back ({ kSwitchedOnAt, {}, param::filter1On, 1.0f });

    auto kept = makeRoutedEngine ({});
    auto told = makeRoutedEngine ({});

    for (SynthEngine* e : { kept.get(), told.get() })
    {
        e->targetValues[param::filter1On] = e->currentValues[param::filter1On] = 1.0f;
        e->targetValues[param::filter2On] = e->currentValues[param::filter2On] = 1.0f;
    }

    int switchedOffSamples = 0;

    playAgainstToldEngine (*kept, *told, events, kSamples, [&] (int n)
    {
        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            for (int p = 0; p < Voice::kFilterPaths; ++p)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (kept->voices[v].filters[p].mixSmoothed), std::bit_cast<std::uint32_t> (told->voices[v].filters[p].mixSmoothed))
                    << "voice " << v << ", path " << p << ", output sample " << n;

        switchedOffSamples += n < kSwitchedOnAt && ! kept->voices[0].filters[0].primed ? 1 : 0;
    });

    EXPECT_GT (switchedOffSamples, 0) << "the filters faded out before they came on again";
}

// Two internal samples whose bank stands are filtered together, the first held until the second
// is mixed: where a voice falls silent between them, at any of an output sample's internal
// samples, the first must be filtered alone and the second as the bank then stands, as in an
// engine told of a write before every sample, whose first internal sample never stands. The
// notes are released once the filters have settled, from levels still decaying, each a few
// samples later than the last, so that the voices fall silent at different internal samples.
TEST_F (RenderTest, AVoiceFallingSilentWithinAStandingBanksOutputSampleFiltersEveryInternalSample)
{
    constexpr int kRounds = 6;
    constexpr int kRoundSamples = 4000;
    constexpr int kReleasedFrom = 3000;
    std::vector<OutsideEvent> events;

    for (int r = 0; r < kRounds; ++r)
    {
        const int start = r * kRoundSamples;

        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            events.push_back ({ start, juce::MidiMessage::noteOn (1, 48 + 3 * v, 0.8f) });

        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            events.push_back ({ start + kReleasedFrom + 13 * r + 3 * v, juce::MidiMessage::noteOff (1, 48 + 3 * v) });
    }

    constexpr std::pair<int, float> kFilterSettings[] {
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Drive, 12.0f }, { param::filter1Res, 0.4f },
        { param::filter2On, 1.0f }, { param::filter2Type, 2.0f }, { param::filter2Drive, 6.0f },   { param::filterRouting, 1.0f },
        { param::decay, 3.0f }, { param::sustain, 0.0f }, { param::release, 0.005f },
    };

    auto kept = makeRoutedEngine ({});
    auto told = makeRoutedEngine ({});

    for (SynthEngine* e : { kept.get(), told.get() })
        for (const auto& [parameter, value] : kFilterSettings)
            e->targetValues[parameter] = e->currentValues[parameter] = value;

    int fallsSilent = 0;
    int sounding = 0;

    playAgainstToldEngine (*kept, *told, events, kRounds * kRoundSamples, [&] (int)
    {
        int now = 0;

        for (const Voice& voice : kept->voices)
            now += voice.isIdle() ? 0 : 1;

        fallsSilent += now < sounding ? 1 : 0;
        sounding = now;
    });

    EXPECT_GE (fallsSilent, kRounds * SynthEngine::kVoiceCount / 2) << "voices fell silent in every round";
}

// The mix of voices with values of their own reads some of them (A's and B's tunes and levels,
// the A/B direction, FM, ring, sub, the extra oscillators' modulation, tunes and levels) once
// for all voices while no route reaches them. A route from key tracking to one of them gives
// each voice its own: three voices together sound as each note does alone in an engine whose
// parameter stands where the route took it.
// All six oscillators are warped, so the voices take the grouped extra oscillators and the
// mix end's lanes.
TEST_F (RenderTest, VoicesPlayTheirOwnRoutedMixValues)
{
    // Each reached through the route field that names it.
    struct Target
    {
        int parameter;
        RouteField field;
        int fieldValue;
    };

    const auto main = [] (int parameter) { return Target { parameter, RouteField::destination, modulationDestinationPosition (parameter) }; };
    const auto interaction = [] (int parameter) { return Target { parameter, RouteField::interactionDestination, parameter - kInteractionParameterBase }; };
    const auto extra = [] (int parameter)
    { return Target { parameter, RouteField::cfDestination, modulationDestinationPosition (parameter) - (kFirstExtraOscillatorPosition - 1) }; };
    const Target targets[] { main (param::aLevel),          main (param::bLevel),          main (param::fm),
                             main (param::ring),            main (param::sub),             interaction (param::aExtraPM),
                             interaction (param::aExtraFM), interaction (param::bExtraPM), interaction (param::bExtraFM),
                             extra (param::cTune),          extra (param::dLevel),         extra (param::fTune),
                             main (param::aTune),           main (param::bTune) };
    constexpr int notes[] { 48, 60, 72 };
    constexpr int kSamples = 400;

    const auto makeEngine = [this] (int parameter, float value)
    {
        auto e = std::make_unique<SynthEngine>();
        e->setSampleRate (kSampleRate);
        const auto set = [&e] (int p, float v) { e->targetValues[p] = e->currentValues[p] = v; };

        for (int k = 0; k < Voice::kOscillatorCount; ++k)
            set (oscillatorParameters[static_cast<size_t> (k)].bend, 0.3f);

        for (int k = 0; k < Voice::kExtraOscillators; ++k)
        {
            set (oscillatorParameters[static_cast<size_t> (2 + k)].enabled, 1.0f);
            e->extraBanks[k] = bank.get();
        }

        for (const auto& [p, v] : { std::pair { param::bLevel, 0.5f }, { param::pm, 0.3f }, { param::fm, 0.4f }, { param::ring, 0.3f },
                                   { param::sub, 0.2f }, { param::aModSource, 1.0f }, { param::bModSource, 2.0f }, { param::aExtraPM, 0.2f },
                                   { param::aExtraFM, 0.3f }, { param::bExtraPM, 0.1f }, { param::bExtraFM, 0.4f } })
            set (p, v);

        if (parameter >= 0)
            set (parameter, value);

        return e;
    };

    for (const auto& target : targets)
    {
        const int parameter = target.parameter;
        auto together = makeEngine (-1, 0.0f);
        const auto setField = [&together] (RouteField field, float value)
        { together->targetValues[routeFieldParameter (0, field)] = together->currentValues[routeFieldParameter (0, field)] = value; };
        setField (RouteField::source, static_cast<float> (ModulationSource::keyTracking));
        setField (target.field, static_cast<float> (target.fieldValue));
        setField (RouteField::depth, 0.6f);

        for (const int note : notes)
            together->noteOn (note, 0.8f, 1);

        engine = std::move (together);
        const auto mixed = render (kSamples);
        together = std::move (engine);
        std::vector<float> sum (kSamples, 0.0f);
        bool valuesDiffer = false;

        for (int v = 0; v < static_cast<int> (std::size (notes)); ++v)
        {
            Voice voice = together->voices[v];
            ModulationSourceValues sources;
            together->fillSourceValues (voice, ModulationFrame {}, sources);
            float values[kNumParameters];
            std::copy (std::begin (together->currentValues), std::end (together->currentValues), std::begin (values));
            const float value = together->applyRoutes (voice, sources, values)[parameter];
            valuesDiffer = valuesDiffer || ! juce::exactlyEqual (value, together->currentValues[parameter]);

            engine = makeEngine (parameter, value);
            engine->noteOn (notes[v], 0.8f, 1);
            const auto alone = render (kSamples);

            for (int n = 0; n < kSamples; ++n)
                sum[static_cast<size_t> (n)] += alone[static_cast<size_t> (n)];
        }

        ASSERT_TRUE (valuesDiffer) << "parameter " << parameter;

        for (int n = 0; n < kSamples; ++n)
            ASSERT_NEAR (mixed[static_cast<size_t> (n)], sum[static_cast<size_t> (n)], 1.0e-6f) << "parameter " << parameter << ", sample " << n;
    }
}

TEST_F (RenderTest, RenderAllocatesNothing)
{
    engine->targetValues[param::filter1On] = 1.0f;
    engine->targetValues[param::cEnabled] = 1.0f;
    engine->extraBanks[0] = bank.get();
    for (int note = 60; note < 68; ++note)
        engine->noteOn (note, 0.8f, 1);

    const kest::test::AllocationCounter counter;
    for (int n = 0; n < 500; ++n)
        engine->renderSample (bank.get(), bank.get(), nullptr);
    EXPECT_EQ (counter.allocations(), 0u);
}
} // namespace
