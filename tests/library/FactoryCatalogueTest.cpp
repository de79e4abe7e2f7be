/*
 * Checks the 448-row factoryCatalogue with factoryCategories and factoryTagWords: category order
 * and row counts, a sample of known rows, unique names, and tag rules. Tags are split with
 * splitTags, and each word must belong to the 45-word vocabulary. The first word names the row's
 * sound type through kTypeWordOfCategory. Rows up to 417 must carry "Sync", optionally followed
 * only by "Unison", and later rows need an effect word. The order in which words first appear
 * across the catalogue must equal the order of factoryTagWords.
 */
#include "library/FactoryCatalogue.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The word that names each category's sound type; "Bass / Plucked" and "Plucks" share one.
const std::map<std::string, std::string> kTypeWordOfCategory {
    { "Bass / Heavy", "Heavy" },     { "Bass / Sub & 808", "Sub" }, { "Bass / Reese", "Reese" },
    { "Bass / Growl & Vowel", "Growl" }, { "Bass / Motion", "Motion" }, { "Bass / Plucked", "Plucked" },
    { "Leads", "Lead" },             { "Plucks", "Plucked" },       { "Keys", "Keys" },
    { "Pads", "Pad" },               { "Sequences", "Sequence" },   { "Atmospheres & Textures", "Texture" },
    { "FX", "Percussive" },          { "Experimental", "Experimental" },
};
} // namespace

TEST (CatalogueTable, CategoriesInDisplayOrderWithTheirRowCounts)
{
    struct Count
    {
        const char* category;
        int rows;
    };

    // The counts sum to 448, so together with the size assertion every row falls in one of these
    // categories.
    const Count expected[] {
        { "Bass / Heavy", 72 }, { "Bass / Sub & 808", 32 }, { "Bass / Reese", 18 }, { "Bass / Growl & Vowel", 25 },
        { "Bass / Motion", 43 }, { "Bass / Plucked", 24 }, { "Leads", 29 }, { "Plucks", 29 }, { "Keys", 36 },
        { "Pads", 39 }, { "Sequences", 55 }, { "Atmospheres & Textures", 39 }, { "FX", 3 }, { "Experimental", 4 },
    };

    ASSERT_EQ (factoryCatalogue.size(), 448u);
    ASSERT_EQ (std::size (expected), factoryCategories.size());

    std::map<std::string, int> counted;
    for (const auto& row : factoryCatalogue)
        ++counted[row.category];

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].category);
        EXPECT_STREQ (factoryCategories[i], expected[i].category);
        // operator[] inserts a zero count for a category no row uses, so that category fails here.
        // Because the key is already in the list, the size check below is not thrown off.
        EXPECT_EQ (counted[expected[i].category], expected[i].rows);
    }

    // A row outside the fourteen would show up here as an extra key.
    EXPECT_EQ (counted.size(), std::size (expected));
}

