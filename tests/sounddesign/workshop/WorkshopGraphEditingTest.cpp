#include "engine/ParameterIds.h"
#include "sounddesign/workshop/GraphEditing.h"
#include "support/ContourCompare.h"
#include "tests/sounddesign/workshop/WorkshopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using WorkshopAccess = ModulationWorkshopTestAccess;

kest::Breakpoints contourFrom (std::initializer_list<kest::Breakpoints::Point> points)
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = static_cast<int> (points.size());
    std::copy (points.begin(), points.end(), contour.points);
    return contour;
}

const kest::Breakpoints kFivePoints = contourFrom ({ { 0.0f, 0.0f, 0.0f }, { 0.25f, 1.0f, 0.5f }, { 0.5f, -1.0f, 0.0f },
                                                   { 0.75f, 0.5f, -0.5f }, { 1.0f, 0.0f, 0.0f } });

class WorkshopGraphEditingTest : public WorkshopFixture
{
};
} // namespace

TEST (GraphEditing, SnapRoundsHalvesAwayFromZero)
{
    EXPECT_DOUBLE_EQ (snapCycleTime (0.13, 2), 0.25);
    EXPECT_DOUBLE_EQ (snapCycleTime (0.125, 2), 0.25) << "a half goes up, where rounding to even would give 0";
    EXPECT_DOUBLE_EQ (snapCycleTime (0.05, 2), 0.0);
    EXPECT_DOUBLE_EQ (snapCycleTime (0.3, 5), 10.0 / 32.0);
    EXPECT_DOUBLE_EQ (snapCycleTime (0.13, 1), 0.13) << "snap off";
}

TEST_F (WorkshopGraphEditingTest, QuarterSnapAddsAPointOnTheGridAndNothingAtTheEnds)
{
    auto& w = open (kLfo1);
    const auto three = contourFrom ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });
    processor.setLfoBreakpoints (kLfo1, three);
    WorkshopAccess::snapCombo (w).setSelectedId (2, juce::sendNotificationSync);
    tick();

    stroke ({ atValue (0.13f, -0.5f) });
    auto contour = processor.readLfoBreakpoints (kLfo1);
    ASSERT_EQ (contour.count, 4);
    EXPECT_FLOAT_EQ (contour.points[1].x, 0.25f);
    EXPECT_NEAR (contour.points[1].y, -0.5f, 1.0e-5f);
    EXPECT_EQ (contour.points[1].curve, 0.0f);
    EXPECT_EQ (WorkshopAccess::selectedPoint (w), 1);
    EXPECT_EQ (history().undoDepth(), 1);

    // Rounded onto the start of the cycle: nothing is added, and nothing is recorded.
    stroke ({ atValue (0.05f, -0.5f) });
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1), contour));
    EXPECT_EQ (history().undoDepth(), 1);

    // A time that a neighbour already has is allowed.
    stroke ({ atValue (0.3f, -0.8f) });
    contour = processor.readLfoBreakpoints (kLfo1);
    ASSERT_EQ (contour.count, 5);
    EXPECT_FLOAT_EQ (contour.points[1].x, 0.25f);
    EXPECT_FLOAT_EQ (contour.points[2].x, 0.25f);
}

