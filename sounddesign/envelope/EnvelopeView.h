#pragma once

#include "editor/theme/ThemeClient.h"
#include "engine/processor/KestProcessor.h"
#include "sounddesign/envelope/EnvelopePlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The curve of one envelope, drawn from its current parameter values on every paint: the
// amplitude envelope (first parameter 22) or a modulation envelope (26 or 85), which also shows
// its live output as a bar along the bottom. It takes no input; the dials beside it and the
// workshop edit the envelope. Its colour is a palette entry that follows theme changes.
// [message thread]
class EnvelopeView : public juce::Component,
                     public ui::ThemeClient
{
public:
    static constexpr int kAmpEnvelope = 22;
    static constexpr int kModEnvelope1 = 26;
    static constexpr int kModEnvelope2 = 85;

    EnvelopeView (KestProcessor& processor, int firstParameter, juce::Colour curveColour);
    ~EnvelopeView() override;

    void paint (juce::Graphics& g) override;

    // [message thread] Shows another envelope (its attack parameter) and repaints.
    void setFirstParameter (int newFirstParameter);
    int getFirstParameter() const noexcept { return firstParameter; }
    juce::Colour getCurveColour() const noexcept { return curveColour; }

    // The envelope's attack, decay, sustain, release and their curves as they are now.
    envelopeplot::EnvelopeSettings readSettings() const;
    // The output the audio thread last published, for a modulation envelope; none for the
    // amplitude envelope, which shows no level bar.
    std::optional<float> readLevel() const;
    // The curve as the next paint lays it out in the current bounds.
    envelopeplot::EnvelopePlot currentPlot() const;

    // "Amplitude envelope", "Modulation envelope 1" or "Modulation envelope 2".
    static juce::String accessibleTitleFor (int firstParameter);

    void themeChanged (int previousThemeKey) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    // The four stage values as their dials show them.
    juce::String describeStages() const;

    KestProcessor& processor;
    int firstParameter;
    juce::Colour curveColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
