/*
 * Exercises the LFO and sequencer shape tools, the starter snapshots of each source, and the
 * workshop's Shift and starter controls. The pure tests call applyLfoTool, applySequencerTool and
 * makeStarterSnapshot directly on tables. The fixture tests click the workshop's own buttons and
 * combo, then read the results back from the processor. Each fixture test also checks that one
 * click leaves exactly one undo step.
 */
#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "sounddesign/workshop/ShapeTools.h"
#include "sounddesign/workshop/WorkshopSources.h"
#include "sounddesign/workshop/WorkshopStarters.h"
#include "support/ContourCompare.h"
#include "tests/sounddesign/workshop/WorkshopFixture.h"

#include <gtest/gtest.h>

namespace
{
// Button indices of the LFO tools; the sequencer tools reuse 0 and 1 for invert and reverse.
constexpr int kInvert = 0, kReverse = 1, kSmooth = 2, kCurveDown = 3, kCurveUp = 4;
// Button indices of the sequencer-only tools, which follow kInvert and kReverse in the same
// numbering.
constexpr int kShiftEarlier = 2, kShiftLater = 3, kRandomize = 4, kClear = 5;

// Rises from -1 at sample 0 in steps of 2/31, so sample 31 lands on exactly +1 and sample 3 sits
// at about -0.806.
ShapeTable ramp()
{
    ShapeTable values {};
    for (int i = 0; i < kShapeTableSize; ++i)
        values[(size_t) i] = -1.0f + 2.0f * (float) i / 31.0f;
    return values;
}

// Gives the fixture tests in this file their own name.
class WorkshopToolsTest : public WorkshopFixture
{
};
} // namespace

// The expected values show the smoothing weights: a quarter for each neighbour and a half for the
// sample itself.
TEST (ShapeTools, SmoothSpreadsASpikeOverItsNeighboursAroundTheCycle)
{
    ShapeTable spike {};
    spike[5] = 1.0f;
    // Only sample 5 is 1, so sample 5 keeps 0.5 of it, samples 4 and 6 get 0.25 each, and sample
    // 3, two away, stays 0.
    const auto smoothed = applyLfoTool (spike, kSmooth);
    EXPECT_EQ (smoothed[5], 0.5f);
    EXPECT_EQ (smoothed[4], 0.25f);
    EXPECT_EQ (smoothed[6], 0.25f);
    EXPECT_EQ (smoothed[3], 0.0f);

    ShapeTable atStart {};
    atStart[0] = 1.0f;
    EXPECT_EQ (applyLfoTool (atStart, kSmooth)[31], 0.25f) << "sample 0's left neighbour is sample 31";
}

TEST (ShapeTools, LfoToolsMirrorInvertAndBendKeepingTheEnds)
{
    const auto values = ramp();
    // Reversing twice must give back the exact input.
    EXPECT_EQ (applyLfoTool (applyLfoTool (values, kReverse), kReverse), values);
    EXPECT_EQ (applyLfoTool (values, kReverse)[0], values[31]);
    EXPECT_EQ (applyLfoTool (values, kInvert)[3], -values[3]);

    for (const int button : { kCurveDown, kCurveUp })
    {
        SCOPED_TRACE (button);
        // Only the first five samples are set and the rest stay 0. The samples at -1, 0 and +1 are
        // fixed points of either bend, and ±0.5 checks symmetry.
        const ShapeTable fixed { -1.0f, 0.0f, 1.0f, 0.5f, -0.5f };
        const auto bent = applyLfoTool (fixed, button);
        EXPECT_EQ (bent[0], -1.0f);
        EXPECT_EQ (bent[1], 0.0f);
        EXPECT_EQ (bent[2], 1.0f);
        EXPECT_EQ (bent[4], -bent[3]) << "the sign stays";
        EXPECT_EQ (bent[3] > 0.5f, button == kCurveDown) << "Curve - pushes away from 0, Curve + pulls towards it";
    }
    // Curve + raises the magnitude to about the 4/3 power: 0.5 becomes about 0.397, nearer 0.
    EXPECT_FLOAT_EQ (applyLfoTool ({ 0.5f }, kCurveUp)[0], std::pow (0.5f, 1.333333f));
}

