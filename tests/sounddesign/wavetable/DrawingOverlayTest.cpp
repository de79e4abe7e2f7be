/*
 * Opens the wavetable editor over oscillator A of a real editor through the expandA button. It
 * then checks the editor's layout, tab order, menus, which frame operations each refresh enables,
 * and what its buttons, menus and undo keys do to the published bank, as well as its deferred
 * close and paint. openOn publishes a known bank and moves the scan before opening, so the overlay
 * starts on a chosen frame. Each call to refreshWorkshopControls acts as one editor tick, and only
 * after it do enablement and the frame menu follow outside changes. Controls are found by
 * component ID under the overlay.
 */
#include "engine/ParameterIds.h"
#include "sounddesign/ShapeNames.h"
#include "sounddesign/wave/FrameOperations.h"
#include "support/EditorFixture.h"
#include "support/gui/ComponentSnapshot.h"
#include "../wave/WaveViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The wavetable editor opened by "Expand" on oscillator A of a real processor: its controls,
// their enablement after a refresh tick, its menus, buttons and keys, and its closing.

namespace
{
using Box = juce::Rectangle<int>;

class WavetableEditor : public EditorFixture
{
protected:
    // Oscillator A with frames distinct frames, the scan on the selected one, and the editor
    // open over it after one refresh.
    DrawingOverlay& openOn (int frames, int selected)
    {
        // The bank is published before the editor opens, so the editor first sees this bank.
        processor.setBank (0, wavetest::distinctBank (frames));
        openEditor();
        // The scan moves before Expand, so the overlay opens on the chosen frame.
        selectElsewhere (selected, frames);
        // Calling onClick runs the handler directly, so the overlay exists as soon as the call
        // returns.
        component<juce::Button> ("expandA").onClick();
        overlay = KestEditorTestAccess::drawingOverlay (*editor);
        if (overlay == nullptr)
            throw std::runtime_error ("no wavetable editor");
        // The first refresh sets control enablement from the bank just published.
        overlay->refreshWorkshopControls();
        return *overlay;
    }

    // The scan moved by something other than the overlay: a dial, automation, another view.
    void selectElsewhere (int frame, int frames)
    {
        // Frame f of n sits at scan f / (n − 1); for example, frame 2 of 4 is at 2/3. A single
        // frame has only scan 0, which also avoids a division by zero.
        processor.setParameterWithGesture (param::aScan, frames > 1 ? static_cast<float> (frame) / static_cast<float> (frames - 1) : 0.0f);
    }

    template <typename T = juce::Component>
    T& child (const juce::String& id)
    {
        // The search covers only the overlay, so the main editor's controls are not found here.
        if (auto* found = findComponentById<T> (*overlay, id))
            return *found;
        throw std::runtime_error ("no child " + id.toStdString());
    }

    bool enabled (const juce::String& id) { return child (id).isEnabled(); }
    // The handler is called directly, which bypasses the button's enabled state; tests check
    // enablement separately.
    void press (const juce::String& id) { child<juce::Button> (id).onClick(); }
    // sendNotificationSync runs the menu's change handler before the call returns.
    void choose (const juce::String& id, int item) { child<juce::ComboBox> (id).setSelectedId (item, juce::sendNotificationSync); }
    bool key (int code, int mods = juce::ModifierKeys::noModifiers)
    {
        // Returns whether the overlay consumed the key; no text character is sent.
        return overlay->keyPressed (juce::KeyPress (code, juce::ModifierKeys (mods), 0));
    }

    int frameCount() { return processor.loadBank (0)->frameCount; }
    const float* frame (int f) { return processor.loadBank (0)->samples[f]; }

    DrawingOverlay* overlay = nullptr;
};

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
} // namespace

