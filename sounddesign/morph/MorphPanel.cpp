/*
 * Runs the morph panel: it snapshots the oscillator's bank, picks a frame range in it, copies the
 * range's first and last frames into the two endpoint drafts, and asks the view to rebuild that
 * range from the drafts. A timer calls refreshState, which first uses tableStillCurrent to check
 * that the bank is still the snapshot; any other replacement resets the range and the drafts from
 * the new table. Only buildMorph adopts the new bank as its snapshot. The position slider and the
 * scan parameter are mapped both ways across the range, so the slider follows outside changes to
 * the parameter except while it is being dragged.
 */
#include "sounddesign/morph/MorphPanel.h"

#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/generators/ShapeGenerators.h"
#include "sounddesign/wave/WaveSource.h"

#include <algorithm>

namespace
{
constexpr int kMaxFrames = kest::Bank::kMaxFrames;
// Frames a build adds besides the blends: the two endpoints.
constexpr int kEndpointFrames = 2;
// A combo box id that is also the number of intermediate frames, because countBox gives each count
// its own number as id.
constexpr int kInitialCount = 3;
constexpr int kInitialStyleId = 2; // "Spectral blend"
constexpr float kDimmingAlpha = 0.7f;
constexpr float kFrameCorner = 10.0f;
constexpr float kMessageFontHeight = 12.0f;
// The slider works in percent of the chosen range; positionMoved and refreshState both divide or
// multiply by this value, so they must use the same maximum.
constexpr double kPositionMaximum = 100.0;
constexpr double kPositionStep = 0.01;
constexpr int kPositionTextWidth = 70;
constexpr int kPositionTextHeight = 28;

// Panel coordinates of the rounded card; the fixed child bounds in resized and the caption areas
// lie inside it.
const juce::Rectangle<float> kFrame { 230.0f, 160.0f, 920.0f, 620.0f };

const juce::StringArray kStyleNames { "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch" };

struct PanelText
{
    const char* text;
    juce::Rectangle<int> area;
    float fontHeight;
};

// The fixed captions; the heading comes first and is the panel's own title.
const std::array<PanelText, 5> kCaptions { {
    { "START WAVE - draw or load", { 254, 220, 400, 24 }, 13.0f },
    { "END WAVE - draw or load", { 704, 220, 400, 24 }, 13.0f },
    { "Morph Position - play a note, then sweep", { 254, 550, 600, 24 }, 13.0f },
    { "Build replaces only the selected frame range. Outside frames stay intact. Maximum 16 frames.", { 254, 702, 870, 22 }, 12.0f },
    { "Endpoint drawings are drafts until Build. Undo / redo restores tables; it does not undo Animate.", { 254, 731, 870, 22 }, 12.0f },
} };
const juce::Rectangle<int> kHeadingArea { 254, 177, 490, 30 };
constexpr float kHeadingFontHeight = 20.0f;
const juce::Rectangle<int> kWarningArea { 254, 676, 870, 22 };
constexpr float kWarningFontHeight = 12.0f;

const juce::String kOpenedMessage = "Choose shapes or draw both waves, then Build morph. Play a note and move Morph Position.";
const juce::String kEndpointChangedMessage = "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.";
const juce::String kSettingsChangedMessage = "Morph settings changed. Click Build morph to apply them.";
const juce::String kTableChangedMessage = "Table changed: endpoints refreshed. Choose a range before building again.";
const juce::String kNoRoomMessage = "Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).";
const juce::String kBuiltMessage = "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.";
const juce::String kTooManyFramesWarning = "Too many frames: choose fewer intermediates or a wider endpoint range.";

// Clamps the oscillator index before turning it into a letter, so an out-of-range index still
// gives a heading; index 1 gives "OSCILLATOR B / MORPH".
juce::String headingFor (int oscillator)
{
    const auto letter = static_cast<juce::juce_wchar> ('A' + juce::jlimit (0, KestProcessor::kNumOscillators - 1, oscillator));
    return "OSCILLATOR " + juce::String::charToString (letter) + " / MORPH";
}
} // namespace

