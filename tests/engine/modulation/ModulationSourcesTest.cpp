/*
 * Drives SynthEngine's modulation sources one internal sample at a time and checks clocks, LFOs,
 * random and sequencer sources, source filling, route application and allocation. The fixture owns
 * a fresh engine at 120 BPM, with voice 0 holding note 60 at full velocity. step advances the
 * shared clocks first and then hands their tick to voice 0's stepVoiceModulation, so engine phases
 * move before the voice reads them. run repeats step over a duration and passes each frame to an
 * optional callback. Tests that need a clean state replace the engine, and value and voice follow
 * the new one because they read through the pointer.
 */
#include "engine/ParameterIds.h"
#include "engine/dsp/XorShift.h"
#include "engine/modulation/ExactValues.h"
#include "engine/modulation/LfoShape.h"
#include "engine/voice/SynthEngine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace
{
// 48 kHz output, so the sources run at 192 kHz.
constexpr double kInternalRate = 192000.0;

class EngineModulation : public ::testing::Test
{
protected:
    EngineModulation()
    {
        // The clocked expectations below all rest on this tempo: a quarter note is 2 Hz, a
        // sixteenth 8 Hz.
        engine->tempo = 120.0;
        voice().note = 60;
        voice().velocity = 1.0f;
    }

    Voice& voice (int index = 0) { return engine->voices[index]; }
    float& value (int parameter) { return engine->currentValues[parameter]; }

    // One internal sample of the clocks and of voice 0's sources.
    ModulationFrame step()
    {
        const auto clocks = engine->advanceModulationClocks();
        return engine->stepVoiceModulation (voice(), clocks);
    }

    // Rounds seconds to whole internal samples, e.g. 0.1 s is 19200 steps at 192 kHz.
    void run (double seconds, const std::function<void (const ModulationFrame&)>& each = {})
    {
        const auto samples = static_cast<int> (std::lround (seconds * kInternalRate));
        for (int i = 0; i < samples; ++i)
        {
            const auto frame = step();
            if (each)
                each (frame);
        }
    }

    // Held by pointer so a test can swap in a fresh engine between cases without rebuilding the
    // fixture.
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
};

using LfoClock = EngineModulation;
using Lfo = EngineModulation;
using RandomSource = EngineModulation;
using SequencerClock = EngineModulation;
using Sequencer = EngineModulation;
using ModulationSources = EngineModulation;
} // namespace

