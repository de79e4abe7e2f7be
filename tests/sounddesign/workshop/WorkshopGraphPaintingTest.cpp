/*
 * Renders the workshop graph into snapshots and checks pixels at plot fractions for colour. The
 * tests cover the playhead and the playing step, how the last segment of a drawing closes, a
 * one-step sequencer, a held contour point and the envelope preview. Each test opens a source and
 * sets parameters or publishes tables, then paints. A playhead only appears when a nonzero voice
 * count is stored.
 */
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "support/gui/ComponentSnapshot.h"
#include "tests/sounddesign/workshop/WorkshopFixture.h"

#include <gtest/gtest.h>

namespace
{
class WorkshopGraphPaintingTest : public WorkshopFixture
{
protected:
    // Paints the graph as it stands now, so each call reflects any state changed since the last
    // one.
    ComponentSnapshot paintGraph() { return ComponentSnapshot (graph()); }

    // Truncates the plot point to whole pixels.
    juce::Point<int> pixel (float across, float down)
    {
        const auto at = atFraction (across, down);
        return { (int) at.x, (int) at.y };
    }

    // The painting tests expect the playhead and playing step only when this count is nonzero.
    void voices (int count) { processor.activeVoiceCount.store (count); }
};
} // namespace

TEST_F (WorkshopGraphPaintingTest, ThePlayheadAndThePlayingStepShowOnlyWhileVoicesSound)
{
    open (kSequencer);
    set (param::seqSteps, 8.0f);
    // Step 2 is playing, and slot 3 (the sequencer) is placed at 90 % of its cycle.
    processor.sequencerStep.store (2);
    processor.slotPositions[3].store (0.9f);

    // The playing step's outline runs along its cells' left edge (x = cx + 1 to cx + 3); the
    // playhead is one column at 90 % of the width.
    const auto plot = workshop->getPlotArea();
    // Step 2 of 8 begins at 2/8 of the width. Adding 2 px falls inside the outline columns.
    const int outlineX = (int) (plot.getX() + 2.0f * plot.getWidth() / 8.0f + 2.0f);
    // 0.58 of the height is inside the gate lane.
    const int laneMiddle = (int) (plot.getY() + 0.58f * plot.getHeight());
    const int playheadX = (int) (plot.getX() + plot.getWidth() * 0.9f);

    voices (0);
    auto silent = paintGraph();
    EXPECT_FALSE (silent.pixelIs (outlineX, laneMiddle, palette::accent1));
    EXPECT_FALSE (silent.pixelIs (playheadX, laneMiddle, palette::accent1));

    voices (1);
    auto playing = paintGraph();
    EXPECT_TRUE (playing.pixelIs (outlineX, laneMiddle, palette::accent1));
    EXPECT_TRUE (playing.pixelIs (playheadX, laneMiddle, palette::accent1));
    // The playhead column also reaches the top of the plot, not only the lane.
    EXPECT_TRUE (playing.pixelIs (playheadX, (int) plot.getY() + 2, palette::accent1));
}

TEST_F (WorkshopGraphPaintingTest, AOneShotDrawingEndsOnItsLastSampleAndALoopingOneCloses)
{
    open (kLfo1);
    ShapeTable drawing {};
    drawing[0] = -0.5f;
    drawing[31] = 0.5f;
    publish (kLfo1, drawing);

    // Between sample 31 and the end of the cycle, at the height of value 0.5.
    const auto level = pixel (31.6f / 32.0f, 0.25f);

    // Mode 3 is treated as one-shot.
    set (param::lfo1Mode, 3.0f);
    EXPECT_TRUE (paintGraph().pixelIs (level.x, level.y, palette::accent4)) << "one shot: a flat last segment";

    set (param::lfo1Mode, 0.0f);
    EXPECT_FALSE (paintGraph().pixelIs (level.x, level.y, palette::accent4)) << "looping: the segment falls back to sample 0";
}

TEST_F (WorkshopGraphPaintingTest, OneSequencerStepFillsTheWholeWidth)
{
    open (kSequencer);
    set (param::seqSteps, 1.0f);
    ShapeTable steps {};
    steps[0] = 1.0f;
    // Step 2 of the table lies outside the single step in use, so its -1 must not be drawn.
    steps[1] = -1.0f;
    publish (kSequencer, steps);

    // A full VALUE bar from the left to the right end of the plot.
    const auto picture = paintGraph();
    EXPECT_TRUE (picture.pixelsAre ({ pixel (0.01f, 0.3f), pixel (0.5f, 0.3f), pixel (0.99f, 0.3f) }, palette::accent4));
}

TEST_F (WorkshopGraphPaintingTest, AHeldContourPointDrawsFlatThenJumps)
{
    open (kLfo1);
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    // The hold curve on point 0 keeps -0.5 until point 1 at time 0.5.
    contour.points[0] = { 0.0f, -0.5f, kest::Breakpoints::kHoldCurve };
    contour.points[1] = { 0.5f, 0.5f, 0.0f };
    contour.points[2] = { 1.0f, 0.5f, 0.0f };
    processor.setLfoBreakpoints (kLfo1, contour);
    tick();

    const auto picture = paintGraph();
    // 0.75 down is value -0.5, the held level.
    EXPECT_TRUE (picture.pixelIs (pixel (0.3f, 0.75f).x, pixel (0.3f, 0.75f).y, palette::accent4)) << "held at -0.5";
    EXPECT_FALSE (picture.pixelIs (pixel (0.3f, 0.6f).x, pixel (0.3f, 0.6f).y, palette::accent4)) << "no ramp towards 0.5";
    // The jump runs from the last path point before time 0.5 (1/768 earlier) up to the point.
    EXPECT_TRUE (picture.pixelIs (pixel (0.5f, 0.5f).x - 1, pixel (0.5f, 0.5f).y, palette::accent4)) << "the jump";
    // The description numbers points from 1, so "point 1" is points[0].
    EXPECT_EQ (graph().getDescription(), "Breakpoint contour, 3 points; point 1 selected at time 0.0000, value -0.5000");
}

TEST_F (WorkshopGraphPaintingTest, TheEnvelopePreviewIncludesTheOneSecondHold)
{
    open (kAmpEnvelope);
    set (param::attack, 0.001f);
    set (param::decay, 0.005f);
    set (param::release, 0.005f);
    set (param::sustain, 0.5f);

    // The hold line at half height, in the amplitude envelope's colour.
    const double span = (0.001 + 0.005 + 1.0 + 0.005) * 1.12;
    // A colour tolerance of 40 allows for the antialiased edges of the line.
    EXPECT_TRUE (paintGraph().pixelIs (pixel ((float) (0.5 / span), 0.5f).x, pixel ((float) (0.5 / span), 0.5f).y, palette::accent1, 40));
    // The description is refreshed by the timer, so it is ticked before reading.
    tick();
    EXPECT_TRUE (graph().getDescription().startsWith ("Envelope curve: attack 0.001 s"));
}
