/*
 * Sends the right button and Shift+F10 to onRightClick instead of opening the list, and draws the
 * MIDI dot just left of the arrow.
 */
#include "editor/controls/MidiComboBox.h"

#include "editor/controls/ContextMenuKey.h"
#include "editor/controls/MidiMark.h"

namespace ui
{
namespace
{
constexpr float kComboMarkDiameter = 4.0f;
// Just left of the box's arrow.
constexpr float kComboMarkInsetFromRight = 25.0f;
constexpr float kComboMarkTop = 3.0f;
} // namespace

void MidiComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void MidiComboBox::mouseUp (const juce::MouseEvent& e)
{
    // A right-button release never reaches the box, whether or not the press went to onRightClick,
    // so it cannot complete a click on the list.
    if (! e.mods.isRightButtonDown())
        juce::ComboBox::mouseUp (e);
}

bool MidiComboBox::keyPressed (const juce::KeyPress& key)
{
    if (isContextMenuKey (key) && onRightClick)
    {
        onRightClick();
        return true;
    }

    return juce::ComboBox::keyPressed (key);
}

void MidiComboBox::paint (juce::Graphics& g)
{
    juce::ComboBox::paint (g);
    // A 4 px dot, 25 px in from the right edge and 3 px down.
    paintMidiMark (g, midiLearning, midiAssigned, { (float) getWidth() - kComboMarkInsetFromRight, kComboMarkTop }, kComboMarkDiameter);
}
} // namespace ui