MorphPanel::MorphPanel (WaveView& viewToMorph)
    : view (viewToMorph),
      processor (viewToMorph.getProcessor()),
      positionSlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight)
{
    // The title set here is also what paint draws as the heading.
    setComponentID ("morphPanel");
    setTitle (headingFor (view.getSourceIndex()));
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    startEndpoint.setComponentID ("morphStartWave");
    startEndpoint.setTitle ("Start wave");
    endEndpoint.setComponentID ("morphEndWave");
    endEndpoint.setTitle ("End wave");
    startEndpoint.onEdited = [this] { endpointEdited(); };
    endEndpoint.onEdited = [this] { endpointEdited(); };

    startFrameBox.setComponentID ("morphStartFrame");
    startFrameBox.setTitle ("Start frame");
    startFrameBox.onChange = [this] { startFrameChosen(); };
    endFrameBox.setComponentID ("morphEndFrame");
    endFrameBox.setTitle ("End frame");
    endFrameBox.onChange = [this] { endFrameChosen(); };

    startShapeBox.setComponentID ("morphStartShape");
    startShapeBox.setTitle ("Start wave shape");
    endShapeBox.setComponentID ("morphEndShape");
    endShapeBox.setTitle ("End wave shape");
    for (auto* box : { &startShapeBox, &endShapeBox })
    {
        // Shape ids are the shape number plus one, so id 0 can mean no selection; shapeChosen
        // subtracts the one again.
        for (int shape = 0; shape < kBasicShapeCount; ++shape)
            box->addItem (oscillatorShapeNames[static_cast<size_t> (shape)], shape + 1);
        box->setTextWhenNothingSelected ("Load shape...");
    }
    startShapeBox.onChange = [this] { shapeChosen (startShapeBox, startEndpoint); };
    endShapeBox.onChange = [this] { shapeChosen (endShapeBox, endEndpoint); };

    styleBox.setComponentID ("easyMorphStyle");
    styleBox.setTitle ("Blend style");
    styleBox.addItemList (kStyleNames, 1);
    styleBox.setSelectedId (kInitialStyleId, juce::dontSendNotification);
    styleBox.onChange = [this] { settingsChanged(); };

    countBox.setComponentID ("easyMorphCount");
    countBox.setTitle ("Intermediate frames");
    for (int count = 1; count <= kMaxCount; ++count)
        countBox.addItem (juce::String (count) + " intermediate frames", count);
    // Set without notification, so setting up the panel neither marks unbuilt changes nor changes
    // the message.
    countBox.setSelectedId (kInitialCount, juce::dontSendNotification);
    countBox.onChange = [this] { settingsChanged(); };

    matchRmsToggle.setComponentID ("easyMorphMatch");
    matchRmsToggle.setToggleState (false, juce::dontSendNotification);
    matchRmsToggle.setTooltip ("Bake endpoint RMS matching into generated frames, subject to unity peak and 8x gain limits.");
    matchRmsToggle.onClick = [this] { settingsChanged(); };

    buildButton.setComponentID ("buildEasyMorph");
    buildButton.setTooltip ("Replace the selected frame range with these two endpoints and generated frames. Frames outside the range are preserved. Undo restores the complete previous table.");
    buildButton.onClick = [this] { buildMorph(); };
    animateButton.setComponentID ("animateMorph");
    animateButton.setTooltip ("Add a 0.25 Hz sine LFO using an unused LFO and an Off matrix slot. Existing active Position modulation is preserved.");
    animateButton.onClick = [this] { startMorphAnimation(); };
    stopButton.setComponentID ("stopMorph");
    stopButton.onClick = [this] { stopAddedRoute(); };
    doneButton.setComponentID ("closeMorph");
    doneButton.onClick = [this] { close(); };
    undoButton.setComponentID ("easyMorphUndo");
    undoButton.onClick = [this]
    {
        // Undo replaces the bank, so the refreshState that follows sees a new table and resets the
        // range and drafts through tableStillCurrent.
        view.undoWaveEdit();
        refreshState();
    };
    redoButton.setComponentID ("easyMorphRedo");
    redoButton.onClick = [this]
    {
        view.redoWaveEdit();
        refreshState();
    };

    positionSlider.setComponentID ("morphPosition");
    positionSlider.setTitle ("Morph Position");
    positionSlider.setRange (0.0, kPositionMaximum, kPositionStep);
    positionSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, kPositionTextWidth, kPositionTextHeight);
    positionSlider.setTextValueSuffix (" %");
    positionSlider.setTooltip ("Moves the existing oscillator Position between the displayed endpoint frames. Play a MIDI note to hear it. Modulation can move the sound beyond this base value.");
    positionSlider.onValueChange = [this] { positionMoved(); };

    message.setComponentID ("morphMessage");
    message.setTitle ("Morph message");
    message.setColour (juce::Label::textColourId, palette::text);
    message.setFont (makeUiFont (kMessageFontHeight, false));

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &undoButton, &redoButton, &doneButton, &startFrameBox, &startShapeBox, &endFrameBox, &endShapeBox,
             &startEndpoint, &endEndpoint, &styleBox, &countBox, &matchRmsToggle, &buildButton, &positionSlider,
             &animateButton, &stopButton, &message })
        addAndMakeVisible (child);

    // Tab reads the panel row by row, and the position slider before the animation buttons beside
    // it. The endpoints are drawn with the mouse; their shape menus are the keyboard's way in.
    positionSlider.setWantsKeyboardFocus (true);
    // Orders start at 1, in the sequence of the list.
    int order = 0;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &undoButton, &redoButton, &doneButton, &startFrameBox, &startShapeBox, &endFrameBox, &endShapeBox, &styleBox,
             &countBox, &matchRmsToggle, &buildButton, &positionSlider, &animateButton, &stopButton })
        control->setExplicitFocusOrder (++order);

    // Needs the snapshot before anything reads frameCount; the timer only starts once the range
    // and endpoints are set.
    refreshFrames();
    startTimerHz (kRefreshHz);
}

