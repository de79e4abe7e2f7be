#pragma once

#include "editor/theme/ThemeClient.h"
#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The curve of one envelope: the amplitude envelope (first parameter 22) or a modulation
// envelope (26 or 85). Its colour is a palette entry that follows theme changes.
class EnvelopeView : public juce::Component,
                     public ui::ThemeClient
{
public:
    static constexpr int kAmpEnvelope = 22;
    static constexpr int kModEnvelope1 = 26;
    static constexpr int kModEnvelope2 = 85;

    EnvelopeView (KestProcessor& processor, int firstParameter, juce::Colour curveColour);
    ~EnvelopeView() override;

    // [message thread] Shows another envelope (its attack parameter) and repaints.
    void setFirstParameter (int newFirstParameter);
    int getFirstParameter() const noexcept { return firstParameter; }
    juce::Colour getCurveColour() const noexcept { return curveColour; }

    // "Amplitude envelope", "Modulation envelope 1" or "Modulation envelope 2".
    static juce::String accessibleTitleFor (int firstParameter);

    void themeChanged (int previousThemeKey) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    KestProcessor& processor;
    int firstParameter;
    juce::Colour curveColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
