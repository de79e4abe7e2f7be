#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The editor's look-and-feel: the theme palette mapped onto the framework's colour IDs, flat
// rounded buttons, combo boxes and dials, a dial's modulation range, and one font family.
// Drawing reads the current palette on every call; only the colour IDs need applyColourScheme
// again after a theme change.
class Look : public juce::LookAndFeel_V4
{
public:
    // The first Look in the process reads the per-user theme file.
    Look();

    // [message thread]
    void applyColourScheme();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Look)
};
} // namespace ui
