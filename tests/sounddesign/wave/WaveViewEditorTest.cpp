/*
 * Drives the editor's three wave views (oscillator A, oscillator B and the motion drawing) inside
 * an opened editor. It feeds them synthesised mouse events and reads back the processor's
 * published banks, shape tables and revision counter. The WaveViews fixture opens the editor,
 * routes every view's onMessage into one list, and finds views and controls by component ID. The
 * tests check that a stroke publishes once on release, and that a press outside the plot or over a
 * changed source publishes nothing. They also check what the labels and pictures show, and that
 * the editor's shape menus and undo buttons reach each view's edit history.
 */
#include "WaveViewTestSupport.h"

#include "editor/theme/ThemeState.h"
#include "engine/WavetableRead.h"
#include "sounddesign/wave/OscillatorPreview.h"
#include "sounddesign/wave/WaveStroke.h"
#include "support/EditorFixture.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

// The three views inside a real editor: drawing with synthesised mouse events, what they show,
// and the editor's shape menus and undo buttons that reach them.

namespace
{
using namespace wavetest;

class WaveViews : public EditorFixture
{
protected:
    WaveViews()
    {
        openEditor();
        // All three views report into the same list, so lastMessage returns whichever view spoke
        // last; the hook is set before any test presses.
        for (auto* view : { &waveA(), &waveB(), &lfoDraw() })
            view->onMessage = [this] (const juce::String& m) { messages.add (m); };
    }

    WaveView& waveA() { return component<WaveView> ("waveA"); }
    WaveView& waveB() { return component<WaveView> ("waveB"); }
    WaveView& lfoDraw() { return component<WaveView> ("lfoDraw"); }
    // The tests count publications with this counter: each accepted edit expects exactly one step
    // up, and each refusal or cancel expects none.
    int revision() const { return processor.shapeRevision.load(); }
    // Array::getLast gives an empty string when nothing was reported, so a missing message fails
    // as an ordinary mismatch.
    juce::String lastMessage() const { return messages.strings.getLast(); }

    void enableContour (int lfo)
    {
        // A read-modify-write keeps the contour's existing points and turns on only its enabled
        // flag.
        auto contour = processor.readLfoBreakpoints (lfo);
        contour.enabled = true;
        processor.setLfoBreakpoints (lfo, contour);
    }

    juce::StringArray messages;
};

// The frame as the scratch bank finishes a drawn one: mean removed, peak limited to 1.
std::array<float, kest::Bank::kFrameSize> finished (std::array<float, kest::Bank::kFrameSize> frame)
{
    // A one-frame scratch bank lets the expected frame pass through the bank's own finishing step
    // instead of a copy of that arithmetic in the test.
    auto scratch = makeEmptyBank();
    scratch->frameCount = 1;
    std::copy (frame.begin(), frame.end(), scratch->samples[0]);
    buildMipLevels (*scratch, true);
    // Only frame 0's samples are copied back; the mip levels built alongside are discarded.
    std::copy (scratch->samples[0], scratch->samples[0] + frame.size(), frame.begin());
    return frame;
}
} // namespace