TEST_F (LfoClock, ClockedLfoRunsAtItsTempoDivisionWhateverItsRate)
{
    struct Case { const char* name; float clock; float rate; float rateOffset; double voicePhase; double enginePhase; };
    // After 0.1 s, free at 3 Hz gives 0.3; a routed offset of 0.5 makes the voice run at 3.5 Hz,
    // giving 0.35, while the engine phase stays at 0.3; 0.05 - 1 clamps to 0.05 Hz, giving 0.005.
    const Case cases[] = {
        { "1/4 at 120 BPM is 2 Hz", 4, 20.0f, 5.0f, 0.2, 0.2 },
        { "1/16 is 8 Hz", 8, 0.05f, 0.0f, 0.8, 0.8 },
        { "2 bars is 0.25 Hz", 1, 3.0f, 0.0f, 0.025, 0.025 },
        { "free at 3 Hz", 0, 3.0f, 0.0f, 0.3, 0.3 },
        { "routed rate moves only the voice's own phase", 0, 3.0f, 0.5f, 0.35, 0.3 },
        { "voice rate clamped to 0.05 Hz", 0, 0.05f, -1.0f, 0.005, 0.005 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new engine per case, so every case starts from the initial phases.
        engine = std::make_unique<SynthEngine>();
        value (param::lfo1Clock) = c.clock;
        value (param::lfoRate) = c.rate;
        voice().lfoRateOffsets[0] = c.rateOffset;

        run (0.1);

        EXPECT_NEAR (voice().lfo1Phase, c.voicePhase, 1.0e-9);
        EXPECT_NEAR (engine->lfoPhases[0], c.enginePhase, 1.0e-9);
    }
}

TEST_F (LfoClock, TransportPlaybackLocksAClockedLfoToTheHostPosition)
{
    value (param::lfo1Mode) = 2.0f;
    value (param::lfo1Clock) = 2.0f; // 1 bar
    // A song position of 3.5 quarter notes is 3.5 / 4 = 0.875 of a one-bar cycle.
    engine->songPosition = 3.5;
    engine->songPositionValid = true;

    const auto frame = step();
    EXPECT_NEAR (engine->lastLfoPhase[0], 0.875f, 1.0e-6f);
    EXPECT_NEAR (frame.lfo1, std::sin (2.0 * std::numbers::pi * 0.875), 1.0e-6);

    // Without a host position the shared phase runs free at the clocked speed, 0.5 Hz.
    engine = std::make_unique<SynthEngine>();
    value (param::lfo1Mode) = 2.0f;
    value (param::lfo1Clock) = 2.0f;
    run (0.5);
    // At 0.5 Hz, 0.5 s covers a quarter cycle.
    EXPECT_NEAR (engine->lfoPhases[0], 0.25, 1.0e-9);
}

TEST_F (LfoClock, EnginePhasesWrapAsEachPhaseOnItsOwnWould)
{
    // The engine's three phases are looked at together: each must still read where it stood
    // and move on to exactly the bits its own wrap gives, whichever of them leaves the cycle.
    struct Case { const char* name; double start[3]; float rates[3]; };
    const Case cases[] = {
        { "all inside", { 0.1, 0.5, 0.9 }, { 2.0f, 0.7f, 4.0f } },
        { "first about to wrap", { 1.0 - 1.0e-6, 0.5, 0.2 }, { 20.0f, 0.05f, 0.05f } },
        { "second about to wrap", { 0.3, 1.0 - 1.0e-6, 0.2 }, { 0.05f, 20.0f, 0.05f } },
        { "third about to wrap", { 0.3, 0.2, 1.0 - 1.0e-6 }, { 0.05f, 0.05f, 20.0f } },
        { "outside the cycle", { -0.25, 1.0, 3.5 }, { 1.0f, 1.0f, 1.0f } },
        { "negative zero", { -0.0, 0.0, -0.0 }, { 0.05f, 20.0f, 3.0f } },
    };
    const int rateParameters[] { param::lfoRate, param::lfo2Rate, param::lfo3Rate };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine = std::make_unique<SynthEngine>();
        double expected[3];

        for (int lfo = 0; lfo < 3; ++lfo)
        {
            value (rateParameters[lfo]) = c.rates[lfo];
            engine->lfoPhases[lfo] = c.start[lfo];
            expected[lfo] = c.start[lfo];
        }

        // The increments are computed once and passed to every tick, so the expected phases can be
        // stepped with the very same values.
        const auto steps = engine->modulationClockSteps();

        for (int i = 0; i < 4; ++i)
        {
            const auto tick = engine->advanceModulationClocks (steps);

            for (int lfo = 0; lfo < 3; ++lfo)
            {
                // The tick reports the phase as it stood before this step, bit for bit, so a -0.0
                // start must come back as -0.0.
                EXPECT_EQ (std::bit_cast<std::uint64_t> (tick.lfoPhases[lfo]), std::bit_cast<std::uint64_t> (expected[lfo])) << "lfo " << lfo;
                // Each phase's expected successor is its own wrap of its own sum, independent of
                // the other two.
                expected[lfo] = kest::dsp::wrapPhase (expected[lfo] + steps.lfoIncrements[lfo]);
                EXPECT_EQ (std::bit_cast<std::uint64_t> (engine->lfoPhases[lfo]), std::bit_cast<std::uint64_t> (expected[lfo])) << "lfo " << lfo;
            }
        }
    }
}

