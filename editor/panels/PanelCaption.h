#pragma once

#include "editor/theme/ThemePalette.h"

#include <juce_graphics/juce_graphics.h>

#include <span>

// One fixed line of text a page paints: left-aligned, vertically centred, cut with an ellipsis,
// in a palette colour, so a theme change recolours it at the next paint.
struct PanelCaption
{
    const char* text;
    juce::Rectangle<int> area;
    float fontHeight;
    bool bold;
    juce::Colour ThemePalette::*colour;
};

// [message thread]
void drawPanelCaptions (juce::Graphics& g, std::span<const PanelCaption> captions);
