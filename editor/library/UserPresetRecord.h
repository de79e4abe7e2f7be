#pragma once

#include <juce_core/juce_core.h>

// One user preset as listed from its file, or the identity a sound is about to be saved with.
struct UserPresetRecord
{
    // The limits every identity keeps to, in characters, and the category of a sound saved
    // without one. The save page, the library and patch files all hold to these.
    static constexpr int kMaxNameLength = 80;
    static constexpr int kMaxCategoryLength = 40;
    static constexpr int kMaxNotesLength = 4096;
    static constexpr const char* kDefaultCategory = "Unsorted";

    juce::String id;          // 32 lower-case hexadecimal digits; empty for an imported patch
    juce::String name;
    juce::String category;
    juce::String notes;
    juce::File file;
    juce::int64 modificationTime = 0;   // milliseconds since 1970, when the file was read
    juce::int64 fileSize = 0;           // bytes, when the file was read
};