// The engine's phases are looked at together by their bits, against those of 1: a phase the
// step carries exactly onto 1 has left the cycle and must wrap to 0, alone among phases that
// stay inside, whichever LFO's it is.
TEST_F (LfoClock, AnEnginePhaseMovedExactlyOntoOneWrapsAlone)
{
    const int rateParameters[] { param::lfoRate, param::lfo2Rate, param::lfo3Rate };
    constexpr double kInsidePhase = 0.25;

    for (int onto = 0; onto < 3; ++onto)
    {
        SCOPED_TRACE (::testing::Message() << "LFO " << onto << " onto 1");
        engine = std::make_unique<SynthEngine>();

        for (int lfo = 0; lfo < 3; ++lfo)
            value (rateParameters[lfo]) = 3.0f;

        const auto steps = engine->modulationClockSteps();
        const double increment = steps.lfoIncrements[onto];
        ASSERT_GT (increment, 0.0);

        // The start whose sum with the increment rounds to exactly 1.
        double start = 1.0 - increment;
        while (start + increment < 1.0)
            start = std::nextafter (start, 2.0);
        while (start + increment > 1.0)
            start = std::nextafter (start, 0.0);
        ASSERT_EQ (start + increment, 1.0);

        for (int lfo = 0; lfo < 3; ++lfo)
            engine->lfoPhases[lfo] = lfo == onto ? start : kInsidePhase;

        engine->advanceModulationClocks (steps);

        for (int lfo = 0; lfo < 3; ++lfo)
        {
            // The other phases start at 0.25 and move by one small increment without wrapping.
            const double expected = lfo == onto ? 0.0 : kInsidePhase + steps.lfoIncrements[lfo];
            EXPECT_EQ (std::bit_cast<std::uint64_t> (engine->lfoPhases[lfo]), std::bit_cast<std::uint64_t> (expected))
                << "LFO " << lfo << ": expected " << expected << ", got " << engine->lfoPhases[lfo];
        }
    }
}

TEST_F (Lfo, StartPhaseOneShotAndContourShapeTheOutput)
{
    // Start phase 0.25 on the 32-point sine reads its peak.
    value (param::lfo1Phase) = 0.25f;
    EXPECT_NEAR (step().lfo1, 1.0f, 1.0e-6f);

    // A one-shot stops at the end of its cycle and holds the last drawn point.
    engine = std::make_unique<SynthEngine>();
    // Mode 3 is the one-shot; at 20 Hz, 0.06 s is 1.2 cycles, so the phase passes the end and must
    // stop at exactly 1.0.
    value (param::lfo2Mode) = 3.0f;
    value (param::lfo2Rate) = 20.0f;
    run (0.06);
    EXPECT_EQ (voice().lfo2Phase, 1.0);
    // Index 31 is the table's last point, the one a finished one-shot holds.
    EXPECT_EQ (step().lfo2, engine->lfoTables[1][31]);

    // An enabled contour replaces the table.
    engine->contours[1].enabled = true;
    // The held output then comes from point 1 of the contour rather than from the table.
    engine->contours[1].points[1].y = -0.3f;
    EXPECT_FLOAT_EQ (step().lfo2, -0.3f);
}

TEST_F (RandomSource, HoldStepsExactlyWhenTheVoicesLfo3Wraps)
{
    // At 10 Hz, 0.35 s is 3.5 cycles, so exactly three wraps occur.
    value (param::lfo3Rate) = 10.0f;
    std::uint32_t expectedState = voice().randomState;
    int wraps = 0;

    double previousPhase = voice().lfo3Phase;
    float previousHold = voice().randomHold;
    run (0.35, [&] (const ModulationFrame&) {
        // A wrap shows as the phase falling below its previous value.
        const bool wrapped = voice().lfo3Phase < previousPhase;
        if (wrapped)
        {
            ++wraps;
            // expectedState mirrors the voice's generator, so each wrap must draw exactly one new
            // value, and the final states must match.
            EXPECT_EQ (voice().randomHold, kest::dsp::nextBipolarRandom (expectedState));
        }
        else
        {
            EXPECT_EQ (voice().randomHold, previousHold);
        }
        previousPhase = voice().lfo3Phase;
        previousHold = voice().randomHold;
    });
    EXPECT_EQ (wraps, 3);
    EXPECT_EQ (voice().randomState, expectedState);
}