TEST_F (WavetableEditor, ControlsSitInLayoutOrderWithTheirTextsAndFirstChoices)
{
    auto& o = openOn (4, 0);
    EXPECT_EQ (o.getComponentID(), "waveWorkshop");
    EXPECT_EQ (o.getTitle(), "OSCILLATOR A / WAVETABLE EDITOR");
    EXPECT_EQ (component ("waveA").getParentComponent(), &o);
    // Expanding moves waveA into the overlay at 872×338, larger than its 537×126 place on the
    // canvas.
    EXPECT_EQ (component ("waveA").getBounds(), Box (254, 352, 872, 338));

    struct Case
    {
        const char* id;
        const char* text; // a button's text, or the shown item of a menu
        Box bounds;
    };
    // In the order Tab visits them: row by row, left to right.
    const Case cases[] {
        { "waveUndo", "Undo", { 848, 184, 82, 28 } },
        { "waveRedo", "Redo", { 942, 184, 82, 28 } },
        { "closeDrawing", "Done", { 1036, 184, 90, 28 } },
        { "workshopShape", "", { 254, 232, 162, 30 } },
        { "workshopFrame", "Frame 1 / 4", { 428, 232, 138, 30 } },
        { "addFrame", "Add sine", { 578, 232, 90, 30 } },
        { "duplicateFrame", "Duplicate", { 678, 232, 96, 30 } },
        { "deleteFrame", "Delete", { 784, 232, 76, 30 } },
        { "morphStyle", "Spectral blend", { 254, 278, 200, 30 } },
        { "morphMatchLevel", "Match frame RMS", { 468, 278, 192, 30 } },
        { "morphCount", "3 blends", { 870, 278, 112, 30 } },
        { "morphFrames", "Insert morph", { 992, 278, 134, 30 } },
    };

    // Tab passes over disabled controls: "Undo" and "Redo" before any edit.
    std::vector<juce::Component*> expectedTabOrder;
    // The expected Tab order keeps only the enabled cases: 12 − 2 = 10.
    for (const auto& c : cases)
        if (child (c.id).isEnabled())
            expectedTabOrder.push_back (&child (c.id));
    EXPECT_EQ (expectedTabOrder.size(), std::size (cases) - 2);
    // The overlay's own traverser must visit exactly these controls, in this order.
    EXPECT_EQ (o.createKeyboardFocusTraverser()->getAllComponents (&o), expectedTabOrder);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& control = child (c.id);
        EXPECT_EQ (control.getBounds(), c.bounds);
        if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            EXPECT_EQ (button->getButtonText(), c.text);
        }
        else if (auto* menu = dynamic_cast<juce::ComboBox*> (&control))
        {
            EXPECT_EQ (menu->getText(), c.text);
        }
        EXPECT_TRUE (control.getTitle().isNotEmpty() || dynamic_cast<juce::Button*> (&control) != nullptr)
            << "a menu carries a title for screen readers";
    }

    auto& shapes = child<juce::ComboBox> ("workshopShape");
    EXPECT_EQ (shapes.getTextWhenNothingSelected(), "Load shape...");
    // The shape menu lists getShapeNames(false) exactly and in order, and shows a prompt while
    // nothing is selected.
    ASSERT_EQ (shapes.getNumItems(), getShapeNames (false).size());
    for (int i = 0; i < shapes.getNumItems(); ++i)
        EXPECT_EQ (shapes.getItemText (i), getShapeNames (false)[i]);
    auto& blends = child<juce::ComboBox> ("morphCount");
    EXPECT_EQ (blends.getNumItems(), 14);
    EXPECT_EQ (blends.getItemText (0), "1 blend");
    EXPECT_EQ (blends.getItemText (13), "14 blends");
    EXPECT_EQ (child<juce::ComboBox> ("morphStyle").getNumItems(), 4);
    EXPECT_FALSE (child<juce::Button> ("morphMatchLevel").getToggleState());
}

