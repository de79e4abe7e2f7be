/*
 * A workshop panel around an oscillator's WaveView: it takes the view in as a child, places it and
 * its controls at fixed positions, and turns each button, menu and key into a call on the view.
 * Edits run through act, and menu choices and keys end the same way, in refreshWorkshopControls,
 * which sets the undo, redo and frame buttons and the frame menu from the view. A timer repeats
 * that refresh, so the controls follow a scan or bank changed from outside the overlay. The
 * overlay takes keyboard focus for Escape and the Ctrl undo keys, and closes through close.
 */
#include "sounddesign/wavetable/DrawingOverlay.h"

#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeState.h"
#include "sounddesign/ShapeNames.h"

#include <array>

namespace
{
constexpr float kOverlayDimmingAlpha = 0.7f;
// The frame limit that enables Add, Duplicate and Insert.
constexpr int kOverlayMaxFrames = kest::Bank::kMaxFrames;
constexpr int kInitialBlendCount = 3;
// Style IDs start at 1, so ID 2 is the second name, style index 1.
constexpr int kOverlayInitialStyleId = 2; // "Spectral blend"

// Positions in the overlay's own coordinates, the same space as the placements in resized.
const juce::Rectangle<int> kOverlayFrame { 230, 166, 920, 608 };
const juce::Rectangle<int> kTitleArea { 254, 182, 540, 30 };
constexpr float kOverlayTitleFontHeight = 18.0f;

const juce::StringArray kOverlayStyleNames { "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch" };

struct Hint
{
    const char* text;
    juce::Rectangle<int> area;
    float fontHeight;
};

const std::array<Hint, 3> kHints { {
    { "Draw or load two neighboring waves; select the first, choose a style, then Insert morph.", { 254, 318, 872, 24 }, 12.0f },
    { "Play and move Position to audition. Endpoints stay intact; Undo restores the table. Maximum 16 frames.", { 254, 706, 872, 23 }, 12.0f },
    { "Drag to draw. Undo / redo: Ctrl+Z / Ctrl+Y. History lasts while this editor stays open.", { 254, 734, 872, 22 }, 11.0f },
} };

constexpr auto kStyleTooltip = "Linear: sample crossfade. Spectral: magnitude and phase blend. Sweep: harmonics rise up to 4x and return. Switch: low-to-high harmonic replacement.";
constexpr auto kMatchTooltip = "Match generated frames to interpolated endpoint RMS, capped at unity peak and 8x correction. Endpoints stay unchanged. This is not perceived-loudness matching.";
constexpr auto kShapeTooltip = "Replace only this frame / motion shape. Drawing stays available. Undo restores the previous shape.";
constexpr auto kInsertTooltip = "Insert the selected transformation between this frame and its next neighbor. Both endpoints are preserved. Maximum 16 frames.";

juce::String headingFor (const WaveView& view)
{
    // The index is clamped into the oscillator range, so a negative motion index shows A.
    const auto letter = static_cast<juce::juce_wchar> ('A' + juce::jlimit (0, KestProcessor::kNumOscillators - 1, view.getSourceIndex()));
    return "OSCILLATOR " + juce::String::charToString (letter) + " / WAVETABLE EDITOR";
}
} // namespace

