#pragma once

#include <juce_graphics/juce_graphics.h>

// Painting that panels and overlays do themselves, in the current palette.

// The rounded panel page with its outline: the frame of every panel, overlay and the canvas.
// [message thread]
void paintPanelFrame (juce::Graphics& g, int x, int y, int width, int height);

// One line of text, left-aligned and vertically centred in the rectangle, cut with an ellipsis
// when it does not fit.
// [message thread]
void drawUiText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                 float fontHeight, juce::Colour colour, bool bold);
