/*
 * Drives a morph panel on a real processor through its named child components and checks the
 * results. It covers which endpoint frames the panel opens on, how the intermediate-count choice
 * is re-clamped when the range moves, and when a build is refused. It also covers what a build
 * writes to the bank, how undo and redo restore it, the key handling, and how a mouse stroke on an
 * endpoint drawing is filled and finished. Each test opens its own bank with open() and acts
 * through choose, click or direct mouse and key calls, so every change has landed before the next
 * check.
 */
#include "engine/generators/ShapeGenerators.h"
#include "MorphPanelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// The panel on a real processor: the range it offers, builds and their undo, the position
// slider and the endpoint drawing.

namespace
{
using namespace morphtest;
using wavetest::mouseAt;

class MorphPanelRange : public MorphPanelFixture
{
};

// Where a sample of an endpoint lies across, and a value up, in the endpoint's own coordinates.
juce::Point<float> endpointPoint (const MorphEndpoint& endpoint, int sample, float value)
{
    // The drawing is inset 10 px on every side: samples 0 to 1023 spread across the inner width,
    // and a value is scaled by 0.48 of the inner height about the vertical centre, upwards for
    // positive values. With a width of 220, w is 200 and sample 1023 lands at x 210. The stroke
    // test compares the written samples with these inputs, so this mapping has to agree with how
    // the endpoint reads the mouse.
    const float w = static_cast<float> (endpoint.getWidth()) - 20.0f;
    const float h = static_cast<float> (endpoint.getHeight()) - 20.0f;
    return { 10.0f + static_cast<float> (sample) * w / 1023.0f, 10.0f + h / 2.0f - value * 0.48f * h };
}
} // namespace

TEST_F (MorphPanelRange, OpensBeforeTheLastFrameAndKeepsTheCountWithinSixteenFrames)
{
    // The selected frame is the last of four, so the range opens one frame before it, on indexes 2
    // and 3; the combo boxes number frames from 1 and show them as Frame 3 and Frame 4.
    auto& p = open (1, 4, 3);
    EXPECT_EQ (p.getStartFrame(), 2);
    EXPECT_EQ (p.getEndFrame(), 3);
    EXPECT_EQ (child<juce::ComboBox> ("morphStartFrame").getText(), "Frame 3");
    EXPECT_EQ (child<juce::ComboBox> ("morphEndFrame").getText(), "Frame 4");
    EXPECT_EQ (child<juce::ComboBox> ("easyMorphCount").getSelectedId(), 3);

    // Picking a count marks the panel as having unbuilt changes before anything is built.
    choose ("easyMorphCount", 14);
    EXPECT_TRUE (p.hasUnbuiltChanges());
    // Each start change reloads the range and re-clamps the count selection, first to id 13 and
    // then to id 12.
    choose ("morphStartFrame", 2);
    EXPECT_EQ (child<juce::ComboBox> ("easyMorphCount").getSelectedId(), 13);
    choose ("morphStartFrame", 3);
    EXPECT_EQ (child<juce::ComboBox> ("easyMorphCount").getSelectedId(), 12) << "3 - 4 - 2 + 15 blends fit";
    // The range reload also clears the unbuilt flag set by the count choice above.
    EXPECT_FALSE (p.hasUnbuiltChanges()) << "a range load starts from the frames";

    // Choosing an end at index 0, below the start at 2, pulls the start down with it instead of
    // raising a warning.
    choose ("morphEndFrame", 1);
    EXPECT_EQ (p.getEndFrame(), 0);
    EXPECT_EQ (p.getStartFrame(), 0) << "the start follows the end down";
    EXPECT_EQ (child<juce::ComboBox> ("morphStartFrame").getSelectedId(), 1);
    EXPECT_TRUE (p.getWarning().isEmpty());
}