TEST_F (WaveViews, AClickOnOscillatorAWritesOneSampleAndPublishesOnce)
{
    auto& view = waveA();
    // Holding the shared pointer keeps the pre-click bank alive for comparison after the release
    // publishes a new one.
    const auto before = processor.loadBank (0);
    const int revisionBefore = revision();
    const auto plot = view.getPlotArea();
    // The point lies 30% across and 10% down the plot, well inside it; the top of the plot maps to
    // +1, so the written value is near the top of the range.
    const juce::Point<float> click { plot.getX() + 0.3f * plot.getWidth(), plot.getY() + 0.1f * plot.getHeight() };

    // mouseAt defaults to the left button, so this press opens a stroke; the release below passes
    // no modifiers, as a real release would.
    view.mouseDown (mouseAt (view, click));
    EXPECT_TRUE (view.isStrokeInProgress());
    EXPECT_EQ (view.getRightLabel(), "DRAWING RAW SHAPE");
    EXPECT_EQ (revision(), revisionBefore) << "nothing is published during a stroke";
    view.mouseUp (mouseAt (view, click, juce::ModifierKeys::noModifiers));

    EXPECT_EQ (revision(), revisionBefore + 1);
    EXPECT_EQ (lastMessage(), "Drawing updated. Undo / redo available in Expand.");
    const auto after = processor.loadBank (0);

    // Expected result: the old frame 0 with only the sample under the click replaced by the value
    // for its height, then finished the same way a drawn frame is.
    std::array<float, kest::Bank::kFrameSize> expected {};
    std::copy (before->samples[0], before->samples[0] + expected.size(), expected.begin());
    const int index = wavestroke::pointAtX (plot, click.x, kest::Bank::kFrameSize, false);
    expected[static_cast<size_t> (index)] = wavestroke::valueAtY (plot, click.y);
    expected = finished (expected);
    EXPECT_TRUE (sameSamples (after->samples[0], expected.data()));

    // Independently of the expected frame, the published frame must average to zero within 1e-6
    // and peak at no more than 1.
    double sum = 0.0;
    float peak = 0.0f;
    for (const float sample : after->samples[0])
    {
        sum += sample;
        peak = std::max (peak, std::abs (sample));
    }
    EXPECT_NEAR (sum / kest::Bank::kFrameSize, 0.0, 1e-6);
    EXPECT_LE (peak, 1.0f);

    // Every other frame and each of its mip levels stays bit-identical; only frame 0 changes.
    for (int f = 1; f < before->frameCount; ++f)
    {
        EXPECT_TRUE (sameSamples (after->samples[f], before->samples[f])) << f;
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            EXPECT_TRUE (sameSamples (after->levels[f][m], before->levels[f][m])) << f << ", level " << m;
    }
    // The stroke leaves one undo step on the view's own history.
    EXPECT_TRUE (view.canUndoWaveEdit());
}

TEST_F (WaveViews, OneDragAcrossTheWholePlotDrawsAStraightLineThroughEverySample)
{
    auto& view = waveA();
    const auto plot = view.getPlotArea();
    // A single drag across the full width; its end lies 40 pixels beyond the plot on purpose.
    stroke (view, { { plot.getX(), plot.getY() + 2.0f }, { plot.getRight() + 40.0f, plot.getBottom() - 3.0f } });

    // Beyond the right edge the drag writes the last sample.
    const auto* frame = processor.loadBank (0)->samples[0];
    const float top = wavestroke::valueAtY (plot, plot.getY() + 2.0f);
    const float bottom = wavestroke::valueAtY (plot, plot.getBottom() - 3.0f);
    // There are 1023 gaps between the frame's 1024 samples, so a straight line gives this constant
    // step per sample. Mean removal shifts every sample by the same amount, which leaves the
    // differences unchanged; the check therefore demands that the drag fills every sample between
    // its two events.
    const float step = (bottom - top) / 1023.0f;
    for (int n = 1; n < kest::Bank::kFrameSize; ++n)
        ASSERT_NEAR (frame[n] - frame[n - 1], step, 1e-5f) << "sample " << n;
}

TEST_F (WaveViews, SequencerCellsFollowTheStepCountAndLeaveTheRestOfTheTable)
{
    // Eight steps divide the plot into eight equal cells, one per table entry the stroke can
    // reach.
    setParameter (processor, param::seqSteps, 8.0f);
    // Item 4 of lfoSelect switches lfoDraw to the sequencer, which the next assertion confirms.
    component<juce::ComboBox> ("lfoSelect").setSelectedId (4, juce::sendNotificationSync);
    auto& view = lfoDraw();
    ASSERT_EQ (view.getSourceIndex(), WaveView::kSequencerSource);
    // The table is copied by value, so later comparisons see it as it was before the stroke.
    const auto before = *processor.loadShapeTable (3);
    const auto plot = view.getPlotArea();

    // Across the first three cells, high to low.
    const float cell = plot.getWidth() / 8.0f;
    // The stroke runs from the centre of cell 0 at the top (value 1) to the centre of cell 2 just
    // above the bottom (about -1); cell 1 lies halfway and gets about 0.
    stroke (view, { { plot.getX() + 0.5f * cell, plot.getY() }, { plot.getX() + 2.5f * cell, plot.getBottom() - 0.01f } });

    const auto after = *processor.loadShapeTable (3);
    EXPECT_EQ (after[0], 1.0f);
    EXPECT_NEAR (after[1], 0.0f, 1e-3f);
    EXPECT_NEAR (after[2], -1.0f, 1e-3f);
    // Every entry from 3 onward, whether inside the eight steps or beyond them, keeps its old
    // value.
    for (int k = 3; k < kShapeTableSize; ++k)
        EXPECT_EQ (after[static_cast<size_t> (k)], before[static_cast<size_t> (k)]) << k;
}