DrawingOverlay::DrawingOverlay (WaveView& viewToEdit) : view (viewToEdit)
{
    setComponentID ("waveWorkshop");
    setTitle (headingFor (view));

    doneButton.setComponentID ("closeDrawing");
    undoButton.setComponentID ("waveUndo");
    redoButton.setComponentID ("waveRedo");
    addButton.setComponentID ("addFrame");
    duplicateButton.setComponentID ("duplicateFrame");
    deleteButton.setComponentID ("deleteFrame");
    insertButton.setComponentID ("morphFrames");
    insertButton.setTooltip (kInsertTooltip);

    shapeMenu.setComponentID ("workshopShape");
    shapeMenu.setTitle ("Load shape into the selected frame");
    shapeMenu.addItemList (getShapeNames (false), 1);
    shapeMenu.setTextWhenNothingSelected ("Load shape...");
    shapeMenu.setTooltip (kShapeTooltip);

    frameMenu.setComponentID ("workshopFrame");
    frameMenu.setTitle ("Selected frame");

    blendCountMenu.setComponentID ("morphCount");
    blendCountMenu.setTitle ("Morph frames to insert");
    // Each item ID equals its blend count, so the selected ID is passed on as the count.
    for (int k = 1; k <= kMaxBlends; ++k)
        blendCountMenu.addItem (juce::String (k) + (k == 1 ? " blend" : " blends"), k);
    blendCountMenu.setSelectedId (kInitialBlendCount, juce::dontSendNotification);

    styleMenu.setComponentID ("morphStyle");
    styleMenu.setTitle ("Morph style");
    styleMenu.addItemList (kOverlayStyleNames, 1);
    styleMenu.setSelectedId (kOverlayInitialStyleId, juce::dontSendNotification);
    styleMenu.setTooltip (kStyleTooltip);

    matchToggle.setComponentID ("morphMatchLevel");
    matchToggle.setTooltip (kMatchTooltip);

    shapeMenu.onChange = [this] { shapeChosen(); };
    frameMenu.onChange = [this] { frameChosen(); };
    blendCountMenu.onChange = [this] { refreshWorkshopControls(); };
    addButton.onClick = [this] { act ([this] { view.appendFrame (false); }); };
    duplicateButton.onClick = [this] { act ([this] { view.appendFrame (true); }); };
    deleteButton.onClick = [this] { act ([this] { view.removeSelectedFrame(); }); };
    insertButton.onClick = [this]
    {
        // The count is the menu ID as it stands, and the style the ID less one, as a 0-based
        // index.
        act ([this] { view.insertMorphFrames (blendCountMenu.getSelectedId(), styleMenu.getSelectedId() - 1, matchToggle.getToggleState()); });
    };
    undoButton.onClick = [this] { act ([this] { view.undoWaveEdit(); }); };
    redoButton.onClick = [this] { act ([this] { view.redoWaveEdit(); }); };
    doneButton.onClick = [this] { close(); };

    // The view leaves the canvas for as long as the overlay is open; the editor puts it back.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &view, &doneButton, &undoButton, &redoButton, &addButton, &duplicateButton, &deleteButton, &insertButton,
             &shapeMenu, &frameMenu, &blendCountMenu, &styleMenu, &matchToggle })
        addAndMakeVisible (child);

    // Escape and the undo keys reach the overlay; Tab stays among its controls.
    setWantsKeyboardFocus (true);
    // Tab and focus movement stay among the overlay's children.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    refreshWorkshopControls();
    // Polling keeps the controls current without a notice from the processor.
    startTimerHz (kRefreshHz);
}

DrawingOverlay::~DrawingOverlay()
{
    // The timer is stopped first, so no refresh runs while members are being destroyed.
    stopTimer();
}

void DrawingOverlay::timerCallback()
{
    refreshWorkshopControls();
}

void DrawingOverlay::refreshWorkshopControls()
{
    undoButton.setEnabled (view.canUndoWaveEdit());
    redoButton.setEnabled (view.canRedoWaveEdit());

    const int frames = view.getFrameCount();
    // The menu is rebuilt only when the frame count changes, so the usual tick leaves its items
    // alone; a motion source, with 0 frames, gets an empty menu.
    if (frameMenu.getNumItems() != frames)
    {
        frameMenu.clear (juce::dontSendNotification);
        for (int i = 1; i <= frames; ++i)
            frameMenu.addItem ("Frame " + juce::String (i) + " / " + juce::String (frames), i);
    }

    // A scan moved elsewhere moves the menu with it.
    const int selected = view.selectedFrameIndex();
    // Menu IDs are frame indices plus one.
    frameMenu.setSelectedId (selected + 1, juce::dontSendNotification);

    addButton.setEnabled (frames < kOverlayMaxFrames);
    duplicateButton.setEnabled (frames < kOverlayMaxFrames);
    deleteButton.setEnabled (frames > 1);
    // Insert needs a next neighbour and room for the blends: selecting frame 1 of 4 with 3 blends
    // needs 7 frames within the limit, and selecting the last frame disables it.
    insertButton.setEnabled (selected < frames - 1 && frames + blendCountMenu.getSelectedId() <= kOverlayMaxFrames);
}

