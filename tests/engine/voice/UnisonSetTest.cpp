/*
 * Tests for the unison engine set: how the "unisonVoices" value picks one, two or seven engines,
 * how the detune shifts each engine's six tune targets and is clamped, how joining copies start as
 * clones of the main engine and begin the count-change crossfade, and how running copies pick up
 * the main engine's shared data while idle copies are left alone. Each test starts from a fresh
 * set and main engine in the fixture, writes into the parameter array, calls syncUnisonEngines or
 * applyEngineParameters, and then reads engine fields directly.
 */
#include "engine/voice/UnisonSet.h"

#include "EngineTestSupport.h"
#include "support/ParameterDefaults.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
using kest::test::expectSameEngineState;
using kest::test::expectSameVoice;
using kest::test::makeBusy;

// The six tune parameters that the detune shifts; other targets are expected to pass through
// unchanged.
constexpr std::array<int, 6> kTunes { param::aTune, param::bTune, param::cTune, param::dTune, param::eTune, param::fTune };

// Detune positions from the most flattened engine up, as multiples of "unisonDetune".
constexpr std::array<double, 7> kSevenPositions { -1.0, -13.0 / 21.0, -1.0 / 3.0, 0.0, 1.0 / 3.0, 13.0 / 21.0, 1.0 };

class UnisonSetTest : public ::testing::Test
{
protected:
    // Index 0 is the main engine and index k from 1 up maps to copies[k - 1], so copies holds only
    // the engines beyond the main one.
    SynthEngine& engineAt (int index) { return index == 0 ? *main : unison->copies[index - 1]; }

    // Unlike a settled run, this leaves any crossfade the sync started pending, so tests that need
    // a settled set zero fadeRemaining themselves.
    void runEngines (float unisonVoices)
    {
        values[param::unisonVoices] = unisonVoices;
        syncUnisonEngines (*unison, *main, values);
    }

    std::unique_ptr<UnisonSet> unison = std::make_unique<UnisonSet>();
    std::unique_ptr<SynthEngine> main = std::make_unique<SynthEngine>();
    std::array<float, kNumParameters> values = kest::test::defaultParameterValues();
};

// A fresh set runs one engine with no fade pending, and with one engine the main engine's tune
// target keeps its default, undetuned.
TEST_F (UnisonSetTest, NewSetRunsTheMainEngineAlone)
{
    EXPECT_EQ (unison->activeCount, 1);
    EXPECT_EQ (unison->fadeRemaining, 0);
    EXPECT_EQ (unison->fadeLength, 1);
    EXPECT_EQ (unison->spreadSmoothing, 0.004f);
    EXPECT_EQ (unison->smoothedSpread, 0.0f);

    applyEngineParameters (*unison, *main, values);

    EXPECT_FALSE (main->unisonActive);
    EXPECT_EQ (main->targetValues[param::aTune], 0.0f);
}

