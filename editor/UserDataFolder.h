#pragma once

#include <juce_core/juce_core.h>

// The per-user folder that holds the theme choice, the favourites and the user presets. Every
// store takes its location from here, so they always sit side by side. Header-only, because the
// shared look and the editor both need it and sit in different libraries.
// [message thread]
inline juce::File userDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Kest Zirizoruvov")
        .getChildFile ("Korvane");
}
