#include "engine/voice/UnisonMix.h"

#include "RenderTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr float kOneEngine = 0.0f;
constexpr float kTwoEngines = 1.0f;
constexpr float kSevenEngines = 2.0f;
constexpr int kOutputFadeLength = 144; // output samples in 3 ms at 48 kHz

// The set and its main engine, copied whole so that a scenario can be run twice.
struct Engines
{
    UnisonSet set;
    SynthEngine main;
};

class UnisonMixTest : public ::testing::Test
{
protected:
    UnisonMixTest()
    {
        engines->set.fadeLength = kOutputFadeLength;
    }

    // A change of the engine count starts the count-change crossfade; settled, it is skipped.
    void run (float unisonVoices, bool settled = true)
    {
        values[param::unisonVoices] = unisonVoices;
        syncUnisonEngines (engines->set, engines->main, values);

        if (settled)
            engines->set.fadeRemaining = 0;
    }

    void noteOnEverywhere (int note)
    {
        engines->main.noteOn (note, 0.9f, 1);
        for (int k = 1; k < engines->set.activeCount; ++k)
            engines->set.copies[k - 1].noteOn (note, 0.9f, 1);
    }

    kest::StereoFrame mix (float spread = 0.0f, Engines* which = nullptr)
    {
        Engines& e = which != nullptr ? *which : *engines;
        return renderUnison (e.set, e.main, bank.get(), bank.get(), spread);
    }

    std::unique_ptr<Engines> clone() const { return std::make_unique<Engines> (*engines); }

    std::shared_ptr<kest::Bank> bank = makeDefaultBank();
    std::unique_ptr<Engines> engines = std::make_unique<Engines>();
    std::array<float, kNumParameters> values = kest::test::defaultParameterValues();
};

TEST_F (UnisonMixTest, MainEngineAloneIsNeitherPannedNorScaled)
{
    run (kOneEngine);
    noteOnEverywhere (60);
    auto reference = clone();

    for (int n = 0; n < 500; ++n)
    {
        const auto out = mix (1.0f);
        const float alone = reference->main.renderSample (bank.get(), bank.get(), nullptr);
        ASSERT_EQ (out.left, alone) << n;
        ASSERT_EQ (out.right, alone) << n;
    }

    // The spread still follows its target, with the 5 ms one-pole.
    EXPECT_GT (engines->set.smoothedSpread, 0.0f);
}

TEST_F (UnisonMixTest, TwoEnginesAtSpreadZeroAverage)
{
    run (kTwoEngines);
    noteOnEverywhere (60);
    auto reference = clone();

    for (int n = 0; n < 500; ++n)
    {
        const auto out = mix (0.0f);
        const float m = reference->main.renderSample (bank.get(), bank.get(), nullptr);
        const float c = reference->set.copies[0].renderSample (bank.get(), bank.get(), &reference->main);
        ASSERT_FLOAT_EQ (out.left, (m + c) / 2.0f) << n;
        ASSERT_FLOAT_EQ (out.right, (m + c) / 2.0f) << n;
    }
}

// Seven identical engines at full spread: the weighted pan gains add up to 7.4 on each
// side, so the mix is the engines' common sample on both sides.
TEST_F (UnisonMixTest, SevenEqualEnginesAtFullSpreadStayCentred)
{
    values[param::unisonDetune] = 0.0f;
    run (kSevenEngines);
    noteOnEverywhere (48);
    engines->set.smoothedSpread = 1.0f;
    auto reference = clone();

    for (int n = 0; n < 1000; ++n)
    {
        const auto out = mix (1.0f);
        const float v = reference->main.renderSample (bank.get(), bank.get(), nullptr);
        ASSERT_NEAR (out.left, v, 1e-6f * std::abs (v) + 1e-9f) << n;
        ASSERT_NEAR (out.right, v, 1e-6f * std::abs (v) + 1e-9f) << n;
    }
}

// At full spread the outer engines of seven reach one side each, at gain 2 of 7.4.
TEST_F (UnisonMixTest, OuterEnginesOfSevenReachOneSideOnly)
{
    struct Case
    {
        int engine;
        bool left;
    };

    constexpr Case cases[] { { 0, true }, { 6, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.engine);
        engines = std::make_unique<Engines>();
        engines->set.fadeLength = kOutputFadeLength;
        run (kSevenEngines);
        engines->set.smoothedSpread = 1.0f;

        SynthEngine& sounding = c.engine == 0 ? engines->main : engines->set.copies[c.engine - 1];
        sounding.noteOn (60, 1.0f, 1);
        for (auto& copy : engines->set.copies)
            copy.frameReuseAllowed = false;

        auto reference = clone();
        SynthEngine& alone = c.engine == 0 ? reference->main : reference->set.copies[c.engine - 1];

        for (int n = 0; n < 300; ++n)
        {
            const auto out = mix (1.0f);
            const float y = alone.renderSample (bank.get(), bank.get(), c.engine == 0 ? nullptr : &reference->main);
            ASSERT_FLOAT_EQ (c.left ? out.left : out.right, y * 2.0f / 7.4f) << n;
            ASSERT_EQ (c.left ? out.right : out.left, 0.0f) << n;
        }
    }
}

