#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The transparent layer over the whole canvas that draws the modulation wires. It takes the
// mouse only where onHitTest finds a wire, so everything else reaches the controls below.
class CableLayer : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    enum MouseKind
    {
        press = 0,
        drag = 1,
        release = 2,
        doubleClick = 3
    };

    CableLayer();
    ~CableLayer() override;

    // [message thread]
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The wire under the point (0 or more), or -1 for none.
    std::function<int (juce::Point<float>)> onHitTest;
    // The event and its MouseKind.
    std::function<void (const juce::MouseEvent&, int)> onMouse;
    std::function<void (juce::Graphics&)> onPaint;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableLayer)
};
