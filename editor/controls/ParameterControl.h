#pragma once

#include "editor/controls/Dial.h"
#include "editor/theme/ThemeClient.h"
#include "engine/processor/KestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The control of one continuous parameter: a captioned dial bound to the parameter, so a drag is
// a host gesture and the dial follows automation. Rotary with the caption above, or a horizontal
// slider with the caption on the left. Its accent colour is a palette colour, carried over to the
// new palette on a theme change. Message thread only.
class ParameterControl : public juce::Component,
                         public juce::SettableTooltipClient,
                         public ui::ThemeClient
{
public:
    ParameterControl (KestProcessor& processor, int parameterIndex, const juce::String& caption, juce::Colour colour, bool horizontal);
    ~ParameterControl() override;

    ui::Dial& getDial() noexcept { return dial; }
    const juce::String& getCaption() const noexcept { return caption; }
    juce::Colour getColour() const noexcept { return colour; }
    bool isHorizontal() const noexcept { return horizontal; }

    // [message thread]
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void themeChanged (int previousThemeKey) override;

private:
    ui::Dial dial;
    juce::String caption;
    juce::Colour colour;
    bool horizontal;
    // Last, so it lets go of the dial before the dial goes.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};