TEST (ShapeTools, SequencerToolsChangeOnlyTheStepsInUse)
{
    const auto values = ramp();
    // A fixed seed makes the randomized steps the same on every run.
    juce::Random random (7);

    // With 5 steps in use, Shift earlier rotates the first five left, so the value at step 0 wraps
    // to step 4.
    const auto shifted = applySequencerTool (values, kShiftEarlier, 5, random);
    EXPECT_EQ ((std::vector<float> (shifted.begin(), shifted.begin() + 5)), (std::vector<float> { values[1], values[2], values[3], values[4], values[0] }));
    // Built from the original values rather than from the shifted ones: a right rotation moves
    // step 4 to the front.
    const auto later = applySequencerTool (values, kShiftLater, 5, random);
    EXPECT_EQ ((std::vector<float> (later.begin(), later.begin() + 5)), (std::vector<float> { values[4], values[0], values[1], values[2], values[3] }));

    // Every tool must leave the samples from index 5 onward equal to the input.
    for (const int button : { kInvert, kReverse, kShiftEarlier, kShiftLater, kRandomize, kClear })
    {
        SCOPED_TRACE (button);
        const auto changed = applySequencerTool (values, button, 5, random);
        EXPECT_TRUE (std::equal (changed.begin() + 5, changed.end(), values.begin() + 5)) << "steps 6 to 32 untouched";
    }

    const auto randomized = applySequencerTool (values, kRandomize, 5, random);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE (randomized[(size_t) k] >= -1.0f && randomized[(size_t) k] < 1.0f) << randomized[(size_t) k];
    EXPECT_NE (randomized[0], randomized[1]) << "a fresh number per step";
    // Clearing with a count of 40 zeros the whole table, so the count is limited to the table
    // size.
    EXPECT_EQ (applySequencerTool (values, kClear, 40, random), ShapeTable {}) << "a count past 32 is all steps";
}

// makeStarterSnapshot takes a slot and a starter number. Here slot 1 is LFO 2 and slot 3 is the
// sequencer.
TEST (WorkshopStarters, EachSourceKindStartsFromTheDefaults)
{
    const auto pulse = makeStarterSnapshot (1, 2);
    ASSERT_EQ (pulse.breakpoints.count, 5);
    EXPECT_TRUE (pulse.breakpoints.enabled);
    EXPECT_EQ (pulse.breakpoints.points[1].curve, kest::Breakpoints::kHoldCurve);
    // values[1] is the clock setting of the snapshot, and values[0] is its rate.
    EXPECT_EQ (pulse.values[1], 4.0f) << "the clock of LFO 2 at 1/4";
    EXPECT_EQ (pulse.values[0], parameterTable[param::lfo2Rate].defaultValue);
    EXPECT_EQ (pulse.drawing[9], -1.0f) << "the drawing follows the contour";

    // The third starter of the sequencer: the drawing is checked at -1 on sample 0, +1 on sample 7
    // and back to -1 on sample 8.
    const auto staircase = makeStarterSnapshot (3, 3);
    EXPECT_EQ (staircase.values[0], 8.0f);
    EXPECT_EQ (staircase.values[1], 5.0f);
    EXPECT_EQ (staircase.drawing[0], -1.0f);
    EXPECT_EQ (staircase.drawing[7], 1.0f);
    EXPECT_EQ (staircase.drawing[8], -1.0f);

    // The amplitude envelope cannot loop: its looping starter is the soft one.
    EXPECT_EQ (makeStarterSnapshot (6, 3).values, makeStarterSnapshot (6, 1).values);
    // Slot 4 with starter 3: only the last three snapshot values are checked.
    const auto swell = makeStarterSnapshot (4, 3);
    EXPECT_EQ ((std::vector<float> (swell.values.begin() + 7, swell.values.end())), (std::vector<float> { 1.0f, 0.1f, 0.9f }));
}

