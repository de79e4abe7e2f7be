#pragma once

#include "editor/library/LibraryEntry.h"
#include "editor/library/PresetTags.h"

#include <vector>

// Item IDs of the library's category choice. The factory categories follow "All categories"
// from 2 in display order; the user categories start far above them, so their IDs never meet
// however many categories the catalogue grows.
namespace categoryid
{
inline constexpr int allCategories = 1;
inline constexpr int firstFactoryCategory = 2;
inline constexpr int favorites = 10000;
inline constexpr int userPresets = 10001;
inline constexpr int firstUserCategory = 20000;
} // namespace categoryid

// The library column's filter settings as they stand.
struct LibraryFilter
{
    juce::String searchText;   // as typed; blank ends are ignored
    bool favoritesToggle = false;
    int categoryId = categoryid::allCategories;
    juce::String categoryText; // the category choice's item text
    int tagId = kAllTagsId;

    // The "Favorites" toggle, or the "Favorites" category, which also lifts the category filter.
    bool favoritesOnly() const noexcept { return favoritesToggle || categoryId == categoryid::favorites; }
    juce::String trimmedSearch() const { return searchText.trim(); }
};

// The library positions the list shows, in library order.
std::vector<int> filterLibrary (const std::vector<LibraryEntry>& entries, const LibraryFilter& filter,
                                const juce::StringArray& favoriteKeys);

// What an empty list says, for these settings.
juce::String emptyListText (const LibraryFilter& filter);