MorphPanel::~MorphPanel()
{
    stopTimer();
}

void MorphPanel::timerCallback()
{
    refreshState();
}

void MorphPanel::showMessage (const juce::String& text)
{
    // Every timer tick can reach this through refreshState, so an unchanged text must not be
    // announced again.
    if (text == message.getText())
        return;

    // The label changes silently for assistive technology; refusals must be heard.
    message.setText (text, juce::dontSendNotification);
    juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
}

std::shared_ptr<const kest::Bank> MorphPanel::currentBank() const
{
    // Returns the processor's current bank pointer; tableStillCurrent compares this pointer with
    // the snapshot, not the samples.
    return processor.loadBank (view.getSourceIndex());
}

int MorphPanel::frameCount() const
{
    // With no snapshot the panel treats the table as empty, which also keeps getWarning silent.
    return bankSnapshot != nullptr ? bankSnapshot->frameCount : 0;
}

int MorphPanel::scanParameter() const
{
    return wavesource::firstParameter (view.getSourceIndex());
}

void MorphPanel::setParameterWithGesture (int index, float value)
{
    processor.setParameterWithGesture (index, value);
}

void MorphPanel::fillFrameSelectors()
{
    for (auto* box : { &startFrameBox, &endFrameBox })
    {
        // Frame ids are one-based frame numbers, so the frame indexes are stored as id minus one.
        box->clear (juce::dontSendNotification);
        for (int frame = 1; frame <= frameCount(); ++frame)
            box->addItem ("Frame " + juce::String (frame), frame);
    }
    startFrameBox.setSelectedId (startFrame + 1, juce::dontSendNotification);
    endFrameBox.setSelectedId (endFrame + 1, juce::dontSendNotification);
}

void MorphPanel::refreshFrames()
{
    bankSnapshot = currentBank();
    const int frames = frameCount();
    // Starts at the view's selected frame but no later than the second-to-last frame, so a next
    // frame exists when the table has two or more frames. With 8 frames and frame 7 selected the
    // range is 6 to 7; with frame 3 selected it is 3 to 4. With a single frame both ends are 0.
    startFrame = std::min (std::max (frames - 2, 0), view.selectedFrameIndex());
    endFrame = std::min (frames - 1, startFrame + 1);
    fillFrameSelectors();
    loadEndpointsFromFrames();
}

void MorphPanel::loadEndpointsFromFrames()
{
    const int frames = frameCount();
    const auto copyFrame = [this, frames] (int frame, MorphEndpoint& endpoint)
    {
        // A frame outside the table leaves that draft unchanged instead of reading past the bank.
        if (frame >= 0 && frame < frames)
            std::copy_n (bankSnapshot->samples[frame], MorphEndpoint::kSampleCount, endpoint.wave.begin());
        endpoint.repaint();
    };
    copyFrame (startFrame, startEndpoint);
    copyFrame (endFrame, endEndpoint);

    // The drafts now match the table again, so earlier unbuilt edits are discarded here.
    unbuiltChanges = false;
    showMessage (kOpenedMessage);

    // The most blends that still fit beside the frames outside the range.
    const int roomForBlends = endFrame - frames - startFrame + kMaxFrames - 1;
    if (roomForBlends > 0 && roomForBlends < countBox.getSelectedId())
        countBox.setSelectedId (roomForBlends, juce::dontSendNotification);

    refreshState();
}