TEST_F (WaveViews, AStrokeOverAReplacedSourceIsCancelledWithoutPublishing)
{
    auto& view = waveB();
    const auto plot = view.getPlotArea();
    const juce::Point<float> at { plot.getCentreX(), plot.getY() + 5.0f };

    view.mouseDown (mouseAt (view, at));
    // A new bank is published to oscillator B while the button is still held. The revision is read
    // afterwards, so only a publication by the view itself could move it.
    processor.setBank (1, makeDefaultBank());
    const int revisionAfterOutside = revision();
    view.mouseUp (mouseAt (view, at, juce::ModifierKeys::noModifiers));

    EXPECT_EQ (lastMessage(), "Drawing cancelled because the source changed.");
    EXPECT_EQ (revision(), revisionAfterOutside);
    // A cancelled stroke leaves no undo step and ends the stroke state.
    EXPECT_FALSE (view.canUndoWaveEdit());
    EXPECT_FALSE (view.isStrokeInProgress());

    // Switching the second oscillator mid-stroke cancels as well.
    view.mouseDown (mouseAt (view, at));
    view.setSourceIndex (2);
    view.mouseUp (mouseAt (view, at, juce::ModifierKeys::noModifiers));
    EXPECT_EQ (lastMessage(), "Drawing cancelled because the source changed.");
    EXPECT_EQ (revision(), revisionAfterOutside);
}

