#pragma once

#include <juce_core/juce_core.h>

// One row of the sound library: a built-in or factory program, or a user preset.
struct LibraryEntry
{
    int factoryIndex = -1; // -1 for a user preset
    juce::String name;
    juce::String category;
    juce::String userPresetId; // empty for built-in and factory entries
    juce::String tags;         // a user preset's notes
};