bool MorphPanel::tableStillCurrent()
{
    // Pointer identity: a rebuilt or reloaded bank counts as a new table even if its samples are
    // equal.
    if (currentBank() == bankSnapshot)
        return true;

    // The panel only forgets the route it added; the route's parameters stay as they are.
    addedRoute = -1;
    refreshFrames();
    showMessage (kTableChangedMessage);
    return false;
}

bool MorphPanel::tooManyFrames() const
{
    // The same limit as roomForBlends, rearranged: the frames before the range, the blends, the
    // two endpoints and the frames after it must not exceed kMaxFrames.
    return startFrame + countBox.getSelectedId() + frameCount() - endFrame + 1 > kMaxFrames;
}

void MorphPanel::buildMorph()
{
    if (! tableStillCurrent())
        return;

    const int count = countBox.getSelectedId();
    // Style ids start at 1, and the view takes a zero-based style.
    const int style = styleBox.getSelectedId() - 1;
    if (! view.buildMorphFrames (startFrame, endFrame, startEndpoint.wave, endEndpoint.wave, count, style, matchRmsToggle.getToggleState()))
    {
        showMessage (kNoRoomMessage);
        return;
    }

    // Takes the bank from its own build as the snapshot, so the next tableStillCurrent does not
    // treat it as an outside change and reset the range.
    bankSnapshot = currentBank();
    // The range now spans the start endpoint, the blends and the end endpoint: start 2 with 3
    // blends puts the end at 6.
    endFrame = startFrame + count + 1;
    fillFrameSelectors();
    unbuiltChanges = false;
    showMessage (kBuiltMessage);
    refreshState();
}

void MorphPanel::refreshState()
{
    if (! tableStillCurrent())
        return;

    undoButton.setEnabled (view.canUndoWaveEdit());
    redoButton.setEnabled (view.canRedoWaveEdit());

    buildButton.setEnabled (! tooManyFrames());
    buildButton.setButtonText (unbuiltChanges ? "Build morph *" : "Build morph");

    // The poll does not move the slider while it is held, so it does not fight the user's drag.
    if (! positionSlider.isMouseButtonDown())
    {
        double position = 0.0;
        if (endFrame > startFrame)
        {
            const double scan = processor.rawParameterValues[static_cast<size_t> (scanParameter())]->load();
            // The inverse of positionMoved. With 9 frames and a scan of 0.5 the frame is 4; for
            // range 2 to 6 that is (4 - 2) / 4 × 100 = 50 %. The result is clamped, because
            // modulation or the host can put the scan outside the range.
            position = ((frameCount() - 1) * scan - startFrame) / (endFrame - startFrame) * kPositionMaximum;
        }
        positionSlider.setValue (juce::jlimit (0.0, kPositionMaximum, position), juce::dontSendNotification);
    }

    // Checks the route before enabling Stop, so the button turns off once the added route has been
    // changed elsewhere.
    checkAddedRoute();
    stopButton.setEnabled (addedRoute >= 0);

    // The page covers the canvas and paints nothing else that changes: the controls draw
    // themselves.
    if (auto warning = getWarning(); warning != paintedWarning)
    {
        paintedWarning = std::move (warning);
        repaint();
    }
}

void MorphPanel::startFrameChosen()
{
    if (! tableStillCurrent())
        return;

    startFrame = startFrameBox.getSelectedId() - 1;
    // Pulls the end up to the new start, so the range never runs backwards.
    if (endFrame < startFrame)
    {
        endFrame = startFrame;
        endFrameBox.setSelectedId (endFrame + 1, juce::dontSendNotification);
    }
    // Choosing a frame reloads both drafts from the table and discards unbuilt edits.
    loadEndpointsFromFrames();
}

void MorphPanel::endFrameChosen()
{
    if (! tableStillCurrent())
        return;

    endFrame = endFrameBox.getSelectedId() - 1;
    if (startFrame > endFrame)
    {
        startFrame = endFrame;
        startFrameBox.setSelectedId (startFrame + 1, juce::dontSendNotification);
    }
    loadEndpointsFromFrames();
}