TEST_F (MorphPanelRange, SixteenFramesLeaveNoRoomBetweenAdjacentFrames)
{
    // A sixteen-frame bank with adjacent endpoints leaves no place for intermediates, so the
    // warning shows as soon as the panel opens.
    auto& p = open (0, 16, 5);
    EXPECT_EQ (p.getStartFrame(), 5);
    EXPECT_EQ (p.getEndFrame(), 6);
    EXPECT_EQ (p.getWarning(), "Too many frames: choose fewer intermediates or a wider endpoint range.");
    EXPECT_FALSE (child<juce::Button> ("buildEasyMorph").isEnabled());

    const int before = processor.shapeRevision.load();
    // Calling buildMorph directly bypasses the disabled button; it must still refuse, and the
    // unchanged shapeRevision shows that no bank was written.
    p.buildMorph();
    EXPECT_EQ (p.getMessage(), "Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).");
    EXPECT_EQ (processor.shapeRevision.load(), before);
}

TEST_F (MorphPanelRange, BuildsIntoTheRangeMovesThePositionAndUndoesThroughTheView)
{
    auto& p = open (1, 4, 1);
    ASSERT_EQ (p.getStartFrame(), 1);
    // Keeps the bank from before the build, so the undo below can be compared sample by sample.
    const auto old = processor.loadBank (1);

    // Three frames are inserted between indexes 1 and 2, so the bank grows from 4 to 7 frames and
    // the end endpoint moves from index 2 to index 5.
    p.buildMorph();
    EXPECT_EQ (bankFrames (1), 7);
    EXPECT_EQ (p.getStartFrame(), 1);
    EXPECT_EQ (p.getEndFrame(), 5);
    EXPECT_EQ (child<juce::ComboBox> ("morphEndFrame").getText(), "Frame 6");
    EXPECT_EQ (p.getMessage(), "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.");
    EXPECT_TRUE (child<juce::Button> ("easyMorphUndo").isEnabled());

    {
        // The log is scoped so that its listeners are detached before the undo below runs.
        ParameterLog log (processor);
        // Moving the position slider to 50 must reach the host as a single begin, value, end
        // gesture on bScan, with a value of 0.5.
        child<juce::Slider> ("morphPosition").setValue (50.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (param::bScan), 0.5f);
        ASSERT_EQ (log.events.size(), 3u);
        EXPECT_EQ (log.events[0].kind, ParameterLog::Event::begin);
        EXPECT_EQ (log.events[1].kind, ParameterLog::Event::value);
        EXPECT_EQ (log.events[2].kind, ParameterLog::Event::end);
        EXPECT_EQ (log.events[1].index, param::bScan);
    }

    // Undo brings back the four-frame table, and frame 3's samples must match the ones saved
    // before the build.
    click ("easyMorphUndo");
    ASSERT_EQ (bankFrames (1), 4);
    EXPECT_TRUE (wavetest::sameSamples (processor.loadBank (1)->samples[3], old->samples[3]));
    EXPECT_EQ (p.getMessage(), "Table changed: endpoints refreshed. Choose a range before building again.");
    EXPECT_EQ (p.getEndFrame(), p.getStartFrame() + 1) << "the range is chosen afresh";
}

