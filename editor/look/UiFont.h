#pragma once

#include <juce_graphics/juce_graphics.h>

// The one font family of the editor and the sound-design views. Open Sans is a humanist sans
// close to the layout's design face in shape, width and vertical metrics, so texts fit where the
// canvas was drawn for them; scripts/setup.sh installs it, so every machine renders alike.
inline constexpr auto kUiFontFamily = "Open Sans";

// A font of the family, height in the framework's font-height sense (ascent plus descent).
// [message thread]
juce::Font makeUiFont (float height, bool bold);
