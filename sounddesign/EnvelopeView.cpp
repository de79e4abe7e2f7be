/*
 * Names an envelope view for screen readers from its first parameter and keeps its curve colour in
 * step with theme changes. Changing the parameter or the theme retitles or recolours the view and
 * repaints it.
 */
#include "sounddesign/EnvelopeView.h"

#include "editor/theme/ThemeRecolouring.h"

EnvelopeView::EnvelopeView (KestProcessor& owner, int first, juce::Colour colour)
    : processor (owner), firstParameter (first), curveColour (colour)
{
    juce::ignoreUnused (processor);
    setTitle (accessibleTitleFor (firstParameter));
}

EnvelopeView::~EnvelopeView() = default;

void EnvelopeView::setFirstParameter (int newFirstParameter)
{
    firstParameter = newFirstParameter;
    setTitle (accessibleTitleFor (firstParameter));
    repaint();
}

juce::String EnvelopeView::accessibleTitleFor (int first)
{
    switch (first)
    {
        case kAmpEnvelope: return "Amplitude envelope";
        case kModEnvelope1: return "Modulation envelope 1";
        case kModEnvelope2: return "Modulation envelope 2";
        // Any first parameter other than 22, 26 or 85 gets the generic title.
        default: return "Envelope";
    }
}

void EnvelopeView::themeChanged (int previousThemeKey)
{
    // The remap is given the theme being left, because the stored colour came from that theme's
    // palette.
    curveColour = remapPaletteColour (curveColour, previousThemeKey);
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> EnvelopeView::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::image);
}
