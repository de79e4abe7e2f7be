/*
 * Builds a font of the single UI family at the given height, choosing the Bold or Regular style by
 * the flag.
 */
#include "editor/look/UiFont.h"

juce::Font makeUiFont (float height, bool bold)
{
    return juce::Font (juce::FontOptions {}
                           .withName (kUiFontFamily)
                           .withStyle (bold ? "Bold" : "Regular")
                           .withHeight (height));
}