TEST_F (WavetableEditor, ATickEnablesOnlyTheFrameOperationsThatTheBankAllows)
{
    struct Case
    {
        int frames, selected, blendId;
        bool add, remove, insert; // "Duplicate" always follows "Add sine"
    };
    // The blend ID equals the blend count. A bank of 16 frames cannot grow and a single frame
    // cannot be deleted; 14 + 2 = 16 allows the insert, and frame 3 of 5 with 3 blends gives 8
    // frames.
    const Case cases[] {
        { 16, 0, 3, false, true, false },
        { 1, 0, 3, true, false, false },
        { 14, 0, 3, true, true, false }, // 14 + 3 blends would be 17 frames
        { 14, 0, 2, true, true, true },
        { 5, 4, 1, true, true, false }, // the last frame has no next neighbour
        { 5, 3, 3, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frames) + " frames, frame " + juce::String (c.selected) + ", " + juce::String (c.blendId) + " blends");
        openOn (c.frames, c.selected);
        choose ("morphCount", c.blendId);
        // The refresh runs after the blend count changes, so the insert check uses the new count.
        overlay->refreshWorkshopControls();

        EXPECT_EQ (enabled ("addFrame"), c.add);
        EXPECT_EQ (enabled ("duplicateFrame"), c.add);
        EXPECT_EQ (enabled ("deleteFrame"), c.remove);
        EXPECT_EQ (enabled ("morphFrames"), c.insert);
        // No edit has been made yet, so both history buttons stay off.
        EXPECT_FALSE (enabled ("waveUndo"));
        EXPECT_FALSE (enabled ("waveRedo"));
        // Each case opens a fresh overlay, so the previous one is closed first.
        closeEditor();
    }

    // A bank published elsewhere is caught by the next tick, not before.
    openOn (15, 0);
    ASSERT_TRUE (enabled ("addFrame"));
    // A bank of 16 frames is published from outside; enablement stays stale until the refresh
    // below.
    processor.setBank (0, wavetest::distinctBank (16));
    EXPECT_TRUE (enabled ("addFrame"));
    overlay->refreshWorkshopControls();
    EXPECT_FALSE (enabled ("addFrame"));
}

TEST_F (WavetableEditor, TheShapeMenuLoadsItsChoiceEveryTimeAsOneUndoStepEach)
{
    openOn (4, 1);
    std::vector<float> original (frame (1), frame (1) + kest::Bank::kFrameSize);
    // Menu IDs are positions in the names list plus one. If the name were absent, indexOf would
    // return -1 and the ID would be 0, which the assertion rejects.
    const auto saw = getShapeNames (false).indexOf ("Saw") + 1;
    ASSERT_GT (saw, 0);
    auto& menu = child<juce::ComboBox> ("workshopShape");

    choose ("workshopShape", saw);
    EXPECT_EQ (menu.getSelectedId(), 0) << "the menu offers \"Load shape...\" again";
    std::vector<float> loaded (frame (1), frame (1) + kest::Bank::kFrameSize);
    ASSERT_FALSE (wavetest::sameSamples (loaded.data(), original.data()));
    EXPECT_TRUE (enabled ("waveUndo"));

    const auto revision = processor.shapeRevision.load();
    // The menu is back on ID 0, so choosing Saw again is a change and loads the shape again.
    choose ("workshopShape", saw);
    EXPECT_EQ (menu.getSelectedId(), 0);
    EXPECT_GT (processor.shapeRevision.load(), revision) << "the same choice loads again";

    press ("waveUndo");
    EXPECT_TRUE (wavetest::sameSamples (frame (1), loaded.data())) << "the first undo takes back only the second load";
    EXPECT_TRUE (enabled ("waveUndo"));
    press ("waveUndo");
    EXPECT_TRUE (wavetest::sameSamples (frame (1), original.data()));
    EXPECT_FALSE (enabled ("waveUndo"));
    EXPECT_TRUE (enabled ("waveRedo"));
}