TEST (CatalogueTable, KnownRows)
{
    struct Row
    {
        int index;
        const char* category;
        const char* name;
        const char* tags; // nullptr where the row's tags are free
    };

    const Row rows[] {
        { 0, "Bass / Sub & 808", "Init sine", "Sub; Sync" },
        { 1, "Leads", "Bent / asymmetric", nullptr },
        { 4, "Experimental", "FM / ring", "Experimental; FM; Ring; Sync" },
        { 5, "Bass / Motion", "Moving sculpture", "Motion; Fold; Sync" },
        { 6, "Bass / Sub & 808", "Round Foundation", nullptr },
        { 24, "Bass / Motion", "Deep Breather", nullptr },
        { 65, "Keys", "Fractured Bell", nullptr },
        { 128, "Bass / Growl & Vowel", "VOWEL - Question", nullptr },
        { 215, "Atmospheres & Textures", "DRONE - Tide Pool", "Texture; Drone; Sync; Unison" },
        { 252, "Sequences", "ODD - Six Against Five", nullptr },
        { 350, "Bass / Reese", "UNISON - Twin Reese", "Reese; Sync; Unison" },
        { 355, "Bass / Reese", "UNISON - Wide Seven", "Reese; Sync; Unison" },
        { 356, "Bass / Reese", "KEST - Tidal Reese", "Reese; Sync; Unison" },
        { 358, "Bass / Reese", "KEST - Seven Serpents", "Reese; Sync; Unison" },
        { 359, "Bass / Sub & 808", "KEST - Low Bearing", nullptr },
        { 418, "Bass / Heavy", "Pressure Vessel", "Heavy; Metallic; FM; Distorted" },
        { 427, "Bass / Growl & Vowel", "Narrow Throat", "Vowel; Growl; Motion; Distorted" },
        { 446, "Atmospheres & Textures", "Empty Platform", "Atmospheric; Evolving; Phaser; Reverb" },
        { 447, "FX", "Pressure Vent", "Percussive; Noise; Filtered; Reverb" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        const auto& entry = factoryCatalogue[static_cast<size_t> (row.index)];
        EXPECT_STREQ (entry.category, row.category);
        EXPECT_STREQ (entry.name, row.name);

        if (row.tags != nullptr)
        {
            EXPECT_STREQ (entry.tags, row.tags);
        }
    }
}

TEST (CatalogueTable, NamesAreUnique)
{
    std::set<std::string> names;

    // insert reports false for a name already seen, flagging the second occurrence of a duplicate.
    for (const auto& row : factoryCatalogue)
        EXPECT_TRUE (names.insert (row.name).second) << row.name;
}

TEST (CatalogueTable, TagsFollowTheComposition)
{
    const std::set<std::string> vocabulary (factoryTagWords.begin(), factoryTagWords.end());
    // A repeated word in factoryTagWords would shrink the set below 45 and stop the test.
    ASSERT_EQ (vocabulary.size(), 45u);

    std::vector<std::string> firstUse;

    for (size_t r = 0; r < factoryCatalogue.size(); ++r)
    {
        SCOPED_TRACE (r);
        const auto& row = factoryCatalogue[r];
        const auto words = kest::test::splitTags (row.tags);

        EXPECT_GE (words.size(), 2u);
        // Each row carries between two and four tag words.
        EXPECT_LE (words.size(), 4u);

        for (const auto& word : words)
        {
            // Catches a doubled, missing or trailing separator as well as a stray word.
            EXPECT_TRUE (vocabulary.count (word) == 1) << '"' << word << '"';

            // Keeps each word's first appearance in catalogue order, compared at the end with
            // factoryTagWords.
            if (std::find (firstUse.begin(), firstUse.end(), word) == firstUse.end())
                firstUse.push_back (word);
        }

        // Rows 427 and 446 lead with "Vowel" and "Atmospheric" instead of their category's word,
        // matching their tags in the known-rows test.
        const auto typeWord = r == 427 ? std::string ("Vowel")
                            : r == 446 ? std::string ("Atmospheric")
                                       : kTypeWordOfCategory.at (row.category);
        EXPECT_EQ (words.front(), typeWord);

        const auto sync = std::find (words.begin(), words.end(), "Sync");

        if (r <= 417)
        {
            // A fatal assertion returns from the whole test, so a row missing "Sync" stops the
            // checks of all later rows.
            ASSERT_NE (sync, words.end());
            const auto after = std::vector<std::string> (sync + 1, words.end());
            // After "Sync" there may be nothing or only "Unison". For example, row 215's "Texture;
            // Drone; Sync; Unison" passes.
            EXPECT_TRUE (after.empty() || after == std::vector<std::string> { "Unison" });
        }
        else
        {
            // Past row 417, only rows 419, 432 and 438 carry "Sync". Each of these later rows must
            // have at least one effect word, such as row 418's "Distorted".
            EXPECT_EQ (sync != words.end(), r == 419 || r == 432 || r == 438);

            const std::set<std::string> effectWords { "Delay", "Reverb", "Chorus", "Phaser", "Flanger", "Distorted", "Filtered" };
            EXPECT_TRUE (std::any_of (words.begin(), words.end(), [&] (const auto& w) { return effectWords.count (w) == 1; }));
        }
    }

    EXPECT_EQ (firstUse, std::vector<std::string> (factoryTagWords.begin(), factoryTagWords.end()));
}