TEST_F (RandomSource, OneShotLfo3StepsTheHoldOnce)
{
    value (param::lfo3Mode) = 3.0f;
    // At 20 Hz, 0.2 s would be four cycles, but a one-shot completes only one, so the hold steps
    // once.
    value (param::lfo3Rate) = 20.0f;

    int changes = 0;
    float previous = voice().randomHold;
    run (0.2, [&] (const ModulationFrame&) {
        // Counts changes by exact float comparison, so any drift at all counts as a change.
        changes += kest::dsp::exactlyEquals (voice().randomHold, previous) ? 0 : 1;
        previous = voice().randomHold;
    });
    EXPECT_EQ (changes, 1);
}

TEST_F (RandomSource, SmoothFollowsTheHoldWith80MillisecondTimeConstant)
{
    // 0.05 Hz for 0.08 s moves the phase only 0.004, so no wrap disturbs the hold.
    value (param::lfo3Rate) = 0.05f; // no LFO 3 wrap within the test
    voice().randomHold = 0.8f;

    run (0.08);
    // One time constant in: 0.8 * (1 - e^-1) is about 0.506.
    EXPECT_NEAR (voice().randomSmooth, 0.8 * (1.0 - std::exp (-1.0)), 1.0e-4);
    EXPECT_EQ (voice().randomHold, 0.8f);
}

