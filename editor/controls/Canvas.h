#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// A component painted by a callback: the editor's root canvas, which carries every control and
// panel. Screen readers see only its children, never the painted surface itself.
class Canvas : public juce::Component
{
public:
    Canvas();
    ~Canvas() override;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    std::function<void (juce::Graphics&)> onPaint;

    // The order in which Tab visits the canvas's controls; the framework's own when unset.
    std::function<std::unique_ptr<juce::ComponentTraverser>()> onCreateFocusTraverser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Canvas)
};
} // namespace ui
