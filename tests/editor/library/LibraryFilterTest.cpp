/*
 * Checks how the preset library list is filtered and which message an empty list shows, using a
 * small fixed table. It then checks the factory list and how a user preset record becomes a list
 * entry. Each table case passes a filter and a favourites list to filterLibrary and compares the
 * returned row positions. The order of the table is therefore part of every expected result.
 */
#include "editor/library/LibraryFilter.h"

#include <gtest/gtest.h>

namespace
{
// There are three factory rows and two user rows; the user rows have factoryIndex -1 and a
// 32-character id. The user rows share a name and differ only in the letter case of their
// category, so the cases can show that category matching is exact while search ignores case. The
// fourth field holds tags, or a user preset's notes.
const std::vector<LibraryEntry> kEntries {
    { 0, "Init sine", "Bass / Sub & 808", {}, "Sub; Sync" },
    { 1, "Glass Keys", "Keys", {}, "Keys; Bell" },
    { 2, "Dark Pad", "Pads", {}, "Pad; Dark" },
    { -1, "My Pad", "User / Pads", "0123456789abcdef0123456789abcdef", "made with a slow ARPeggio" },
    { -1, "My Pad", "User / pads", "fedcba9876543210fedcba9876543210", "" },
};

// Only the search text is set; every other filter field keeps its default.
LibraryFilter withSearch (const char* text)
{
    LibraryFilter filter;
    filter.searchText = text;
    return filter;
}

// Sets both the category id and its text. In the cases, ids 1, 10000 and 10001 select all rows,
// favourites and user presets. Other ids, such as 5 and 20001, compare the text exactly against
// the entry's category.
LibraryFilter withCategory (int id, const char* text)
{
    LibraryFilter filter;
    filter.categoryId = id;
    filter.categoryText = text;
    return filter;
}
} // namespace

TEST (LibraryFilter, CombinesSearchCategoryTagUserAndFavourites)
{
    struct Case
    {
        const char* what;
        LibraryFilter filter;
        juce::StringArray favourites;
        std::vector<int> expected;
    };

    // These filters are shared by several cases. Tag 4 is the pad sound type, which rows 2, 3 and
    // 4 carry in their category or name.
    LibraryFilter favouritesToggle;
    favouritesToggle.favoritesToggle = true;
    auto favouritesAndCategory = withCategory (5, "Keys");
    favouritesAndCategory.favoritesToggle = true;
    LibraryFilter tagPad;
    tagPad.tagId = 4;
    auto tagPadWithSearch = withSearch ("my");
    tagPadWithSearch.tagId = 4;

    // Expected values are positions in kEntries. For example, "  ASS k " is trimmed to "ass k",
    // which occurs inside "Glass Keys" when case is ignored, so only row 1 matches. Favourite keys
    // compare exactly: a factory row's key is its name, and a user row's key is "user:" plus its
    // id. So a lower-case "init sine" or an upper-case id selects nothing.
    const Case cases[] = {
        { "nothing set shows all", {}, {}, { 0, 1, 2, 3, 4 } },
        { "search in the name, any case, mid-word", withSearch ("  ASS k "), {}, { 1 } },
        { "search in the category", withSearch ("sub &"), {}, { 0 } },
        { "search in a user preset's notes", withSearch ("arpeg"), {}, { 3 } },
        { "no match", withSearch ("zzzz"), {}, {} },
        { "a factory category, exactly", withCategory (5, "Pads"), {}, { 2 } },
        { "a user category, exact case", withCategory (20001, "User / pads"), {}, { 4 } },
        { "all categories", withCategory (1, "All categories"), {}, { 0, 1, 2, 3, 4 } },
        { "user presets only", withCategory (10001, "User presets"), {}, { 3, 4 } },
        { "favourites category lifts the category filter", withCategory (10000, "Favorites"), { "Glass Keys", "user:fedcba9876543210fedcba9876543210" }, { 1, 4 } },
        { "favourites toggle", favouritesToggle, { "Init sine" }, { 0 } },
        { "favourites toggle within a category", favouritesAndCategory, { "Init sine", "Glass Keys" }, { 1 } },
        { "keys are exact", favouritesToggle, { "init sine", "user:0123456789ABCDEF0123456789ABCDEF" }, {} },
        { "a sound type", tagPad, {}, { 2, 3, 4 } },
        { "a sound type and a search", tagPadWithSearch, {}, { 3, 4 } },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the case's text, since all cases share one expectation line.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (filterLibrary (kEntries, c.filter, c.favourites), c.expected);
    }
}

// The message depends only on the filter. Any non-blank search gives the no-match text, even with
// favourites or user presets selected. Whitespace-only search text counts as no search, so that
// filter still asks for stars.
TEST (LibraryFilter, AnEmptyListExplainsItself)
{
    LibraryFilter favourites;
    favourites.favoritesToggle = true;
    auto favouritesSearched = favourites;
    favouritesSearched.searchText = "glass";
    auto userPresets = withCategory (10001, "User presets");
    auto userPresetsSearched = userPresets;
    userPresetsSearched.searchText = "glass";
    auto favouritesCategory = withCategory (10000, "Favorites");
    auto blankSearch = favourites;
    blankSearch.searchText = "   ";

    EXPECT_EQ (emptyListText (favourites), "Star presets to add favorites");
    EXPECT_EQ (emptyListText (favouritesCategory), "Star presets to add favorites");
    EXPECT_EQ (emptyListText (blankSearch), "Star presets to add favorites");
    EXPECT_EQ (emptyListText (favouritesSearched), "No matching presets");
    EXPECT_EQ (emptyListText (userPresets), "Use Save patch to add your own sounds");
    EXPECT_EQ (emptyListText (userPresetsSearched), "No matching presets");
    EXPECT_EQ (emptyListText (withSearch ("zzzz")), "No matching presets");
}

// The factory list must hold 448 entries in catalogue order; each has factoryIndex equal to its
// position and no user id.
TEST (LibraryEntries, FactoryEntriesFollowTheCatalogueAndKeysTellUserPresetsApart)
{
    const auto entries = factoryLibraryEntries();

    ASSERT_EQ (entries.size(), 448u);
    EXPECT_EQ (entries[0].name, "Init sine");
    EXPECT_EQ (entries[5].name, "Moving sculpture");
    EXPECT_EQ (entries[70].name, "VOWEL - Talking Throat");
    EXPECT_EQ (entries[70].category, "Bass / Growl & Vowel");
    EXPECT_EQ (entries[70].tags, "Growl; Talking; Vowel; Sync");

    for (size_t i = 0; i < entries.size(); ++i)
    {
        ASSERT_EQ (entries[i].factoryIndex, static_cast<int> (i));
        ASSERT_TRUE (entries[i].userPresetId.isEmpty());
    }

    // This record shares its name with factory entry 0. Its favourite key is "user:" plus its id,
    // while the factory entry's key is the bare name, so starring one does not star the other.
    // Notes become the tags, and the category gains the "User / " prefix.
    UserPresetRecord record;
    record.id = "0123456789abcdef0123456789abcdef";
    record.name = "Init sine";
    record.category = "Pads";
    record.notes = "Soft";
    const auto user = userLibraryEntry (record);

    EXPECT_EQ (user.factoryIndex, -1);
    EXPECT_EQ (user.category, "User / Pads");
    EXPECT_EQ (user.tags, "Soft");
    EXPECT_EQ (favoriteKey (user), "user:0123456789abcdef0123456789abcdef");
    EXPECT_EQ (favoriteKey (entries[0]), "Init sine");
}
