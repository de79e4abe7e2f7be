/*
 * Extends the themed slider in three ways. The right button and Shift+F10 go to onRightClick
 * instead of the value. A Tab focus shows the tooltip at once in a TooltipWindow of its own,
 * closed by a click, the menu key or focus loss. Plain arrow-key steps are wrapped as a single
 * drag gesture. paint overlays the MIDI dot in the top-right corner.
 */
#include "editor/controls/Dial.h"

#include "editor/controls/ContextMenuKey.h"
#include "editor/controls/MidiMark.h"

namespace ui
{
namespace
{
constexpr int kFocusTooltipDelayMs = 700;
constexpr float kMarkDiameter = 5.0f;
constexpr float kMarkInsetFromRight = 8.0f;
constexpr float kMarkTop = 2.0f;
} // namespace

Dial::Dial()
{
    setWantsKeyboardFocus (true);
}

Dial::~Dial() = default;

void Dial::mouseDown (const juce::MouseEvent& e)
{
    closeFocusTooltip();

    // The right button is diverted only when a callback is set. Otherwise the slider handles the
    // press as usual.
    if (e.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    ThemeSlider::mouseDown (e);
}

void Dial::mouseDrag (const juce::MouseEvent& e)
{
    // A right-button drag or release never reaches the slider, so the right button can never
    // change the value.
    if (! e.mods.isRightButtonDown())
        ThemeSlider::mouseDrag (e);
}

void Dial::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        ThemeSlider::mouseUp (e);
}

void Dial::paint (juce::Graphics& g)
{
    ThemeSlider::paint (g);
    // A 5 px dot, 8 px in from the right edge and 2 px down.
    paintMidiMark (g, midiLearning, midiAssigned, { (float) getWidth() - kMarkInsetFromRight, kMarkTop }, kMarkDiameter);
}

void Dial::focusGained (FocusChangeType cause)
{
    ThemeSlider::focusGained (cause);

    // Only a keyboard user, who cannot hover, gets the help at once.
    if (cause != focusChangedByTabKey || getTooltip().isEmpty())
        return;

    // Assigning the pointer destroys any earlier window. The 700 ms delay is the window's own;
    // displayTip shows the tip now, at the dial's bottom-right corner in screen coordinates.
    focusTooltip = std::make_unique<juce::TooltipWindow> (getTopLevelComponent(), kFocusTooltipDelayMs);
    focusTooltip->displayTip (localPointToGlobal (getLocalBounds().getBottomRight()), getTooltip());
}

void Dial::focusLost (FocusChangeType cause)
{
    closeFocusTooltip();
    ThemeSlider::focusLost (cause);
}

bool Dial::keyPressed (const juce::KeyPress& key)
{
    if (isContextMenuKey (key) && onRightClick)
    {
        closeFocusTooltip();
        onRightClick();
        return true;
    }

    // Only unmodified arrows are wrapped. Modified arrows and all other keys reach the slider with
    // no gesture.
    const bool arrowStep = ! key.getModifiers().isAnyModifierKeyDown()
                           && (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey
                               || key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey);
    if (! arrowStep)
        return ThemeSlider::keyPressed (key);

    // An arrow step is an edit like a drag, so the host hears it as one gesture and a route
    // depth dial makes it one routing step.
    const ScopedDragNotification gesture (*this);
    return ThemeSlider::keyPressed (key);
}

void Dial::closeFocusTooltip()
{
    focusTooltip.reset();
}
} // namespace ui