TEST_F (WaveViews, OnlyALeftPressInsideThePlotStartsAStroke)
{
    auto& view = waveA();
    const auto plot = view.getPlotArea();
    // Three presses are tried: right button inside, left button on the right edge, and left button
    // on the top-left corner. The plot counts its left and top edges as inside and its right edge
    // as outside.
    view.mouseDown (mouseAt (view, plot.getCentre(), juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (view.isStrokeInProgress());
    view.mouseDown (mouseAt (view, { plot.getRight(), plot.getCentreY() }));
    EXPECT_FALSE (view.isStrokeInProgress()) << "the right edge is outside";
    view.mouseDown (mouseAt (view, plot.getTopLeft()));
    EXPECT_TRUE (view.isStrokeInProgress()) << "the top-left corner is inside";
    // The release closes the stroke that the corner press opened.
    view.mouseUp (mouseAt (view, plot.getTopLeft(), juce::ModifierKeys::noModifiers));
}

TEST_F (WaveViews, AContourDrivenLfoRefusesThePress)
{
    enableContour (0);
    const int before = revision();
    auto& view = lfoDraw();
    // With the contour on, the press is answered only by a message: no stroke starts, nothing is
    // published, and the left label switches to the breakpoint hint.
    view.mouseDown (mouseAt (view, view.getPlotArea().getCentre()));

    EXPECT_EQ (lastMessage(), "Use Expand to edit breakpoints or explicitly convert to drawing.");
    EXPECT_FALSE (view.isStrokeInProgress());
    EXPECT_EQ (revision(), before);
    EXPECT_EQ (view.getLeftLabel(), "BREAKPOINTS / EXPAND TO EDIT");
}

TEST_F (WaveViews, TheFrameLabelRoundsTheScanHalvesUp)
{
    // Each case sets a bank of frameCount frames and a raw scan value, and expects the one-based
    // frame number and the count, each two digits wide.
    struct Case
    {
        int frameCount;
        float scan;
        const char* label;
    };

    // The position is scan × (frameCount − 1), rounded with halves going up: 0.5 × 3 = 1.5 gives
    // index 2, FRAME 03; 0.5 × 5 = 2.5 gives 3, FRAME 04; 2/11 × 11 = 2 gives FRAME 03; a single
    // frame reads FRAME 01 whatever the scan.
    const Case cases[] {
        { 4, 0.5f, "FRAME 03 / 04" }, // 1.5 frames in
        { 6, 0.5f, "FRAME 04 / 06" }, // 2.5: rounding half to even would say 03
        { 12, 2.0f / 11.0f, "FRAME 03 / 12" },
        { 1, 0.7f, "FRAME 01 / 01" },
    };

    for (const auto& c : cases)
    {
        processor.setBank (0, distinctBank (c.frameCount));
        setParameter (processor, param::aScan, c.scan);
        EXPECT_EQ (waveA().getLeftLabel(), c.label);
    }
}

TEST_F (WaveViews, LabelsNameTheSourceModeAndFollowIntoTheDescription)
{
    struct Case
    {
        float mode;
        const char* label;
    };

    // Mode values that are fractional or outside 0..3 still map to a name: 3.7 shows ONE SHOT, and
    // both negative values show NOTE.
    const Case cases[] { { 0.0f, "NOTE" }, { 1.0f, "FREE" }, { 2.0f, "TRANSPORT" }, { 3.7f, "ONE SHOT" }, { -0.6f, "NOTE" }, { -2.0f, "NOTE" } };

    auto& view = lfoDraw();
    for (const auto& c : cases)
    {
        // The value is stored straight into the raw atomic without the parameter object, so the
        // label must come from the current value each time it is asked for.
        processor.rawParameterValues[param::lfo1Mode]->store (c.mode);
        EXPECT_EQ (view.getRightLabel(), c.label) << c.mode;
    }

    EXPECT_EQ (view.getLeftLabel(), "DRAW YOUR LFO");
    // Item 4 switches lfoDraw to the sequencer, which changes both labels and the accessible
    // title.
    component<juce::ComboBox> ("lfoSelect").setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (view.getLeftLabel(), "DRAW YOUR STEPS");
    EXPECT_EQ (view.getRightLabel(), "BIPOLAR STEPS");
    EXPECT_EQ (view.getTitle(), "Sequencer steps");

    auto& b = waveB();
    EXPECT_EQ (b.getTitle(), "Second oscillator waveform");
    EXPECT_EQ (b.getRightLabel(), "WARPED / DRAG TO DRAW");
    // The warp toggle for oscillator B is clicked, and the message loop runs for up to 20 ms
    // before the label is checked, so any queued update has time to arrive.
    KestEditorTestAccess::warpedB (*editor).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (b.getRightLabel(), "RAW / DRAG TO DRAW");

    // A paint brings the description up to date.
    const ComponentSnapshot painted { b };
    // The description joins the source name, the left label and the right label.
    EXPECT_EQ (b.getDescription(), "Oscillator B, " + b.getLeftLabel() + ", RAW / DRAG TO DRAW");
}

TEST_F (WaveViews, ThePlotLeavesRoomForLabelsAndMarker)
{
    // These views are built without an editor: source 0 is oscillator A, and -1 is a motion
    // source.
    WaveView oscillator { processor, 0 }, motion { processor, -1 };
    oscillator.setSize (872, 338);
    motion.setSize (872, 338);
    // At 872×338 the plot keeps a 12-pixel side margin (872 − 24 = 848) and starts 27 pixels down.
    // Below the plot the oscillator view leaves 19 pixels (338 − 27 − 292) and the motion view 13
    // (338 − 27 − 298).
    EXPECT_EQ (oscillator.getPlotArea(), juce::Rectangle<float> (12.0f, 27.0f, 848.0f, 292.0f));
    EXPECT_EQ (motion.getPlotArea(), juce::Rectangle<float> (12.0f, 27.0f, 848.0f, 298.0f));

    oscillator.setSize (20, 30);
    // A view too small for its margins gets a zero-size plot rather than a negative one.
    EXPECT_EQ (oscillator.getPlotArea(), juce::Rectangle<float> (12.0f, 27.0f, 0.0f, 0.0f));
}

TEST_F (WaveViews, TheUnwarpedPreviewIsTheBankReadAndWarpsReadElsewhere)
{
    const auto bank = processor.loadBank (0);
    std::array<float, kNumParameters> values {};
    for (size_t p = 0; p < values.size(); ++p)
        values[p] = parameterTable[p].defaultValue;
    values[param::aScan] = 0.4f;

    // With default parameters and scan 0.4, the preview equals a plain wavetable read at mip level
    // 0 for every sampled phase, here at 110 Hz and 192 kHz.
    for (const double phase : { 0.0, 0.123, 0.5, 0.77, 0.999 })
        EXPECT_NEAR (evaluateOscillatorPreview (*bank, phase, values, param::aScan, 110.0, 192000.0), readWavetable (*bank, phase, 0.4f, 0.0f), 1e-6f)
            << phase;

    // Sync 2 reads the frame twice per cycle, a little band-limited (2 x 110 Hz x 1024 / 192 kHz).
    values[param::aSync] = 2.0f;
    // 2 × 110 × 1024 / 192000 ≈ 1.173 table samples per output sample, so the level is log2(1.173)
    // ≈ 0.23. The preview at phase 0.3 must therefore match a read at phase 0.6 at that fractional
    // level.
    const float level = static_cast<float> (std::log2 (2.0 * 110.0 * 1024.0 / 192000.0));
    EXPECT_NEAR (evaluateOscillatorPreview (*bank, 0.3, values, param::aScan, 110.0, 192000.0), readWavetable (*bank, 0.6, 0.4f, level), 1e-6f);
}

TEST_F (WaveViews, ThePictureShowsTheShapeAndTheContourThatReplacesIt)
{
    ShapeTable high {};
    // A constant 0.5 fills LFO table 0, so the drawing is a flat line at the height of 0.5.
    high.fill (0.5f);
    processor.setShapeTable (high.data(), 0);

    auto& view = lfoDraw();
    const auto plot = view.getPlotArea();
    const auto upper = static_cast<int> (wavestroke::yForValue (plot, 0.5f));
    const auto lower = static_cast<int> (wavestroke::yForValue (plot, -0.5f));
    const int x = static_cast<int> (plot.getCentreX()) + 3;

    ComponentSnapshot drawing { view };
    // accent4 within a tolerance of 60 marks the drawn line. gtest evaluates a streamed message
    // only on failure, so the PNG is written only when the check fails.
    EXPECT_TRUE (drawing.pixelIs (x, upper, palette::accent4, 60)) << drawing.writePng ("drawing").getFullPathName();
    EXPECT_FALSE (drawing.pixelIs (x, lower, palette::accent4, 60));

    auto contour = processor.readLfoBreakpoints (0);
    contour.enabled = true;
    // Two breakpoints both at -0.5 give a flat contour at the other height, so the picture must
    // move from the table's line to the contour's line.
    contour.points[0] = { 0.0f, -0.5f, 0.0f };
    contour.points[1] = { 1.0f, -0.5f, 0.0f };
    processor.setLfoBreakpoints (0, contour);

    ComponentSnapshot shown { view };
    EXPECT_TRUE (shown.pixelIs (x, lower, palette::accent4, 60)) << shown.writePng ("contour").getFullPathName();
    EXPECT_FALSE (shown.pixelIs (x, upper, palette::accent4, 60));
}

TEST_F (WaveViews, TheShapeMenuLoadsIntoTheSelectedFrameAsOneUndoableEdit)
{
    // shapeChoice0 is the shape menu that edits bank 0, oscillator A.
    auto& menu = component<juce::ComboBox> ("shapeChoice0");
    auto& undo = KestEditorTestAccess::undoA (*editor);
    const auto before = processor.loadBank (0);
    const int revisionBefore = revision();

    // Choosing item 3 loads a shape into frame 0 and publishes once; the menu then returns to
    // nothing selected, so the same item can be chosen again.
    menu.setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ (revision(), revisionBefore + 1);
    EXPECT_EQ (menu.getSelectedId(), 0);
    EXPECT_EQ (menu.getTextWhenNothingSelected(), "Shape...");
    const auto* saw = processor.loadBank (0)->samples[0];
    // A ramp stepping 2/1024 per sample climbs 2 × 1023 / 1024 from its first sample to its last.
    EXPECT_NEAR (saw[1023] - saw[0], 2.0f * 1023.0f / 1024.0f, 1e-5f);
    EXPECT_TRUE (sameSamples (processor.loadBank (0)->samples[1], before->samples[1]));

    // The undo button's enablement is updated by the editor's tick, so each check of the button
    // comes after a tick.
    tick();
    EXPECT_TRUE (undo.isEnabled());
    undo.triggerClick();
    // The message loop runs so that the click's work is done before the frame is compared.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (sameSamples (processor.loadBank (0)->samples[0], before->samples[0]));
    tick();
    // Once the only step is undone, the next tick disables the button again.
    EXPECT_FALSE (undo.isEnabled());
}

TEST_F (WaveViews, TheTickDisablesUndoOnceTheSourceChangedElsewhere)
{
    auto& undo = KestEditorTestAccess::undoLfo (*editor);
    // Loading through shapeChoice2 gives the motion view one undo step.
    component<juce::ComboBox> ("shapeChoice2").setSelectedId (2, juce::sendNotificationSync);
    tick();
    EXPECT_TRUE (undo.isEnabled());

    ShapeTable other {};
    // An all-zero table is published to LFO table 0 past the view. The next tick disables the
    // button, and the view itself refuses to undo.
    processor.setShapeTable (other.data(), 0);
    tick();
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (lfoDraw().canUndoWaveEdit());
}
