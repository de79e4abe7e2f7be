#pragma once

#include <juce_graphics/juce_graphics.h>

// How the editor shows a continuous parameter's control: its caption, which accent colour of the
// palette it takes and whether it is a horizontal slider rather than a dial. A pure function of
// the parameter index, so the whole table can be checked without an editor. [message thread]
struct ParameterControlStyle
{
    juce::String caption;
    int accent = 1; // 1 to 4: accent1 to accent4 of the palette
    bool horizontal = false;
};

ParameterControlStyle getParameterControlStyle (int index);

// The palette colour of an accent number 1 to 4, as the palette stands now.
juce::Colour accentColour (int accent);