void DrawingOverlay::act (const std::function<void()>& edit)
{
    // The refresh follows even when the view refuses the edit, so the buttons always show the
    // current state.
    edit();
    refreshWorkshopControls();
}

void DrawingOverlay::shapeChosen()
{
    // ID 0 means nothing chosen; shape IDs are the shape index plus one.
    if (const int id = shapeMenu.getSelectedId(); id > 0)
        view.loadShapeIntoSource (id - 1);

    // A command, not a setting: the menu offers "Load shape..." again, so the same shape can be
    // chosen twice.
    shapeMenu.setSelectedId (0, juce::dontSendNotification);
    refreshWorkshopControls();
}

void DrawingOverlay::frameChosen()
{
    if (const int id = frameMenu.getSelectedId(); id > 0)
        view.selectFrame (id - 1);
    refreshWorkshopControls();
}

bool DrawingOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }

    const auto mods = key.getModifiers();
    // Without Ctrl the key is not handled here, so it passes on.
    if (! mods.isCtrlDown())
        return false;

    // Upper-casing lets Ctrl+z and Ctrl+Z match alike; Ctrl+Shift+Z and Ctrl+Y both redo.
    const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (letter == 'Z' && ! mods.isShiftDown())
        view.undoWaveEdit();
    else if (letter == 'Z' || letter == 'Y')
        view.redoWaveEdit();
    else
        return false;

    refreshWorkshopControls();
    return true;
}

void DrawingOverlay::paint (juce::Graphics& g)
{
    // The backdrop dims what lies behind the overlay frame, at alpha 0.7.
    paintOverlayBackdrop (g, kOverlayFrame, kOverlayDimmingAlpha);
    drawUiText (g, getTitle(), kTitleArea.getX(), kTitleArea.getY(), kTitleArea.getWidth(), kTitleArea.getHeight(),
                kOverlayTitleFontHeight, palette::text, true);

    for (const auto& hint : kHints)
        drawUiText (g, hint.text, hint.area.getX(), hint.area.getY(), hint.area.getWidth(), hint.area.getHeight(), hint.fontHeight,
                    palette::textDim, false);
}

void DrawingOverlay::resized()
{
    struct Placement
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };
    // The view sits between the top hint row at y 318 and the lower hints from y 706.
    const Placement placements[] {
        { &view, { 254, 352, 872, 338 } },
        { &undoButton, { 848, 184, 82, 28 } },
        { &redoButton, { 942, 184, 82, 28 } },
        { &doneButton, { 1036, 184, 90, 28 } },
        { &shapeMenu, { 254, 232, 162, 30 } },
        { &frameMenu, { 428, 232, 138, 30 } },
        { &addButton, { 578, 232, 90, 30 } },
        { &duplicateButton, { 678, 232, 96, 30 } },
        { &deleteButton, { 784, 232, 76, 30 } },
        { &styleMenu, { 254, 278, 200, 30 } },
        { &matchToggle, { 468, 278, 192, 30 } },
        { &blendCountMenu, { 870, 278, 112, 30 } },
        { &insertButton, { 992, 278, 134, 30 } },
    };

    for (const auto& p : placements)
        // The editor may have taken the view back already while the overlay waits to be deleted.
        if (p.child != &view || view.getParentComponent() == this)
            p.child->setBounds (p.bounds);
}