// "unisonVoices" 0 -> 2: the output moves from the single engine's last sample to the mix
// of seven over 144 output samples.
TEST_F (UnisonMixTest, CountChangeCrossfadesFromTheLastSample)
{
    run (kOneEngine);
    noteOnEverywhere (60);

    for (int n = 0; n < 300; ++n)
        mix (0.5f);

    const float last[2] { engines->set.lastOutput[0], engines->set.lastOutput[1] };
    ASSERT_NE (last[0], 0.0f);

    run (kSevenEngines, false);
    EXPECT_EQ (engines->set.activeCount, 7);
    EXPECT_EQ (engines->set.fadeRemaining, kOutputFadeLength);

    auto live = clone();
    live->set.fadeRemaining = 0;

    for (int n = 0; n <= kOutputFadeLength; ++n)
    {
        const auto out = mix (0.5f);
        const auto target = mix (0.5f, live.get());
        const float f = static_cast<float> (kOutputFadeLength - n) / kOutputFadeLength;
        ASSERT_NEAR (out.left, f * last[0] + (1.0f - f) * target.left, 1e-6f) << n;
        ASSERT_NEAR (out.right, f * last[1] + (1.0f - f) * target.right, 1e-6f) << n;
    }

    EXPECT_EQ (engines->set.fadeRemaining, 0);
}

// With a route that reaches only the voice filters, the copies take the main engine's
// envelopes, LFOs and sequencer from its frames, and sound as if they had run their own.
TEST_F (UnisonMixTest, CopiesShareFramesWhileRoutesSpareTheVoiceSources)
{
    struct Case
    {
        const char* name;
        float effectDestination; // 1: "filter1Cutoff"
        bool shares;
    };

    constexpr Case cases[] { { "LFO 1 to filter1Cutoff", 1.0f, true }, { "LFO 1 to aScan", 0.0f, false } };
    constexpr int kSamples = 4000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        values = kest::test::defaultParameterValues();
        values[param::src1] = 1.0f;     // LFO 1
        values[param::dst1] = 0.0f;     // "aScan" unless the effect destination is set
        values[param::fxDst1] = c.effectDestination;
        values[param::depth1] = 0.3f;
        values[param::lfoRate] = 7.0f;
        values[param::filter1On] = 1.0f;
        values[param::filter1Res] = 0.5f;
        values[param::aScan] = 0.5f;

        engines = std::make_unique<Engines>();
        engines->set.fadeLength = kOutputFadeLength;
        run (kSevenEngines);
        noteOnEverywhere (57);
        noteOnEverywhere (64);

        auto separate = clone();
        separate->main.frameReuseAllowed = false;
        for (auto& copy : separate->set.copies)
            copy.frameReuseAllowed = false;

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kSamples / 2)
            {
                // Released notes run their release from the frames too.
                for (Engines* e : { engines.get(), separate.get() })
                {
                    e->main.releaseVoice (e->main.voices[0]);
                    for (int k = 0; k < 6; ++k)
                        e->set.copies[k].releaseVoice (e->set.copies[k].voices[0]);
                }
            }

            const auto shared = mix (0.7f);
            const auto own = mix (0.7f, separate.get());
            ASSERT_NEAR (shared.left, own.left, 1e-6f) << n;
            ASSERT_NEAR (shared.right, own.right, 1e-6f) << n;
        }

        for (int k = 0; k < 6; ++k)
        {
            EXPECT_EQ (engines->set.copies[k].framesReusedCount, c.shares ? kSamples : 0u) << k;
            EXPECT_EQ (separate->set.copies[k].framesReusedCount, 0u) << k;
        }

        EXPECT_EQ (engines->main.framesReusedCount, 0u);
    }
}