void MorphPanel::shapeChosen (juce::ComboBox& selector, MorphEndpoint& endpoint)
{
    const int id = selector.getSelectedId();
    if (id > 0)
        endpoint.loadShape (id - 1);
    // Resets the menu to no selection, so that picking the same shape again fires onChange again.
    selector.setSelectedId (0, juce::dontSendNotification);
}

void MorphPanel::endpointEdited()
{
    // No refreshState here: the asterisk on Build appears on the next timer tick.
    unbuiltChanges = true;
    showMessage (kEndpointChangedMessage);
}

void MorphPanel::settingsChanged()
{
    unbuiltChanges = true;
    showMessage (kSettingsChangedMessage);
    // The count can change tooManyFrames, so Build's state and the warning are updated at once.
    refreshState();
}

void MorphPanel::positionMoved()
{
    if (! tableStillCurrent())
        return;

    const double fraction = positionSlider.getValue() / kPositionMaximum;
    // With range 2 to 6 and the slider at 25 %, the frame is 3; with 9 frames the parameter
    // becomes 3 / 8 = 0.375. The divisor is at least 1, so a one-frame table gives 0 instead of a
    // division by zero.
    const double frame = startFrame + (endFrame - startFrame) * fraction;
    setParameterWithGesture (scanParameter(), static_cast<float> (frame / std::max (frameCount() - 1, 1)));
}

bool MorphPanel::keyPressed (const juce::KeyPress& key)
{
    if (closeOnEscape (key))
        return true;

    if (! key.getModifiers().isCommandDown())
        return false;

    // Upper-casing lets the key code of a lower-case letter match as well.
    const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (letter == 'Z')
    {
        if (key.getModifiers().isShiftDown())
            view.redoWaveEdit();
        else
            view.undoWaveEdit();
    }
    else if (letter == 'Y')
    {
        view.redoWaveEdit();
    }
    else
    {
        // Other command keys go back unhandled, so enclosing components can still act on them.
        return false;
    }

    refreshState();
    return true;
}

void MorphPanel::resized()
{
    // Fixed bounds in the same panel coordinates as kFrame and the caption areas, so the layout
    // does not scale with the panel's size.
    const std::array<std::pair<juce::Component*, juce::Rectangle<int>>, 17> layout { {
        { &undoButton, { 848, 180, 82, 28 } },
        { &redoButton, { 942, 180, 82, 28 } },
        { &doneButton, { 1036, 180, 90, 28 } },
        { &startFrameBox, { 254, 250, 120, 28 } },
        { &startShapeBox, { 384, 250, 280, 28 } },
        { &endFrameBox, { 704, 250, 120, 28 } },
        { &endShapeBox, { 834, 250, 292, 28 } },
        { &startEndpoint, { 254, 290, 410, 185 } },
        { &endEndpoint, { 704, 290, 422, 185 } },
        { &styleBox, { 254, 497, 190, 30 } },
        { &countBox, { 454, 497, 190, 30 } },
        { &matchRmsToggle, { 659, 497, 200, 30 } },
        { &buildButton, { 936, 497, 190, 30 } },
        { &positionSlider, { 254, 583, 640, 32 } },
        { &animateButton, { 918, 552, 208, 30 } },
        { &stopButton, { 918, 590, 208, 30 } },
        { &message, { 254, 632, 872, 40 } },
    } };
    for (const auto& [child, area] : layout)
        child->setBounds (area);
}

void MorphPanel::paint (juce::Graphics& g)
{
    // Dims everything behind the card, since the panel covers the whole canvas.
    g.fillAll (juce::Colours::black.withAlpha (kDimmingAlpha));
    g.setColour (palette::panel);
    g.fillRoundedRectangle (kFrame, kFrameCorner);

    const auto draw = [&g] (const juce::String& text, juce::Rectangle<int> area, float fontHeight)
    { drawUiText (g, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), fontHeight, palette::text, false); };

    draw (getTitle(), kHeadingArea, kHeadingFontHeight);
    for (const auto& caption : kCaptions)
        draw (caption.text, caption.area, caption.fontHeight);

    // Drawn even when empty; refreshState repaints only when this text changes.
    draw (getWarning(), kWarningArea, kWarningFontHeight);
}

juce::String MorphPanel::getWarning() const
{
    return bankSnapshot != nullptr && tooManyFrames() ? kTooManyFramesWarning : juce::String();
}
