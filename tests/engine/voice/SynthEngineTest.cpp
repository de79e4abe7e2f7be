/*
 * Tests SynthEngine's construction defaults, the rate constants setSampleRate derives, what
 * setSampleRate and reset clear and what they keep, how setVoiceLimits coerces its inputs and cuts
 * voices, and that a copied engine stays independent. Most tests take a fresh engine, load it with
 * makeBusy's state, make one call and then check fields one by one. Values such as 500, 700, 800,
 * 0.123, 9 or 42 that a test expects to survive a call are not set in this file, so they must come
 * from makeBusy.
 */
#include "engine/voice/SynthEngine.h"

#include "EngineTestSupport.h"
#include "engine/dsp/DecimatorTaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace
{
using kest::test::expectSameEngineState;
using kest::test::makeBusy;

constexpr int kVoices = SynthEngine::kVoiceCount;

// Each TEST_F starts from a default-constructed engine owned through a unique_ptr, and a test may
// replace it with a new one between cases.
class SynthEngineTest : public ::testing::Test
{
protected:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
};

// Stops at the first voice that is not idle; an engine with no sounding voice gives true.
bool allVoicesIdle (const SynthEngine& engine)
{
    for (const auto& voice : engine.voices)
        if (! voice.isIdle())
            return false;

    return true;
}

// Checks the per-channel wheel, bend, pressure and pedal state on every MIDI channel, but only the
// single held-note slot at channel 2, note 64, so it proves clearing only where that slot was
// filled beforehand.
void expectChannelStateCleared (const SynthEngine& engine)
{
    for (int c = 0; c < SynthEngine::kMidiChannels; ++c)
    {
        SCOPED_TRACE (c);
        EXPECT_EQ (engine.pitchWheel[c], 0.0f);
        EXPECT_EQ (engine.pitchBend[c], 0.0f);
        EXPECT_EQ (engine.modWheel[c], 0.0f);
        EXPECT_EQ (engine.pressure[c], 0.0f);
        EXPECT_FALSE (engine.sustainPedal[c]);
    }

    EXPECT_EQ (engine.heldNoteOrder[2][64], 0u);
    EXPECT_FALSE (engine.noteDown[2][64]);
    EXPECT_EQ (engine.heldVelocity[2][64], 0.0f);
}

// Pins the sentinel values a default Voice starts with, such as note -1, the 1.0e9 pitch and tune
// caches, the -1 level-cache entries and the smallest int64 for the last sequencer step.
TEST (Voice, DefaultRecordIsIdleWithItsSentinels)
{
    const Voice voice;

    EXPECT_TRUE (voice.isIdle());
    EXPECT_EQ (voice.note, -1);
    EXPECT_EQ (voice.channel, 1);
    EXPECT_EQ (voice.randomState, 0x6D2B79F5u);
    EXPECT_EQ (voice.seqLastStepCount, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE (voice.seqGateOpen);
    EXPECT_EQ (voice.cachedPitch, 1.0e9);
    EXPECT_EQ (voice.cachedTuneA, 1.0e9);
    EXPECT_EQ (voice.cachedTuneB, 1.0e9);

    for (const auto& cache : voice.levelCaches)
    {
        EXPECT_EQ (cache.frequency, -1.0);
        EXPECT_EQ (cache.sync, -1.0f);
    }

    for (const auto& filter : voice.filters)
    {
        EXPECT_EQ (filter.typeWeights[0], 1.0f);
        EXPECT_EQ (filter.typeWeights[5], 0.0f);
        EXPECT_EQ (filter.cutoffSmoothed, 1000.0f);
        EXPECT_FALSE (filter.primed);
    }

    // This voice still has note -1 yet is not idle, so isIdle looks at the amp envelope's stage
    // and not only at the note.
    Voice sounding;
    sounding.ampEnvelope.stage = EnvelopeStage::release;
    EXPECT_FALSE (sounding.isIdle());
}

// A new engine's target, current and modulated parameter arrays all start at each parameter's
// table default, and its decimator taps are copied from kest::dsp::decimatorTaps.
TEST_F (SynthEngineTest, NewEngineHoldsItsDefaults)
{
    EXPECT_EQ (engine->maxPolyphony, 8);
    EXPECT_EQ (engine->pitchBendRange, 2);
    EXPECT_EQ (engine->tempo, 120.0);
    EXPECT_EQ (engine->sampleRate, 48000.0);
    EXPECT_EQ (engine->seqRevision, 1u);
    EXPECT_EQ (engine->noiseState, 1234567u);
    EXPECT_EQ (engine->activeVoiceMode, 0);
    EXPECT_EQ (engine->cachedGainDb, 1.0e9f);
    EXPECT_EQ (engine->cachedGain, 1.0f);
    EXPECT_TRUE (allVoicesIdle (*engine));

    for (int i = 0; i < kNumParameters; ++i)
    {
        const float expected = parameterTable[static_cast<size_t> (i)].defaultValue;
        EXPECT_EQ (engine->targetValues[i], expected) << i;
        EXPECT_EQ (engine->currentValues[i], expected) << i;
        EXPECT_EQ (engine->modulatedValues[i], expected) << i;
    }

    // One sine cycle over 32 points: quarter points at 0, 1, 0, -1.
    for (const auto& table : engine->lfoTables)
    {
        EXPECT_EQ (table[0], 0.0f);
        EXPECT_EQ (table[8], 1.0f);
        EXPECT_NEAR (table[16], 0.0f, 1.0e-7f);
        EXPECT_EQ (table[24], -1.0f);
        EXPECT_FLOAT_EQ (table[4], std::numbers::sqrt2_v<float> / 2.0f);
    }

    for (const float step : engine->seqSteps)
        EXPECT_EQ (step, 0.0f);

    for (int k = 0; k < SynthEngine::kExtraOscillators; ++k)
    {
        EXPECT_EQ (engine->extraBanks[k], nullptr);
        EXPECT_EQ (engine->cachedExtraTune[k], 1.0e9f);
    }

    for (const auto& contour : engine->contours)
    {
        EXPECT_FALSE (contour.enabled);
        EXPECT_EQ (contour.count, 2);
    }

    const auto& taps = kest::dsp::decimatorTaps();

    for (size_t j = 0; j < taps.size(); ++j)
        EXPECT_EQ (engine->decimatorTaps[j], taps[j]) << j;
}

// Worked example: at 44100 Hz the internal rate is 176400 and 176400 x 0.003 = 529.2, which
// truncates to 529; at 8000 Hz, 32000 x 0.003 = 96.
TEST_F (SynthEngineTest, SetSampleRateDerivesTheRateConstants)
{
    struct Case
    {
        double sampleRate;
        int crossfadeSamples; // trunc (4 x rate x 3 ms)
    };

    constexpr std::array<Case, 5> cases { {
        { 8000.0, 96 },
        { 44100.0, 529 },
        { 48000.0, 576 },
        { 96000.0, 1152 },
        { 192000.0, 2304 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        engine->setSampleRate (c.sampleRate);

        EXPECT_EQ (engine->sampleRate, c.sampleRate);
        EXPECT_EQ (engine->internalRate(), 4.0 * c.sampleRate);
        EXPECT_EQ (engine->crossfadeSamples(), c.crossfadeSamples);

        // c = 1 - exp(-1 / (rate x tau)): after one time constant's worth of samples the
        // glide has covered 1 - 1/e of the way.
        const double parameterSamples = c.sampleRate * 0.005;
        // Parameter smoothing runs at the output rate with a 5 ms time constant, and random
        // smoothing runs at the 4x internal rate with 80 ms, so at 48000 Hz these come to 240 and
        // 15360 samples.
        const double randomSamples = 4.0 * c.sampleRate * 0.08;
        EXPECT_FLOAT_EQ (engine->parameterSmoothCoefficient, static_cast<float> (1.0 - std::exp (-1.0 / parameterSamples)));
        EXPECT_FLOAT_EQ (engine->randomSmoothCoefficient, static_cast<float> (1.0 - std::exp (-1.0 / randomSamples)));
        // Raising (1 - c) to the time constant's sample count must leave about 1/e; the random
        // check is looser because of its larger count.
        EXPECT_NEAR (std::pow (1.0 - engine->parameterSmoothCoefficient, parameterSamples), std::exp (-1.0), 1.0e-4);
        EXPECT_NEAR (std::pow (1.0 - engine->randomSmoothCoefficient, randomSamples), std::exp (-1.0), 1.0e-3);

        // The 8 Hz DC blocker's pole.
        EXPECT_FLOAT_EQ (engine->dcBlockerPole, static_cast<float> (std::exp (-2.0 * std::numbers::pi * 8.0 / c.sampleRate)));
    }
}

// setSampleRate drops every voice, the MIDI state, clocks, counters, noise, filter histories, the
// fade and the cached gain and tune, putting the caches back to their 1.0e9 sentinel. It keeps the
// targets, modulated values, LFO tables, sequencer steps, contours, limits, tempo and the last
// displayed values.
TEST_F (SynthEngineTest, SetSampleRateStartsAfreshButKeepsSoundAndLimits)
{
    makeBusy (*engine);
    engine->cachedExtraTune[1] = 3.0f;
    engine->cachedGainDb = -12.0f;
    const std::unique_ptr<SynthEngine> before = std::make_unique<SynthEngine> (*engine);

    engine->setSampleRate (96000.0);

    EXPECT_TRUE (allVoicesIdle (*engine));
    expectChannelStateCleared (*engine);
    EXPECT_EQ (engine->noteOrderCounter, 0u);
    EXPECT_EQ (engine->voiceCounter, 0u);
    EXPECT_EQ (engine->noiseState, 1234567u);
    EXPECT_EQ (engine->lfoPhases[0], 0.0);
    EXPECT_EQ (engine->lfoPhases[2], 0.0);
    EXPECT_EQ (engine->seqPhase, 0.0);
    EXPECT_EQ (engine->songPosition, 0.0);
    EXPECT_FALSE (engine->songPositionValid);
    EXPECT_FALSE (engine->transportPlaying);
    EXPECT_EQ (engine->decimatorHistory[10], 0.0f);
    EXPECT_EQ (engine->decimatorIndex, 0);
    EXPECT_EQ (engine->dcLastInput, 0.0f);
    EXPECT_EQ (engine->dcLastOutput, 0.0f);
    EXPECT_EQ (engine->fadeSamplesLeft, 0);
    EXPECT_EQ (engine->lastMixSample, 0.0f);
    EXPECT_EQ (engine->fadeFromSample, 0.0f);
    EXPECT_EQ (engine->cachedExtraTune[1], 1.0e9f);
    EXPECT_EQ (engine->cachedGainDb, 1.0e9f);

    // The mode the targets ask for is in force at once; smoothing restarts from the targets.
    EXPECT_EQ (engine->activeVoiceMode, 2);
    EXPECT_EQ (engine->currentValues[param::filter1Cutoff], 500.0f);

    EXPECT_EQ (engine->targetValues[param::filter1Cutoff], 500.0f);
    EXPECT_EQ (engine->modulatedValues[param::filter1Cutoff], 800.0f);
    EXPECT_EQ (engine->lfoTables[1][3], 0.123f);
    EXPECT_EQ (engine->seqSteps[4], 0.5f);
    EXPECT_TRUE (engine->contours[2].enabled);
    EXPECT_EQ (engine->maxPolyphony, 4);
    EXPECT_EQ (engine->pitchBendRange, 12);
    EXPECT_TRUE (engine->unisonActive);
    EXPECT_EQ (engine->seqRevision, 9u);
    EXPECT_EQ (engine->tempo, 140.0);
    EXPECT_EQ (engine->lastSeqStep, before->lastSeqStep);
    EXPECT_EQ (engine->lastLfo2Value, before->lastLfo2Value);
}

// reset silences the voices and clears the MIDI, decimator, DC blocker, fade and last displayed
// values. The LFO and sequencer phases, song position, counters, noise state, rate constants and
// the smoothed values, still at 700 against a 500 target, run on.
TEST_F (SynthEngineTest, ResetSilencesAndClearsMidiWhileClocksRunOn)
{
    makeBusy (*engine);
    const std::unique_ptr<SynthEngine> before = std::make_unique<SynthEngine> (*engine);

    engine->reset();

    EXPECT_TRUE (allVoicesIdle (*engine));
    EXPECT_EQ (engine->voices[3].note, -1);
    expectChannelStateCleared (*engine);
    EXPECT_EQ (engine->decimatorHistory[10], 0.0f);
    EXPECT_EQ (engine->decimatorIndex, 0);
    EXPECT_EQ (engine->dcLastInput, 0.0f);
    EXPECT_EQ (engine->dcLastOutput, 0.0f);
    EXPECT_EQ (engine->lastMixSample, 0.0f);
    EXPECT_EQ (engine->fadeFromSample, 0.0f);
    EXPECT_EQ (engine->fadeSamplesLeft, 0);

    for (const float value : { engine->lastLfoPhase[1], engine->lastSeqPosition, engine->lastModEnvelope1Position,
                               engine->lastModEnvelope2Position, engine->lastAmpEnvelopePosition, engine->lastLfo1Value,
                               engine->lastLfo2Value, engine->lastLfo3Value, engine->lastModEnvelope1Value,
                               engine->lastModEnvelope2Value, engine->lastSeqValue })
        EXPECT_EQ (value, 0.0f);

    EXPECT_EQ (engine->lastSeqStep, 0);

    EXPECT_EQ (engine->lfoPhases[0], 0.1);
    EXPECT_EQ (engine->lfoPhases[2], 0.3);
    EXPECT_EQ (engine->seqPhase, 2.5);
    EXPECT_EQ (engine->songPosition, 17.0);
    EXPECT_EQ (engine->noteOrderCounter, 5u);
    EXPECT_EQ (engine->voiceCounter, 8u);
    EXPECT_EQ (engine->seqRevision, 9u);
    EXPECT_EQ (engine->noiseState, 42u);
    EXPECT_EQ (engine->parameterSmoothCoefficient, before->parameterSmoothCoefficient);
    EXPECT_EQ (engine->currentValues[param::filter1Cutoff], 700.0f);
    EXPECT_EQ (engine->targetValues[param::filter1Cutoff], 500.0f);
    EXPECT_EQ (engine->maxPolyphony, 4);
    EXPECT_EQ (engine->pitchBendRange, 12);
}

// Polyphony 1, 2, 4 and 8 are kept, while 3, 0, 16, -1 and INT_MIN all become 8, so a value
// between the allowed ones is not rounded to a neighbour. Bend range is clamped to 1..24: 0 and -5
// become 1, and 48 and INT_MAX become 24.
TEST_F (SynthEngineTest, SetVoiceLimitsCoercesOutOfRangeValues)
{
    struct Case
    {
        int polyphony;
        int bendRange;
        int expectedPolyphony;
        int expectedBendRange;
    };

    constexpr std::array<Case, 9> cases { {
        { 1, 1, 1, 1 },
        { 2, 12, 2, 12 },
        { 4, 24, 4, 24 },
        { 8, 2, 8, 2 },
        { 3, 0, 8, 1 },
        { 0, 48, 8, 24 },
        { 16, -5, 8, 1 },
        { -1, 7, 8, 7 },
        { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 8, 24 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.polyphony << ", " << c.bendRange);
        engine->setVoiceLimits (c.polyphony, c.bendRange);
        EXPECT_EQ (engine->maxPolyphony, c.expectedPolyphony);
        EXPECT_EQ (engine->pitchBendRange, c.expectedBendRange);
    }
}

// Only voice mode 0 cuts the voices at or above the new limit and starts a crossfade; modes 1 and
// 2, and raising the limit, leave all the voices sounding.
TEST_F (SynthEngineTest, LoweringPolyphonyCutsHigherVoicesInPolyModeOnly)
{
    struct Case
    {
        float voiceMode;
        int from;
        int to;
        int survivors;
        bool crossfade;
    };

    constexpr std::array<Case, 5> cases { {
        { 0.0f, 8, 2, 2, true },
        { 0.0f, 4, 1, 1, true },
        { 0.0f, 2, 4, kVoices, false }, // raising cuts nothing
        { 1.0f, 8, 2, kVoices, false },
        { 2.0f, 8, 1, kVoices, false },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.voiceMode << ", " << c.from << " -> " << c.to);
        engine = std::make_unique<SynthEngine>();
        makeBusy (*engine);
        engine->targetValues[param::voiceMode] = c.voiceMode;
        // Zeroing the fade and setting the last mix sample to 0.25 makes a started crossfade show
        // up as 576 samples from 0.25. That count is trunc(4 x 48000 x 0.003) at the default rate,
        // and without a crossfade the fade start keeps makeBusy's 0.4.
        engine->fadeSamplesLeft = 0;
        engine->lastMixSample = 0.25f;
        engine->maxPolyphony = c.from;

        engine->setVoiceLimits (c.to, 12);

        for (int v = 0; v < kVoices; ++v)
            EXPECT_EQ (engine->voices[v].isIdle(), v >= c.survivors) << v;

        EXPECT_EQ (engine->voices[0].note, 60);
        EXPECT_EQ (engine->fadeSamplesLeft, c.crossfade ? 576 : 0);
        EXPECT_EQ (engine->fadeFromSample, c.crossfade ? 0.25f : 0.4f);
        EXPECT_EQ (engine->maxPolyphony, c.to);
    }
}

// A held bend is rebuilt as the stored wheel position times the new range, so every channel's bend
// follows the new range.
TEST_F (SynthEngineTest, BendRangeChangeRescalesAHeldBend)
{
    // The wheel fully up reads (16383 - 8192) / 8192.
    constexpr float fullyUp = 8191.0f / 8192.0f;
    engine->pitchWheel[1] = fullyUp;
    engine->pitchBend[1] = 2.0f * fullyUp;
    engine->pitchWheel[9] = -1.0f;
    engine->pitchBend[9] = -2.0f;

    engine->setVoiceLimits (8, 12);

    // Channel 9's wheel at -1 gives -12, and channel 0's wheel at 0 keeps its bend at 0.
    EXPECT_EQ (engine->pitchBend[1], 11.99853515625f); // 12 x 8191 / 8192
    EXPECT_EQ (engine->pitchBend[9], -12.0f);
    EXPECT_EQ (engine->pitchBend[0], 0.0f);
}

// Because SynthEngine is trivially copyable, the copy constructor copies every member. The copy
// and the original, given the same calls, must stay identical, and later writes to the copy must
// not reach the original.
TEST_F (SynthEngineTest, CopyIsIndependentAndBehavesLikeTheOriginal)
{
    static_assert (std::is_trivially_copyable_v<SynthEngine>);

    makeBusy (*engine);
    const std::unique_ptr<SynthEngine> copy = std::make_unique<SynthEngine> (*engine);
    expectSameEngineState (*engine, *copy);

    for (SynthEngine* e : { engine.get(), copy.get() })
    {
        e->targetValues[param::voiceMode] = 0.0f;
        e->setVoiceLimits (2, 24);
    }

    expectSameEngineState (*engine, *copy);
    // After the limit drops to 2 in voice mode 0, voice 1 is still held while voice 2 has been
    // cut.
    EXPECT_TRUE (copy->voices[1].keyDown);
    EXPECT_TRUE (copy->voices[2].isIdle());

    for (SynthEngine* e : { engine.get(), copy.get() })
    {
        e->reset();
        e->setSampleRate (44100.0);
        e->setVoiceLimits (1, 3);
    }

    expectSameEngineState (*engine, *copy);

    copy->targetValues[param::aTune] = 5.0f;
    copy->voices[0].note = 12;
    copy->lfoTables[0][1] = 0.5f;
    EXPECT_EQ (engine->targetValues[param::aTune], 0.0f);
    EXPECT_EQ (engine->voices[0].note, -1);
    EXPECT_NE (engine->lfoTables[0][1], 0.5f);
}
} // namespace
