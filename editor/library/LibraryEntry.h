#pragma once

#include "editor/library/UserPresetRecord.h"

#include <juce_core/juce_core.h>

#include <vector>

// One row of the sound library: a built-in or factory program, or a user preset.
struct LibraryEntry
{
    int factoryIndex = -1; // -1 for a user preset
    juce::String name;
    // A factory category, or "User / " and the user preset's category.
    juce::String category;
    juce::String userPresetId; // empty for built-in and factory entries
    // The catalogue's sound-type words for a factory program; a user preset's notes.
    juce::String tags;
};

// The category a user preset is listed under: its own, behind a prefix that keeps user
// categories apart from the factory ones of the same name.
inline constexpr const char* kUserCategoryPrefix = "User / ";

// The entry's key in the favourites file: a user preset by its identifier, so two presets of
// one name are starred apart; a factory program by its name.
juce::String favoriteKey (const LibraryEntry& entry);

// The six built-in programs and the catalogue presets in factory index order.
std::vector<LibraryEntry> factoryLibraryEntries();

LibraryEntry userLibraryEntry (const UserPresetRecord& record);
