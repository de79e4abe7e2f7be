/*
 * Paints each caption in order through drawUiText, looking up its palette member in currentPalette
 * at every call, so the text follows whatever theme is current at paint time.
 */
#include "editor/panels/PanelCaption.h"

#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeState.h"

void drawPanelCaptions (juce::Graphics& g, std::span<const PanelCaption> captions)
{
    for (const auto& caption : captions)
        drawUiText (g, caption.text, caption.area.getX(), caption.area.getY(), caption.area.getWidth(),
                    caption.area.getHeight(), caption.fontHeight, currentPalette.*caption.colour, caption.bold);
}