TEST_F (UnisonSetTest, VoicesSettingChoosesOneTwoOrSevenEngines)
{
    struct Case
    {
        float unisonVoices;
        int engines;
    };

    // The cutoffs fall halfway between choices: below 0.5 gives one engine, 0.5 up to below 1.5
    // gives two, so 1.49 still gives two, and 1.5 and above gives seven.
    constexpr std::array<Case, 7> cases { {
        { 0.0f, 1 }, { 0.49f, 1 }, { 0.5f, 2 }, { 1.0f, 2 }, { 1.49f, 2 }, { 1.5f, 7 }, { 2.0f, 7 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unisonVoices);
        runEngines (c.unisonVoices);
        EXPECT_EQ (unison->activeCount, c.engines);

        // The unison flag is set only when more than one engine runs; with one engine the main
        // engine's flag stays false.
        for (int e = 0; e < c.engines; ++e)
            EXPECT_EQ (engineAt (e).unisonActive, c.engines > 1) << e;
    }
}

TEST_F (UnisonSetTest, TwoEnginesDetuneInOppositeDirections)
{
    // 12 cents is 0.12 semitones: the main engine moves down and the copy up from each tune's own
    // value, so cTune 7 becomes 6.88 and 7.12.
    values[param::unisonDetune] = 12.0f;
    values[param::cTune] = 7.0f;
    runEngines (1.0f);

    for (const int tune : kTunes)
    {
        SCOPED_TRACE (parameterTable[static_cast<size_t> (tune)].id);
        const float base = values[static_cast<size_t> (tune)];
        EXPECT_NEAR (main->targetValues[tune], base - 0.12f, 1.0e-6f);
        EXPECT_NEAR (unison->copies[0].targetValues[tune], base + 0.12f, 1.0e-6f);
    }

    EXPECT_EQ (main->targetValues[param::filter1Cutoff], values[param::filter1Cutoff]);
    EXPECT_EQ (unison->copies[0].targetValues[param::unisonDetune], 12.0f);
}

TEST_F (UnisonSetTest, DetuneIsClampedToTheTuneRange)
{
    // 50 cents is 0.5 semitones, and the results stop at ±24: aTune 24 gives 23.5 for the main
    // engine, while the copy's 24.5 is clamped to 24. bTune -24 gives the main engine -24.5,
    // clamped to -24, and the copy -23.5.
    values[param::unisonDetune] = 50.0f;
    values[param::aTune] = 24.0f;
    values[param::bTune] = -24.0f;
    runEngines (1.0f);

    EXPECT_FLOAT_EQ (main->targetValues[param::aTune], 23.5f);
    EXPECT_EQ (unison->copies[0].targetValues[param::aTune], 24.0f);
    EXPECT_EQ (main->targetValues[param::bTune], -24.0f);
    EXPECT_FLOAT_EQ (unison->copies[0].targetValues[param::bTune], -23.5f);
}

TEST_F (UnisonSetTest, JoiningCopiesStartAsTheMainEngineAndCrossfade)
{
    makeBusy (*main);
    unison->fadeLength = 144;
    // On a count change the last output frame becomes fadeFrom, and fadeRemaining is set to
    // fadeLength, so the crossfade starts from what was last heard.
    unison->lastOutput[0] = 0.3f;
    unison->lastOutput[1] = -0.2f;
    values[param::unisonDetune] = 21.0f;

    runEngines (2.0f);

    EXPECT_EQ (unison->activeCount, 7);
    EXPECT_EQ (unison->fadeRemaining, 144);
    EXPECT_EQ (unison->fadeFrom[0], 0.3f);
    EXPECT_EQ (unison->fadeFrom[1], -0.2f);

    for (int e = 0; e < 7; ++e)
    {
        SCOPED_TRACE (e);
        SynthEngine& engine = engineAt (e);

        // The copy carries the main engine's sounding voices, clocks and histories.
        for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
            expectSameVoice (engine.voices[v], main->voices[v]);

        // These values are expected to be the ones makeBusy left in the main engine, now copied
        // into every joining engine.
        EXPECT_EQ (engine.lfoPhases[2], 0.3);
        EXPECT_EQ (engine.decimatorHistory[10], 0.5f);
        EXPECT_EQ (engine.sampleRate, main->sampleRate);

        // 21 cents times the position, in semitones.
        for (const int tune : kTunes)
            EXPECT_NEAR (engine.targetValues[tune], kSevenPositions[static_cast<size_t> (e)] * 0.21, 1.0e-6) << tune;
    }
}

TEST_F (UnisonSetTest, BackToOneEngineLeavesCopiesAsTheyAreAndUndetunesTheMain)
{
    values[param::unisonDetune] = 30.0f;
    runEngines (2.0f);
    unison->fadeRemaining = 0;
    unison->lastOutput[0] = 0.7f;
    unison->copies[4].voices[2].note = 50;

    runEngines (0.0f);

    EXPECT_EQ (unison->activeCount, 1);
    EXPECT_EQ (unison->fadeRemaining, unison->fadeLength);
    EXPECT_EQ (unison->fadeFrom[0], 0.7f);
    EXPECT_FALSE (main->unisonActive);

    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (main->targetValues[i], values[static_cast<size_t> (i)]) << i;

    EXPECT_TRUE (unison->copies[4].unisonActive);
    EXPECT_FLOAT_EQ (unison->copies[4].targetValues[param::aTune], 0.3f * 13.0f / 21.0f);
    EXPECT_EQ (unison->copies[4].voices[2].note, 50);
}

TEST_F (UnisonSetTest, UnchangedCountStartsNoCrossfadeAndKeepsCopiesPlaying)
{
    runEngines (1.0f);
    unison->fadeRemaining = 0;
    unison->copies[0].voices[0].note = 50;

    // With the same count a second time, the sync starts no fade and the running copy keeps its
    // voices.
    runEngines (1.0f);

    EXPECT_EQ (unison->fadeRemaining, 0);
    EXPECT_EQ (unison->copies[0].voices[0].note, 50);
}

TEST_F (UnisonSetTest, RunningCopiesFollowTheMainEnginesShapeDataClockAndLimits)
{
    runEngines (1.0f);

    const auto bank = makeEmptyBank();
    main->contours[1].enabled = true;
    main->contours[1].points[1].y = -0.5f;
    main->lfoTables[2][5] = 0.42f;
    main->seqSteps[7] = 0.9f;
    main->extraBanks[3] = bank.get();
    main->tempo = 140.0;
    main->songPosition = 3.5;
    main->songPositionValid = true;
    main->transportPlaying = true;
    main->setVoiceLimits (4, 12);
    // The copy keeps its own wheel position while the bend range of 12 comes from the main engine,
    // so its bend becomes 0.5 × 12 = 6.
    unison->copies[0].pitchWheel[0] = 0.5f;
    // With two engines, copy 1 is engine 2 and does not run; this snapshot shows that the sync
    // leaves it untouched.
    const std::unique_ptr<SynthEngine> idleCopyBefore = std::make_unique<SynthEngine> (unison->copies[1]);

    syncUnisonEngines (*unison, *main, values);

    const SynthEngine& running = unison->copies[0];
    EXPECT_TRUE (running.contours[1].enabled);
    EXPECT_EQ (running.contours[1].points[1].y, -0.5f);
    EXPECT_EQ (running.lfoTables[2][5], 0.42f);
    EXPECT_EQ (running.seqSteps[7], 0.9f);
    EXPECT_EQ (running.extraBanks[3], bank.get());
    EXPECT_EQ (running.tempo, 140.0);
    EXPECT_EQ (running.songPosition, 3.5);
    EXPECT_TRUE (running.songPositionValid);
    EXPECT_TRUE (running.transportPlaying);
    EXPECT_EQ (running.maxPolyphony, 4);
    EXPECT_EQ (running.pitchBendRange, 12);
    EXPECT_EQ (running.pitchBend[0], 6.0f);

    // Engines that do not run are not touched.
    expectSameEngineState (unison->copies[1], *idleCopyBefore);
}

// Each listed sequencer edit raises seqRevision by one in all seven engines, but only on a call
// whose value differs. Neighbours just outside the listed block, seqClock and unisonDetune never
// count.
TEST_F (UnisonSetTest, SequenceEditsCountOncePerCallInEveryEngine)
{
    struct Case
    {
        int index;
        float value;
        bool counts;
    };

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr std::array<Case, 12> cases { {
        { param::seqSteps, 8.0f, true },
        { param::seqDirection, 3.0f, true },
        { param::seqSwing, 0.5f, true },
        { param::seqGate1, 0.0f, true },
        { param::seqChance17, 0.25f, true },
        { param::seqTie1, 1.0f, true },
        { param::seqTie32, 1.0f, true },
        { param::seqTie32, nan, true },
        { param::seqClock, 2.0f, false },
        { param::seqDirection - 1, 1.0f, false },
        { param::seqTie32 + 1, 0.5f, false },
        { param::unisonDetune, 40.0f, false },
    } };

    runEngines (2.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameterTable[static_cast<size_t> (c.index)].id);
        auto edited = values;
        edited[static_cast<size_t> (c.index)] = c.value;

        for (int call = 0; call < 2; ++call)
        {
            // Revisions are recorded before every call, so each call is checked on its own.
            std::array<std::uint64_t, 7> revisions {};

            for (int e = 0; e < 7; ++e)
                revisions[static_cast<size_t> (e)] = engineAt (e).seqRevision;

            applyEngineParameters (*unison, *main, edited);

            // A NaN never equals itself, so it counts on every call; a real edit only once.
            const bool expectCount = c.counts && (call == 0 || std::isnan (c.value));

            for (int e = 0; e < 7; ++e)
                EXPECT_EQ (engineAt (e).seqRevision, revisions[static_cast<size_t> (e)] + (expectCount ? 1u : 0u)) << "engine " << e << ", call " << call;
        }

        // Restoring the base values makes the next case's first call a real change.
        applyEngineParameters (*unison, *main, values);
    }
}
} // namespace
