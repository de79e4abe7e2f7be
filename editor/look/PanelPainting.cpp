/*
 * Paints the rounded panel frame and single lines of UI text, reading palette colours at each call
 * so a theme change shows on the next paint.
 */
#include "editor/look/PanelPainting.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"

namespace
{
constexpr float kPanelCornerRadius = 9.0f;
constexpr float kPanelOutlineThickness = 1.0f;
} // namespace

void paintPanelFrame (juce::Graphics& g, int x, int y, int width, int height)
{
    g.setColour (palette::panel);
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, kPanelCornerRadius);

    // Half a pixel in, so the one-pixel line covers whole pixels.
    g.setColour (palette::outline);
    // jmax keeps a zero-width or zero-height frame from getting a negative size: width 0 gives 0,
    // not -1.
    g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f,
                            (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0),
                            kPanelCornerRadius, kPanelOutlineThickness);
}

void drawUiText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                 float fontHeight, juce::Colour colour, bool bold)
{
    g.setFont (makeUiFont (fontHeight, bold));
    g.setColour (colour);
    g.drawText (text, x, y, width, height, juce::Justification::centredLeft, true);
}
