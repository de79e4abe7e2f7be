#pragma once

#include "editor/controls/ThemeSlider.h"

#include <functional>
#include <memory>

namespace ui
{
// The dial of a continuous parameter. The look-and-feel draws its live modulation range from
// modulationOffset; the editor's refresh writes the offset and the MIDI flags, so the dial never
// reads the processor. The right button belongs to the MIDI-learn menu, never to the value.
class Dial : public ThemeSlider
{
public:
    Dial();
    ~Dial() override;

    // Modulated minus base value of the parameter, in parameter units.
    float modulationOffset = 0.0f;

    // Runs instead of the slider's own handling when the right button is pressed, and on the
    // context-menu key while the dial has the focus.
    std::function<void()> onRightClick;

    bool midiAssigned = false;
    bool midiLearning = false;

    // [message thread]
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // The window that shows the tooltip after a Tab focus, while it is open.
    juce::TooltipWindow* getFocusTooltip() const noexcept { return focusTooltip.get(); }

private:
    void closeFocusTooltip();

    std::unique_ptr<juce::TooltipWindow> focusTooltip;
};
} // namespace ui