// Step 0 and step 7 are tied, so the test can follow a tie both inside the rotated steps and
// outside them.
TEST_F (WorkshopToolsTest, ShiftMovesStepsWithTheirGatesChancesAndTiesAsOneStep)
{
    open (kSequencer);
    set (param::seqSteps, 5.0f);
    const auto values = ramp();
    publish (kSequencer, values);
    for (int step = 0; step < kShapeTableSize; ++step)
    {
        // Gates and chances differ per step so that each value identifies the step it came from.
        set (param::seqGate1 + step, 0.1f * (float) (step % 10));
        set (param::seqChance1 + step, 1.0f - 0.03f * (float) step);
        set (param::seqTie1 + step, step == 0 || step == 7 ? 1.0f : 0.0f);
    }
    // Lets the workshop read the new settings before the snapshot is taken.
    tick();
    const auto before = workshop->captureSnapshot();

    // Tool 2 is Shift earlier.
    part<juce::TextButton> ("modulationTool2").onClick();

    const auto after = table (kSequencer);
    for (int step = 0; step < kShapeTableSize; ++step)
    {
        SCOPED_TRACE (step);
        // Example: step 4 takes from step 0, so it inherits step 0's tie. Step 7 lies outside the
        // 5 steps in use and keeps its own values.
        const int from = step < 5 ? (step + 1) % 5 : step;
        EXPECT_EQ (after[(size_t) step], values[(size_t) from]);
        EXPECT_NEAR (value (param::seqGate1 + step), 0.1f * (float) (from % 10), 1.0e-5f);
        EXPECT_NEAR (value (param::seqChance1 + step), 1.0f - 0.03f * (float) from, 1.0e-5f);
        EXPECT_EQ (value (param::seqTie1 + step), from == 0 || from == 7 ? 1.0f : 0.0f);
    }
    // The drawing and all three lanes move as a single history step, and one undo restores both
    // the settings and the table.
    EXPECT_EQ (history().undoDepth(), 1);
    EXPECT_TRUE (history().undo());
    EXPECT_EQ (workshop->captureSnapshot().values, before.values);
    EXPECT_EQ (table (kSequencer), values);
}

TEST_F (WorkshopToolsTest, StartersReplaceTheSourceAsOneStep)
{
    auto& w = open (kLfo2);
    // Moves the clock off 4, so the starter's clock value shows up as a change.
    set (param::lfo2Clock, 7.0f);
    tick();

    auto& starters = part<juce::ComboBox> ("modulationStarter");
    // Starter 2 of LFO 2 is the pulse with five points, as in the snapshot test above.
    starters.setSelectedId (2, juce::sendNotificationSync);
    const auto contour = processor.readLfoBreakpoints (kLfo2);
    EXPECT_TRUE (contour.enabled);
    EXPECT_EQ (contour.count, 5);
    EXPECT_EQ (value (param::lfo2Clock), 4.0f);
    // The combo goes back to id 0 after applying, so choosing the same starter again still
    // triggers it.
    EXPECT_EQ (starters.getSelectedId(), 0) << "the combo shows its prompt again";
    EXPECT_EQ (history().undoDepth(), 1);
    // The LFO now shows a contour rather than a drawing, so the first tool button is disabled.
    EXPECT_FALSE (part ("modulationTool0").isEnabled()) << "tools work on drawings only";

    // The looping swell of the amplitude envelope is its soft contour.
    w.selectSource (kAmpEnvelope);
    auto& envelopeStarters = part<juce::ComboBox> ("modulationStarter");
    envelopeStarters.setSelectedId (1, juce::sendNotificationSync);
    const auto soft = w.capturePresetSnapshot().values;
    // Changes attack away from the soft starter's value, so starter 3 must really reapply it.
    set (param::attack, 1.5f);
    envelopeStarters.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (w.capturePresetSnapshot().values, soft);
    // 0.25 s attack and 0.3 s release are what starter 3 writes back.
    EXPECT_NEAR (value (param::attack), 0.25f, 1.0e-6f);
    EXPECT_NEAR (value (param::release), 0.3f, 1.0e-6f);

    // The envelope's one tool makes its curves linear.
    set (param::ampDecayCurve, 0.6f);
    part<juce::TextButton> ("modulationTool0").onClick();
    EXPECT_EQ (value (param::ampDecayCurve), 0.0f);
}
