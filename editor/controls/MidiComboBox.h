#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// The choice box of a stepped parameter or a route target. The right button, or the
// context-menu key while the box has the focus, opens the MIDI-learn menu instead of the list;
// the editor's refresh writes the MIDI flags.
class MidiComboBox : public juce::ComboBox
{
public:
    MidiComboBox() : juce::ComboBox (juce::String()) {}

    std::function<void()> onRightClick;

    bool midiAssigned = false;
    bool midiLearning = false;

    // [message thread]
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
};
} // namespace ui