TEST_F (WorkshopGraphEditingTest, AMovedPointStopsAtItsNeighbourAndRightPressRemovesIt)
{
    auto& w = open (kLfo1);
    processor.setLfoBreakpoints (kLfo1, kFivePoints);
    tick();

    // Point 2 sits at (0.5, -1); dragged far right it stops at point 3's time.
    stroke ({ atValue (0.5f, -1.0f), atValue (0.7f, 0.0f), atValue (0.95f, 0.2f) });
    auto contour = processor.readLfoBreakpoints (kLfo1);
    ASSERT_EQ (contour.count, 5);
    EXPECT_FLOAT_EQ (contour.points[2].x, 0.75f);
    EXPECT_NEAR (contour.points[2].y, 0.2f, 1.0e-5f);
    EXPECT_EQ (contour.points[2].curve, 0.0f) << "the curve stays";
    EXPECT_EQ (history().undoDepth(), 1) << "the whole drag is one step";

    // The first point keeps its time whatever the drag.
    stroke ({ atValue (0.0f, 0.0f), atValue (0.3f, 0.5f) });
    contour = processor.readLfoBreakpoints (kLfo1);
    EXPECT_EQ (contour.points[0].x, 0.0f);
    EXPECT_NEAR (contour.points[0].y, 0.5f, 1.0e-5f);

    // A right press on an interior point removes it; on an end point it removes nothing.
    press (atValue (0.25f, 1.0f), true);
    release (atValue (0.25f, 1.0f));
    contour = processor.readLfoBreakpoints (kLfo1);
    ASSERT_EQ (contour.count, 4);
    EXPECT_FLOAT_EQ (contour.points[1].x, 0.75f);
    EXPECT_EQ (contour.points[4].x, 0.0f) << "the freed slot is zeroed";
    EXPECT_EQ (WorkshopAccess::selectedPoint (w), 1);

    press (atValue (1.0f, 0.0f), true);
    release (atValue (1.0f, 0.0f));
    EXPECT_EQ (processor.readLfoBreakpoints (kLfo1).count, 4);
    EXPECT_EQ (WorkshopAccess::selectedPoint (w), 3);

    EXPECT_TRUE (history().undo());
    EXPECT_EQ (processor.readLfoBreakpoints (kLfo1).count, 5);
}

TEST_F (WorkshopGraphEditingTest, AFastStrokeFillsTheSkippedSamplesOnALine)
{
    open (kLfo1);
    const auto before = table (kLfo1);

    // Sample i covers 1/32 of the width; the stroke goes from the middle of sample 2 to the
    // middle of sample 9 in one move.
    const auto sampleAt = [this] (int i, float v) { return atValue (((float) i + 0.5f) / 32.0f, v); };
    stroke ({ sampleAt (2, 0.5f), sampleAt (9, -0.9f) });

    const auto after = table (kLfo1);
    for (int i = 0; i < kShapeTableSize; ++i)
    {
        SCOPED_TRACE (i);
        if (i >= 2 && i <= 9)
            EXPECT_NEAR (after[(size_t) i], 0.5f + (-0.9f - 0.5f) * (float) (i - 2) / 7.0f, 1.0e-5f);
        else
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]);
    }
    EXPECT_EQ (history().undoDepth(), 1);
    EXPECT_TRUE (history().undo());
    EXPECT_EQ (table (kLfo1), before);
}

TEST_F (WorkshopGraphEditingTest, SequencerStrokesPaintTheLaneOfThePress)
{
    open (kSequencer);
    set (param::seqSteps, 8.0f);
    set (param::seqTie1 + 1, 1.0f);
    tick();
    const auto stepAt = [] (int step) { return ((float) step + 0.5f) / 8.0f; };

    // A tie stroke that starts on a tied step clears every step it crosses.
    stroke ({ atFraction (stepAt (1), 0.95f), atFraction (stepAt (4), 0.95f) });
    for (int step = 1; step <= 4; ++step)
        EXPECT_EQ (value (param::seqTie1 + step), 0.0f) << "step " << step;

    // From an untied step it sets them; the steps outside the stroke keep theirs.
    stroke ({ atFraction (stepAt (2), 0.95f), atFraction (stepAt (3), 0.95f) });
    EXPECT_EQ (value (param::seqTie1 + 1), 0.0f);
    EXPECT_EQ (value (param::seqTie1 + 2), 1.0f);
    EXPECT_EQ (value (param::seqTie1 + 3), 1.0f);
    EXPECT_EQ (value (param::seqTie1 + 4), 0.0f);
    EXPECT_EQ (history().undoDepth(), 2);

    // Pressing above the plot picks the value lane (written at its top, +1); below it, the tie
    // lane, even when the stroke then moves into another lane.
    const auto values = table (kSequencer);
    stroke ({ atFraction (stepAt (5), -0.2f) });
    EXPECT_EQ (table (kSequencer)[5], 1.0f);
    EXPECT_EQ (ModulationWorkshopTestAccess::selectedStep (*workshop), 5);

    stroke ({ atFraction (stepAt (6), 1.3f), atFraction (stepAt (6), 0.1f) });
    EXPECT_EQ (value (param::seqTie1 + 6), 1.0f);
    EXPECT_EQ (table (kSequencer)[6], values[6]);

    // The gate lane: a press in the middle of it writes one half.
    stroke ({ atFraction (stepAt (0), 0.58f) });
    EXPECT_NEAR (value (param::seqGate1), 0.5f, 1.0e-4f);
}