TEST_F (MorphPanelRange, ControlZUndoesAndEscapeAsksToClose)
{
    auto& p = open (0, 4, 1);
    p.buildMorph();
    ASSERT_EQ (bankFrames (0), 7);

    // Command-Z undoes the build and command-shift-Z redoes it, while an unhandled key returns
    // false so it can travel on to other components.
    EXPECT_TRUE (p.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (bankFrames (0), 4);
    EXPECT_TRUE (p.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (bankFrames (0), 7);
    EXPECT_FALSE (p.keyPressed (juce::KeyPress ('q')));

    int closes = 0;
    p.onClose = [&closes] { ++closes; };
    // Escape and the Done button both go through onClose, so the count reaches 2.
    EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    click ("closeMorph");
    EXPECT_EQ (closes, 2);
}

TEST_F (MorphPanelRange, AStrokeFillsTheJumpOnALineAndIsNormalisedAtRelease)
{
    auto& p = open (0, 4, 0);
    auto& endpoint = child<MorphEndpoint> ("morphStartWave");
    // A quiet frame underneath, so a release that scaled up would show.
    std::fill (endpoint.wave.begin(), endpoint.wave.end(), 0.0f);

    // A press at sample 10 followed by a drag to sample 50 fills every sample in between on a
    // straight line; at sample 30 that is the midpoint, about -0.1.
    endpoint.mouseDown (mouseAt (endpoint, endpointPoint (endpoint, 10, 0.2f)));
    endpoint.mouseDrag (mouseAt (endpoint, endpointPoint (endpoint, 50, -0.4f)));
    const float a = endpoint.wave[10], b = endpoint.wave[50];
    EXPECT_NEAR (a, 0.2f, 0.01f);
    EXPECT_NEAR (b, -0.4f, 0.01f);
    for (int i = 10; i <= 50; ++i)
        EXPECT_NEAR (endpoint.wave[static_cast<size_t> (i)], a + (b - a) * static_cast<float> (i - 10) / 40.0f, 1e-5f) << i;
    // While the button is still held, the drawing changes only the local wave and does not mark
    // the panel as changed.
    EXPECT_FALSE (p.hasUnbuiltChanges()) << "nothing is finished before the release";

    endpoint.mouseUp (mouseAt (endpoint, endpointPoint (endpoint, 50, -0.4f), juce::ModifierKeys::noModifiers));
    // On release the mean is removed and the peak is left below 0.5, so a stroke that lies inside
    // full scale keeps its size.
    const double mean = std::accumulate (endpoint.wave.begin(), endpoint.wave.end(), 0.0) / 1024.0;
    EXPECT_NEAR (mean, 0.0, 1e-6);
    const float peak = std::abs (*std::max_element (endpoint.wave.begin(), endpoint.wave.end(), [] (float x, float y) { return std::abs (x) < std::abs (y); }));
    EXPECT_LT (peak, 0.5f) << "never scaled up";
    EXPECT_TRUE (p.hasUnbuiltChanges());
    EXPECT_EQ (p.getMessage(), "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.");

    // A wild stroke is brought back within 1.
    endpoint.mouseDown (mouseAt (endpoint, endpointPoint (endpoint, 0, 1.0f)));
    endpoint.mouseDrag (mouseAt (endpoint, endpointPoint (endpoint, 1023, 1.0f)));
    endpoint.mouseDrag (mouseAt (endpoint, endpointPoint (endpoint, 600, -3.0f)));
    endpoint.mouseUp (mouseAt (endpoint, endpointPoint (endpoint, 600, -3.0f), juce::ModifierKeys::noModifiers));
    for (float sample : endpoint.wave)
        ASSERT_LE (std::abs (sample), 1.0f + 1e-6f);
}

TEST_F (MorphPanelRange, ALoadedShapeIsADraftThatAnimateRefuses)
{
    auto& p = open (1, 4, 0);
    // Loading a shape fills the start endpoint's drawing and returns the shape box to no
    // selection.
    choose ("morphStartShape", 4);
    auto& endpoint = child<MorphEndpoint> ("morphStartWave");
    EXPECT_NEAR (endpoint.wave[100], basicShape (3, 100.0 / 1024.0, false), 0.05f) << "the square, centred";
    EXPECT_EQ (child<juce::ComboBox> ("morphStartShape").getSelectedId(), 0);
    // The button text refreshes only through refreshState, and its trailing asterisk marks an
    // unbuilt draft.
    p.refreshState();
    EXPECT_EQ (child<juce::Button> ("buildEasyMorph").getButtonText(), "Build morph *");

    const int before = processor.shapeRevision.load();
    // Animate refuses while an endpoint draft is unbuilt and leaves the bank untouched.
    click ("animateMorph");
    EXPECT_EQ (p.getMessage(), "Build your endpoint drafts first, then Animate.");
    EXPECT_EQ (processor.shapeRevision.load(), before);
}
