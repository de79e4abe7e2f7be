#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws an accent outline around the control that Tab moved the keyboard focus to, inside one
// focus container (the editor's canvas). A click, or any focus change other than Tab, takes the
// outline away again, so the mouse user's view stays exactly as designed.
class TabFocusOutline final : private juce::KeyListener,
                              private juce::FocusChangeListener
{
public:
    explicit TabFocusOutline (juce::Component& container);
    ~TabFocusOutline() override;

    // The control the outline surrounds now, or nullptr.
    juce::Component* outlinedComponent() const noexcept { return outlined.getComponent(); }

    // [message thread] Moves the focus on, as the Tab key does, and outlines where it lands.
    void moveFocus (bool forwards);

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& container;
    juce::FocusOutline outline;
    juce::Component::SafePointer<juce::Component> outlined;

    JUCE_DECLARE_NON_COPYABLE (TabFocusOutline)
};