TEST_F (WorkshopGraphEditingTest, EnvelopeNodesDragOnThePressTimeScale)
{
    open (kModEnvelope1);
    set (param::modAttack, 0.5f);
    set (param::modDecay, 0.5f);
    set (param::modSustain, 0.5f);
    set (param::modRelease, 0.5f);
    tick();
    constexpr double scale = (0.5 + 0.5 + 1.0 + 0.5) * 1.12;

    // The decay node (at time 1 s, half height) dragged left of the attack peak: the decay
    // would be negative and is clamped to its minimum.
    stroke ({ atFraction ((float) (1.0 / scale), 0.5f), atFraction ((float) (0.2 / scale), 0.25f) });
    EXPECT_NEAR (value (param::modDecay), 0.005f, 1.0e-6f);
    EXPECT_NEAR (value (param::modSustain), 0.75f, 1.0e-4f);
    EXPECT_EQ (history().undoDepth(), 1);

    // The attack node, dragged twice: both moves use the span fixed at the press, although the
    // first move changed the graph's own span.
    const double span = (0.5 + 0.005 + 1.0 + 0.5) * 1.12;
    stroke ({ atFraction ((float) (0.5 / span), 0.0f), atFraction (0.5f, 0.0f), atFraction (0.25f, 0.0f) });
    EXPECT_NEAR (value (param::modAttack), 0.25 * span, 1.0e-3);
    EXPECT_EQ (history().undoDepth(), 2);
}

TEST_F (WorkshopGraphEditingTest, APublicationDuringADragEndsItWithNothingFurtherChanged)
{
    open (kLfo1);
    press (atValue (0.1f, 0.5f));
    dragTo (atValue (0.2f, 0.5f));

    // A drawing published elsewhere, in the middle of the stroke.
    ShapeTable elsewhere {};
    elsewhere.fill (-0.25f);
    publish (kLfo1, elsewhere);

    dragTo (atValue (0.9f, 0.9f));
    release (atValue (0.9f, 0.9f));
    EXPECT_EQ (table (kLfo1), elsewhere);
    EXPECT_EQ (history().undoDepth(), 0) << "the history of a sound changed elsewhere is dropped";
}

TEST_F (WorkshopGraphEditingTest, PointFieldsMoveTheSelectedPointAndACurveEditPastTheCountChangesNothing)
{
    auto& w = open (kLfo1);
    processor.setLfoBreakpoints (kLfo1, kFivePoints);
    WorkshopAccess::selectedPoint (w) = 1;
    tick();

    // Typed past the next point: the time stops at it; one undo step per typed field.
    part<juce::Slider> ("breakpointNumeric0").setValue (0.9, juce::sendNotificationSync);
    auto contour = processor.readLfoBreakpoints (kLfo1);
    EXPECT_FLOAT_EQ (contour.points[1].x, 0.5f);
    part<juce::Slider> ("breakpointNumeric2").setValue (-0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.readLfoBreakpoints (kLfo1).points[1].curve, -0.25f);
    EXPECT_EQ (history().undoDepth(), 2);

    // The contour shrinks elsewhere below the selection; the curve field must not write past it.
    WorkshopAccess::selectedPoint (w) = 3;
    const auto shorter = contourFrom ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });
    processor.setLfoBreakpoints (kLfo1, shorter);
    const auto revision = processor.shapeRevision.load();

    workshop->applyNumericPointEdit (2);
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1), shorter)) << "slots beyond the count stay zero";
    EXPECT_EQ (processor.shapeRevision.load(), revision) << "nothing was published";
}