// The render may trust the smoothing's fixed point it recorded when nothing else wrote the
// parameters since: through glides, a wiring change and the rest after them, bit for bit what
// comparing every value each sample gives.
TEST_F (UnisonMixTest, RenderWithoutOutsideWritesMatchesTheFullParameterCheck)
{
    run (kSevenEngines);
    noteOnEverywhere (57);
    noteOnEverywhere (64);
    auto checked = clone();

    const auto edit = [this, &checked] (int parameter, float value) {
        values[static_cast<size_t> (parameter)] = value;
        for (Engines* e : { engines.get(), checked.get() })
            syncUnisonEngines (e->set, e->main, values);
    };

    // After each edit the first sample is told of the write, the rest are not.
    const auto renderBoth = [this, &checked] (int samples) {
        auto writes = SynthEngine::OutsideWrites::possible;

        for (int n = 0; n < samples; ++n)
        {
            const auto trusted = renderUnison (engines->set, engines->main, bank.get(), bank.get(), 0.6f, writes);
            const auto compared = renderUnison (checked->set, checked->main, bank.get(), bank.get(), 0.6f);
            writes = SynthEngine::OutsideWrites::none;
            ASSERT_EQ (std::bit_cast<std::uint32_t> (trusted.left), std::bit_cast<std::uint32_t> (compared.left)) << n;
            ASSERT_EQ (std::bit_cast<std::uint32_t> (trusted.right), std::bit_cast<std::uint32_t> (compared.right)) << n;
            ASSERT_EQ (engines->main.smoothingFixedPoint.valid, checked->main.smoothingFixedPoint.valid) << n;
        }
    };

    renderBoth (6000); // the detuned copies glide to their tunes and settle
    ASSERT_TRUE (engines->main.smoothingFixedPoint.valid);

    edit (param::aScan, 0.8f);
    renderBoth (6000);

    edit (param::src1, 1.0f); // LFO 1 to "aScan": a wiring change with its crossfade
    edit (param::depth1, 0.4f);
    renderBoth (6000);

    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (std::memcmp (engines->set.copies[k].modulatedValues, checked->set.copies[k].modulatedValues, sizeof (checked->set.copies[k].modulatedValues)), 0) << k;
}

// Between events the copies leave their voices' modulation in the main engine. A note then
// finds a voice by the envelopes of each engine's own voices: taken back first, a copy picks
// the voice its main engine picks, here the first voice once its release has ended, and
// sounds as if it had run its own modulation all along.
TEST_F (UnisonMixTest, CopiesTakeBackTheirModulationBeforeANote)
{
    values[param::release] = 0.01f;
    values[param::lfoRate] = 5.0f;
    run (kSevenEngines);

    auto separate = clone();
    separate->main.frameReuseAllowed = false;
    for (auto& copy : separate->set.copies)
        copy.frameReuseAllowed = false;

    struct Event
    {
        int sample;
        juce::MidiMessage message;
    };

    const Event events[] { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) },
                           { 1, juce::MidiMessage::noteOn (1, 55, 0.8f) },
                           { 2, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                           { 6000, juce::MidiMessage::noteOff (1, 48) },
                           { 8000, juce::MidiMessage::noteOn (1, 67, 0.9f) } };
    constexpr int kSamples = 10000;
    const Event* next = std::begin (events);

    for (int n = 0; n < kSamples; ++n)
    {
        auto writes = SynthEngine::OutsideWrites::none;

        for (; next != std::end (events) && next->sample == n; ++next)
        {
            writes = SynthEngine::OutsideWrites::possible;

            for (Engines* e : { engines.get(), separate.get() })
            {
                takeUnisonModulation (e->set, e->main);
                e->main.handleMidiMessage (next->message);
                for (int k = 1; k < e->set.activeCount; ++k)
                    e->set.copies[k - 1].handleMidiMessage (next->message);
            }
        }

        const auto shared = renderUnison (engines->set, engines->main, bank.get(), bank.get(), 0.7f, writes);
        const auto own = renderUnison (separate->set, separate->main, bank.get(), bank.get(), 0.7f, writes);
        ASSERT_NEAR (shared.left, own.left, 1e-6f) << n;
        ASSERT_NEAR (shared.right, own.right, 1e-6f) << n;
    }

    ASSERT_TRUE (engines->main.voices[0].keyDown) << "the last note took the voice whose release ended";
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (engines->set.copies[k].framesReusedCount, static_cast<std::uint64_t> (kSamples)) << k;
        EXPECT_EQ (engines->set.copies[k].voices[0].note, 67) << k;
    }
}

TEST_F (UnisonMixTest, SevenEnginesAllocateNothing)
{
    run (kSevenEngines);
    for (int note = 60; note < 68; ++note)
        noteOnEverywhere (note);

    const kest::test::AllocationCounter counter;
    for (int n = 0; n < 200; ++n)
        mix (1.0f);
    EXPECT_EQ (counter.allocations(), 0u);
}
} // namespace