TEST_F (SequencerClock, Clock7At120BpmPlaysEightStepsPerSecond)
{
    value (param::seqClock) = 7.0f; // 1/16
    std::set<std::int64_t> counts;
    run (1.0, [&] (const ModulationFrame& frame) { counts.insert (frame.seqStepCount); });

    // Eight sixteenths per second at 120 BPM: step counts 0 to 7 appear and the phase ends at 8.
    EXPECT_EQ (counts, (std::set<std::int64_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_NEAR (voice().seqPhase, 8.0, 1.0e-6);
    EXPECT_NEAR (engine->seqPhase, 8.0, 1.0e-6);

    // Transport playback reads the host position: 2 quarter notes are 8 sixteenths.
    engine->songPosition = 2.0;
    engine->songPositionValid = true;
    engine->transportPlaying = true;
    value (param::seqMode) = 1.0f;
    const auto clocks = engine->advanceModulationClocks();
    EXPECT_EQ (clocks.seqPosition, 8.0);
    EXPECT_EQ (engine->stepVoiceModulation (voice(), clocks).seqStepCount, 8);
    // One internal sample at 120 BPM is 2 quarter notes per second / 192000 = 120 / (48000 * 60 *
    // 4) quarter notes.
    EXPECT_NEAR (engine->songPosition, 2.0 + 120.0 / (48000.0 * 60.0 * 4.0), 1.0e-12) << "the position moves on within the block";
}

TEST_F (Sequencer, VoicePlaysTheStepValuesInDirectionOrder)
{
    // At 120 BPM, 1/32 is 16 steps per second, so 0.5 s plays 8 steps; direction 2 is expected to
    // bounce at both ends.
    value (param::seqClock) = 8.0f; // 1/32: 16 steps per second
    value (param::seqSteps) = 4.0f;
    value (param::seqDirection) = 2.0f;
    const float steps[] = { 0.1f, 0.2f, 0.3f, 0.4f };
    std::copy (std::begin (steps), std::end (steps), engine->seqSteps);

    std::vector<int> played;
    run (0.5, [&] (const ModulationFrame& frame) {
        // Records a step only when the count moves past the last recorded index, giving one entry
        // per step played.
        if (played.empty() || frame.seqStepCount != static_cast<std::int64_t> (played.size()) - 1)
            played.push_back (frame.seqStep);
        ASSERT_EQ (frame.seqValue, steps[frame.seqStep]);
        ASSERT_EQ (engine->lastSeqStep, frame.seqStep);
    });
    EXPECT_EQ (played, (std::vector<int> { 0, 1, 2, 3, 2, 1, 0, 1 }));
}

TEST_F (Sequencer, EditedSequenceIsDecidedAgainOnlyWhenTheRevisionMoves)
{
    engine->seqSteps[0] = 0.6f;
    // Step 0 lasts 4 seconds at 120 BPM, far longer than the test, so every step call stays on it.
    value (param::seqClock) = 0.0f; // 2 bars per step: step 0 plays throughout
    EXPECT_EQ (step().seqValue, 0.6f);

    value (param::seqChance1) = 0.0f;
    // Chance 0 has not yet taken effect because the step's gate was decided when the step began.
    EXPECT_EQ (step().seqValue, 0.6f) << "the gate decision holds for the step";

    ++engine->seqRevision;
    // Moving the revision forces the decision again, and chance 0 now silences the step.
    EXPECT_EQ (step().seqValue, 0.0f);

    // Smoothing glides toward a new value; a voice's first value is taken at once.
    value (param::seqChance1) = 1.0f;
    value (param::seqSmooth) = 0.01f;
    ++engine->seqRevision;
    const float glided = step().seqValue;
    // With 0.01 s smoothing at 192 kHz, one sample moves 1 - e^(-1/1920), about 0.00052, of the
    // way toward 0.6.
    EXPECT_NEAR (glided, 0.6f * (1.0f - std::exp (-1.0f / (0.01f * 192000.0f))), 1.0e-6f);

    // A default voice has no previous sequencer value, so its first reading must jump straight to
    // 0.6.
    voice() = Voice {};
    voice().note = 60;
    EXPECT_EQ (step().seqValue, 0.6f);
}

TEST_F (ModulationSources, EachSourceComesFromTheVoiceItsChannelOrAParameter)
{
    auto& v = voice();
    v.note = 72;
    v.velocity = 0.6f;
    v.channel = 3;
    v.randomHold = -0.4f;
    v.randomSmooth = 0.25f;
    engine->modWheel[2] = 0.3f;
    engine->pressure[2] = 0.45f;
    engine->modWheel[0] = 0.9f;
    value (param::macro1) = 0.1f;
    value (param::macro2) = 0.9f;

    // Frame values are set by hand so fillSourceValues is checked apart from the clocks.
    ModulationFrame frame;
    frame.lfo1 = 0.11f;
    frame.lfo2 = 0.22f;
    frame.lfo3 = 0.33f;
    frame.modEnvelope1 = 0.44f;
    frame.modEnvelope2 = 0.55f;
    frame.seqValue = 0.66f;

    ModulationSourceValues sources;
    // Pre-filling with -9 shows that every slot is written.
    sources.fill (-9.0f);
    engine->fillSourceValues (v, frame, sources);

    // Key tracking reads 0.2 for note 72, and the wheel and pressure come from index 2 for channel
    // 3, not the 0.9 at index 0.
    const ModulationSourceValues expected { 0.0f, 0.11f, 0.44f, 0.6f, 0.2f, 0.22f, 0.33f, -0.4f, 0.25f, 0.3f, 0.45f, 0.1f, 0.9f, 0.66f, 0.55f };
    EXPECT_EQ (sources, expected);

    struct Case { int note; float tracking; };
    // Key tracking is (note - 60) / 60: 60 -> 0, 120 -> 1, 0 -> -1, 90 -> 0.5.
    for (const auto& c : { Case { 60, 0.0f }, Case { 120, 1.0f }, Case { 0, -1.0f }, Case { 90, 0.5f } })
    {
        v.note = c.note;
        engine->fillSourceValues (v, frame, sources);
        EXPECT_EQ (sources[static_cast<size_t> (ModulationSource::keyTracking)], c.tracking) << c.note;
    }
}

TEST_F (ModulationSources, ModulatedValuesFollowTheLastVoiceOnlyWhileARouteActs)
{
    ModulationSourceValues sources {};

    // No active route: the voices read currentValues itself and the effects see it unchanged.
    engine->updateActiveRoutes();
    // voiceValues is poisoned so a pointer into it, or a copy from it, would show.
    std::fill (std::begin (engine->voiceValues), std::end (engine->voiceValues), -5.0f);
    // With no route, applyRoutes returns currentValues itself, not a copy.
    EXPECT_EQ (engine->applyRoutes (voice(), sources), engine->currentValues);
    engine->publishModulatedValues (true);
    EXPECT_TRUE (std::equal (std::begin (engine->modulatedValues), std::end (engine->modulatedValues), std::begin (engine->currentValues)));

    // Velocity -> "filter1Cutoff" (position 60) at depth 0.5, range 19980 Hz; then velocity ->
    // "lfo2Rate" (position 22) at depth 0.1, range 19.95 Hz.
    value (param::src3) = 3.0f;
    value (param::fxDst3) = 1.0f;
    value (param::depth3) = 0.5f;
    value (param::src4) = 3.0f;
    value (param::dst4) = 22.0f;
    value (param::depth4) = 0.1f;
    engine->updateActiveRoutes();
    // Both routes have non-zero depth, so both count as active.
    ASSERT_EQ (engine->activeRouteCount, 2);

    sources[static_cast<size_t> (ModulationSource::velocity)] = 0.5f;
    const float* first = engine->applyRoutes (voice (0), sources);
    EXPECT_EQ (first, engine->voiceValues);
    // Base 1000 Hz plus velocity 0.5 * depth 0.5 * range 19980 = 5995 Hz.
    EXPECT_FLOAT_EQ (first[param::filter1Cutoff], 1000.0f + 0.5f * 0.5f * 19980.0f);
    // An LFO rate destination goes to the voice's rate offset: 0.5 * 0.1 * 19.95 = 0.9975 Hz, and
    // LFO 1's offset stays 0.
    EXPECT_NEAR (voice (0).lfoRateOffsets[1], 0.5f * 0.1f * 19.95f, 1.0e-6f);
    EXPECT_EQ (voice (0).lfoRateOffsets[0], 0.0f);

    sources[static_cast<size_t> (ModulationSource::velocity)] = 0.1f;
    engine->applyRoutes (voice (1), sources);
    engine->publishModulatedValues (true);
    // Voice 1, rendered last, sets the published cutoff: 1000 + 0.1 * 0.5 * 19980 = 1999 Hz.
    EXPECT_FLOAT_EQ (engine->modulatedValues[param::filter1Cutoff], 1000.0f + 0.1f * 0.5f * 19980.0f) << "the last voice rendered";

    engine->publishModulatedValues (false);
    // Publishing with false falls back to the unmodulated base value.
    EXPECT_EQ (engine->modulatedValues[param::filter1Cutoff], 1000.0f) << "no voice sounding";

    // Routes gone: the routed rate offsets fall back to 0.
    value (param::depth3) = 0.0f;
    value (param::depth4) = 0.0f;
    engine->updateActiveRoutes();
    engine->applyRoutes (voice (0), sources);
    // With both depths at 0 no route is active, and applying the routes must still clear the
    // offset left behind.
    EXPECT_EQ (voice (0).lfoRateOffsets[1], 0.0f);
}

TEST_F (ModulationSources, OneInternalSampleAllocatesNothing)
{
    value (param::src3) = 13.0f;
    value (param::dst3) = 15.0f;
    value (param::depth3) = 0.5f;
    value (param::seqQuant) = 2.0f;
    value (param::seqDirection) = 3.0f;
    value (param::seqSmooth) = 0.1f;
    // Routes, sequencer options and a contour are switched on so the measured path is a busy one.
    engine->contours[0].enabled = true;

    // Counts allocations from here to the end of the test, so every call in the loop is covered.
    const kest::test::AllocationCounter counter;
    ModulationSourceValues sources {};
    for (int i = 0; i < 1000; ++i)
    {
        engine->updateActiveRoutes();
        const auto frame = step();
        engine->fillSourceValues (voice(), frame, sources);
        engine->applyRoutes (voice(), sources);
    }
    engine->publishModulatedValues (true);
    EXPECT_EQ (counter.allocations(), 0u);
}
