#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Colours that components keep of their own were taken from the palette in force when they were
// set; after a theme change these move them to the same entry of the new palette.

// The colour's entry in the palette of previousThemeKey (compared opaque, first match) taken from
// the current palette with the colour's own alpha; a colour from no entry comes back unchanged.
// [message thread]
juce::Colour remapPaletteColour (juce::Colour colour, int previousThemeKey);

// Recolours the tree under root, depth first: theme clients remap their own colour, text editors
// get their placeholder in textDim again, and each component's own colours of the widget colour
// IDs that panels set are remapped; every component is repainted.
// [message thread]
void applyThemeRecursively (juce::Component& root, int previousThemeKey);
