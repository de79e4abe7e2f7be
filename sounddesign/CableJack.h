#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One modulation source's socket, from which the user drags a cable. Which source it stands for
// is the editor's business; the jack only reports the mouse.
class CableJack : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    // What the mouse did: a press, a drag, a release, a right-button press.
    enum MouseKind
    {
        press = 0,
        drag = 1,
        release = 2,
        rightPress = 3
    };

    CableJack();
    ~CableJack() override;

    // [message thread]
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // A ring around a disc, in the fourth accent.
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The event and its MouseKind.
    std::function<void (const juce::MouseEvent&, int)> onMouse;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableJack)
};