TEST_F (WavetableEditor, TheFrameMenuListsTheFramesAndFollowsTheScanAtTheNextTick)
{
    openOn (4, 0);
    auto& menu = child<juce::ComboBox> ("workshopFrame");
    ASSERT_EQ (menu.getNumItems(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (menu.getItemText (i), "Frame " + juce::String (i + 1) + " / 4");

    // ID 3 is frame index 2 of 4, so the scan becomes 2/3.
    choose ("workshopFrame", 3);
    EXPECT_FLOAT_EQ (wavetest::parameter (processor, param::aScan), 2.0f / 3.0f);

    selectElsewhere (3, 4);
    // The ID is still 3 before the refresh: the menu follows a scan moved from outside only at the
    // next tick.
    EXPECT_EQ (menu.getSelectedId(), 3);
    overlay->refreshWorkshopControls();
    EXPECT_EQ (menu.getSelectedId(), 4);

    // Halfway between two frames counts as the later one, as the wave view rounds.
    closeEditor();
    openOn (2, 0);
    // Scan 0.5 over two frames is position 0.5, which rounds up to frame 2.
    processor.setParameterWithGesture (param::aScan, 0.5f);
    overlay->refreshWorkshopControls();
    EXPECT_EQ (child<juce::ComboBox> ("workshopFrame").getSelectedId(), 2);

    // A sine is added after the selected frame, and the menu is rebuilt for three frames.
    press ("addFrame");
    EXPECT_EQ (child<juce::ComboBox> ("workshopFrame").getItemText (2), "Frame 3 / 3");
}

TEST_F (WavetableEditor, FrameButtonsEditTheSelectedFrameAndInsertTheChosenMorph)
{
    openOn (3, 1);
    press ("addFrame");
    ASSERT_EQ (frameCount(), 4);
    // The new frame goes after frame 1, at index 2, which is menu ID 3.
    EXPECT_EQ (child<juce::ComboBox> ("workshopFrame").getSelectedId(), 3) << "the new frame is selected";

    press ("duplicateFrame");
    ASSERT_EQ (frameCount(), 5);
    // The duplicate lands right after the selected new frame, at index 3.
    EXPECT_TRUE (wavetest::sameSamples (frame (3), frame (2)));

    press ("deleteFrame");
    ASSERT_EQ (frameCount(), 4);

    // Two harmonic-sweep blends with level matching after frame 0.
    choose ("workshopFrame", 1);
    choose ("morphCount", 2);
    choose ("morphStyle", 3);
    child<juce::Button> ("morphMatchLevel").setToggleState (true, juce::dontSendNotification);
    // The expected bank applies frameops::insertMorphFrames to a copy of the bank as it is before
    // the press: after frame 0, two frames, style 2, level matching on, so 4 + 2 = 6 frames.
    auto expected = copyBankShared (*processor.loadBank (0));
    frameops::insertMorphFrames (*expected, 0, 2, 2, true);

    press ("morphFrames");
    ASSERT_EQ (frameCount(), 6);
    for (int f = 0; f < 6; ++f)
        EXPECT_TRUE (wavetest::sameSamples (frame (f), expected->samples[f])) << "frame " << f;

    // The whole insert is a single undo step.
    press ("waveUndo");
    EXPECT_EQ (frameCount(), 4);
    press ("waveRedo");
    EXPECT_EQ (frameCount(), 6);
}

TEST_F (WavetableEditor, CtrlKeysUndoAndRedoWhilePlainKeysPassThrough)
{
    openOn (2, 0);
    press ("addFrame");
    ASSERT_EQ (frameCount(), 3);

    // Ctrl+Z undoes, and Ctrl+Shift+Z and Ctrl+Y redo; each key returns true as consumed.
    EXPECT_TRUE (key ('z', kCtrl));
    EXPECT_EQ (frameCount(), 2);
    EXPECT_TRUE (enabled ("waveRedo")) << "the keys refresh the buttons";
    EXPECT_TRUE (key ('Z', kCtrl | kShift));
    EXPECT_EQ (frameCount(), 3);
    EXPECT_TRUE (key ('z', kCtrl));
    EXPECT_TRUE (key ('y', kCtrl));
    EXPECT_EQ (frameCount(), 3);

    // Unmodified z, Shift+Z, unmodified y and Ctrl+X are not handled, and the bank stays at three
    // frames.
    for (const auto& [code, mods] : { std::pair { int ('z'), 0 }, std::pair { int ('Z'), kShift }, std::pair { int ('y'), 0 },
                                      std::pair { int ('x'), kCtrl } })
    {
        SCOPED_TRACE (juce::String::charToString (static_cast<juce::juce_wchar> (code)));
        EXPECT_FALSE (key (code, mods));
        EXPECT_EQ (frameCount(), 3);
    }
}

TEST_F (WavetableEditor, EscapeClosesThroughTheQueueAndPutsTheViewBackInItsPlace)
{
    openOn (2, 0);
    press ("addFrame");
    auto& view = component<WaveView> ("waveA");
    int closes = 0;
    // The editor's own close handler is kept and wrapped to count calls, so the real close still
    // runs.
    const auto editorsClose = overlay->onClose;
    overlay->onClose = [&]
    {
        ++closes;
        editorsClose();
    };

    EXPECT_TRUE (key (juce::KeyPress::escapeKey));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (*editor), overlay) << "deleted later, not inside its own key handler";

    // Running the message loop lets the queued deletion take place.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (*editor), nullptr);
    // The view returns to the canvas, visible, at its 537×126 place.
    EXPECT_EQ (view.getParentComponent(), &KestEditorTestAccess::canvas (*editor));
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (view.getBounds(), Box (242, 115, 537, 126));

    // The history belongs to the view: the next wavetable editor still undoes the frame added.
    EXPECT_TRUE (view.canUndoWaveEdit());
    // Reopening creates a new overlay, whose undo button is enabled from the history kept by the
    // view.
    component<juce::Button> ("expandA").onClick();
    overlay = KestEditorTestAccess::drawingOverlay (*editor);
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (enabled ("waveUndo"));
    press ("waveUndo");
    EXPECT_EQ (frameCount(), 2);
}

TEST_F (WavetableEditor, PaintDimsTheEditorAndFramesThePanel)
{
    auto& o = openOn (2, 0);
    const ComponentSnapshot picture (o);

    // Outside the panel, the editor behind is dimmed with black at 70% alpha, within a tolerance
    // of 2.
    EXPECT_TRUE (picture.pixelIs (60, 60, juce::Colours::black.withAlpha (0.7f), 2)) << "outside the panel";
    // Three points in the panel's margin show the plain panel colour.
    EXPECT_TRUE (picture.pixelsAre ({ { 240, 500 }, { 1140, 500 }, { 700, 760 } }, palette::panel, 2)) << "inside the panel's margin";

    // Some pixels of each text line are drawn in its colour's neighbourhood, away from the panel.
    const auto inked = [&picture] (Box row)
    {
        // A pixel whose perceived brightness differs from the panel's by more than 0.2 counts as
        // ink.
        int count = 0;
        for (int y = row.getY(); y < row.getBottom(); ++y)
            for (int x = row.getX(); x < row.getRight(); ++x)
                if (std::abs (picture.pixelAt (x, y).getPerceivedBrightness() - palette::panel.getPerceivedBrightness()) > 0.2f)
                    ++count;
        return count;
    };
    // More than 50 inked pixels in a row's box mean that the line was drawn.
    EXPECT_GT (inked ({ 254, 182, 540, 30 }), 50) << "title";
    EXPECT_GT (inked ({ 254, 318, 872, 24 }), 50) << "first hint";
    EXPECT_GT (inked ({ 254, 706, 872, 23 }), 50) << "second hint";
    EXPECT_GT (inked ({ 254, 734, 872, 22 }), 50) << "third hint";
}
