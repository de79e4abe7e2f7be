/*
 * Checks how a stored sound state becomes the name, category and list row shown for it. It also
 * checks the text used to notice an identity change, and the title and category line.
 * identifySound receives a state tree, the entry list and the factory count. The list here is the
 * factory list plus one user preset, which lands at row 448 after the factory rows.
 */
#include "editor/library/PatchIdentity.h"
#include "library/SoundIdentity.h"

#include <gtest/gtest.h>

namespace
{
namespace id = kest::identity;

// Built on first use and kept for the rest of the run, so every case sees the same rows.
const std::vector<LibraryEntry>& entries()
{
    static const auto list = []
    {
        auto all = factoryLibraryEntries();
        all.push_back ({ -1, "Mine", "User / Pads", "0123456789abcdef0123456789abcdef", "" });
        return all;
    }();
    return list;
}

// Factory rows come first, so the user preset added above is row 448.
constexpr int kFactoryEntries = 448;

struct Property
{
    const char* name;
    juce::var value;
};

// Sets only the given properties, so the cases can test what an absent property defaults to.
juce::ValueTree treeWith (std::initializer_list<Property> properties)
{
    juce::ValueTree tree ("Korvane");
    for (const auto& p : properties)
        tree.setProperty (p.name, p.value, nullptr);
    return tree;
}
} // namespace

// No factoryIndex shows row 0. An index with a revision shows that row, even when stored as text.
// Without a revision, or with revision 0, indices 66 to 85 are read under the older numbering:
// they show a "Legacy patch" name and no row. Index 86 and above resolve directly. An index of 448
// or more, or below zero, with no user name shows "User patch". A user name whose id is listed
// selects that row. Otherwise the name is cut to 80 characters, the category gains "User / ", and
// the factory index is ignored.
TEST (PatchIdentity, EveryRoadToAStateIsShownByItsIdentity)
{
    struct Case
    {
        const char* what;
        juce::ValueTree tree;
        const char* name;
        const char* category;
        int entry;
    };

    const auto longName = juce::String::repeatedString ("n", 90);
    const Case cases[] = {
        { "no identity is the first built-in program", treeWith ({}), "Init sine", "Bass / Sub & 808", 0 },
        { "a factory sound", treeWith ({ { id::factoryIndex, 70 }, { id::factoryRevision, 1 } }), "VOWEL - Talking Throat", "Bass / Growl & Vowel", 70 },
        { "an index read from saved text", treeWith ({ { id::factoryIndex, "70" }, { id::factoryRevision, "1" } }), "VOWEL - Talking Throat", "Bass / Growl & Vowel", 70 },
        { "an old index without an edition", treeWith ({ { id::factoryIndex, 70 } }), "Alien Conveyor", "Legacy patch", -1 },
        { "first old index", treeWith ({ { id::factoryIndex, 66 }, { id::factoryRevision, 0 } }), "Mutant Vowel", "Legacy patch", -1 },
        { "last old index", treeWith ({ { id::factoryIndex, 85 } }), "Envelope Bite", "Legacy patch", -1 },
        { "past the old indices", treeWith ({ { id::factoryIndex, 86 } }), "LOW - Flint Kest", "Bass / Sub & 808", 86 },
        { "past the library", treeWith ({ { id::factoryIndex, 448 }, { id::factoryRevision, 1 } }), "User patch", "User patch", -1 },
        { "negative without a user name", treeWith ({ { id::factoryIndex, -1 } }), "User patch", "User patch", -1 },
        { "a listed user preset", treeWith ({ { id::factoryIndex, -1 }, { id::userPresetId, "0123456789abcdef0123456789abcdef" }, { id::userPresetName, "Mine" }, { id::userPresetCategory, "Pads" } }), "Mine", "User / Pads", 448 },
        { "a user sound without a row", treeWith ({ { id::factoryIndex, 12 }, { id::userPresetName, longName }, { id::userPresetCategory, "Imported" } }), nullptr, "User / Imported", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shown = identifySound (c.tree, entries(), kFactoryEntries);
        // A null expected name means the 90-character name cut to its first 80.
        EXPECT_EQ (shown.name, c.name != nullptr ? juce::String (c.name) : longName.substring (0, 80));
        EXPECT_EQ (shown.category, c.category);
        EXPECT_EQ (shown.entry, c.entry);
    }
}

// The text joins factoryIndex, which is 0 when absent, and the four user preset properties with
// bars, in that order.
TEST (PatchIdentity, TheIdentityTextChangesWithEachIdentityProperty)
{
    auto tree = treeWith ({});
    EXPECT_EQ (patchIdentityText (tree), "0||||");

    tree = treeWith ({ { id::factoryIndex, -1 }, { id::userPresetId, "a" }, { id::userPresetName, "b" }, { id::userPresetCategory, "c" }, { id::userPresetNotes, "d" } });
    EXPECT_EQ (patchIdentityText (tree), "-1|a|b|c|d");

    // The edition is not part of it: an old state loaded again is the same sound.
    tree.setProperty (id::factoryRevision, 1, nullptr);
    EXPECT_EQ (patchIdentityText (tree), "-1|a|b|c|d");
}

// The second argument marks an edit and the third a user sound. Categories are upper-cased. Edited
// gives EDITED whatever the source. Otherwise a user sound, or the "User patch" category, gives
// LOCAL, and anything else gives FACTORY. For example, "Leads" edited gives "LEADS  /  EDITED".
TEST (PatchIdentity, TitleAndCategoryLineMarkEditsAndWhereTheSoundComesFrom)
{
    EXPECT_EQ (patchTitleText ("Init sine", false), "Init sine");
    EXPECT_EQ (patchTitleText ("Init sine", true), "Init sine  *");

    EXPECT_EQ (patchCategoryLine ("Bass / Sub & 808", false, false), "BASS / SUB & 808  /  FACTORY");
    EXPECT_EQ (patchCategoryLine ("Legacy patch", false, false), "LEGACY PATCH  /  FACTORY");
    EXPECT_EQ (patchCategoryLine ("User patch", false, false), "USER PATCH  /  LOCAL");
    EXPECT_EQ (patchCategoryLine ("User / Imported", false, true), "USER / IMPORTED  /  LOCAL");
    EXPECT_EQ (patchCategoryLine ("User / Imported", true, true), "USER / IMPORTED  /  EDITED");
    EXPECT_EQ (patchCategoryLine ("Leads", true, false), "LEADS  /  EDITED");
}
