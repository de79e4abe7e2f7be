/*
 * Checks the fixed list of sound-type tag names and the rule that decides whether a preset's
 * category, name and tags text carry a tag. A tag id n names the entry at position n - 1. Ids 0
 * and 1 match anything, and ids past the list match nothing.
 */
#include "editor/library/PresetTags.h"

#include <gtest/gtest.h>

// Because position 0 is the all-tags entry, id 37 names "Odd Rhythm" at position 36.
TEST (PresetTags, FortyEightNamesFromAllTagsToReverb)
{
    const auto tags = getPresetTags();

    ASSERT_EQ (tags.size(), 48);
    EXPECT_EQ (tags[0], "All tags");
    EXPECT_EQ (tags[1], "Bass");
    EXPECT_EQ (tags[5], "Rhythmic");
    EXPECT_EQ (tags[36], "Odd Rhythm");
    EXPECT_EQ (tags[47], "Reverb");
}

TEST (PresetTags, MatchesWholeWordsSynonymsAndTheOneTwoWordTag)
{
    struct Case
    {
        const char* what;
        const char* category;
        const char* name;
        const char* tags;
        int tagId;
        bool expected;
    };

    // Words break at spaces, slashes, dashes, brackets, dots and line breaks, but not at quotes. A
    // tag must match a whole word, either directly or through a related word: "arp" counts as
    // rhythmic and "pads" as pad, but "Padding" does not. "Odd Rhythm" matches anywhere in the
    // joined text: inside words, as in "Todd rhythms", and across the end of the category and the
    // start of the name. Letter case is ignored throughout.
    const Case cases[] = {
        { "all tags matches anything", "", "", "", 1, true },
        { "below one too", "Leads", "x", "", 0, true },
        { "past the last tag nothing", "Leads", "Reverb", "Reverb", 49, false },
        { "rhythmic through arp", "Leads", "Glass arp", "", 6, true },
        { "rhythmic through a tag word", "Sequences", "x", "Gate; Sync", 6, true },
        { "pad through pads", "Leads", "Warm pads", "", 4, true },
        { "a longer word is not pad", "Leads", "Padding", "", 4, false },
        { "words break at slashes and dashes", "Bass / Reese", "x", "", 2, true },
        { "words break at brackets and dots", "X", "tone(bell).", "", 7, true },
        { "a quote does not break a word", "X", "'lead'", "", 3, false },
        { "line breaks in notes break words", "User / Mine", "x", "first\r\ndrone", 8, true },
        { "an ordinary tag is a word", "Pads", "Soft", "Pad; Chorus", 46, true },
        { "an ordinary tag inside a word is not", "Pads", "Chorusline", "", 46, false },
        { "odd rhythm anywhere in the text", "Sequences", "Todd rhythms", "", 37, true },
        { "odd rhythm across the category and name", "Odd", "Rhythm", "", 37, true },
        { "letter case does not matter", "LEADS", "x", "", 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (presetMatchesTag (c.category, c.name, c.tags, c.tagId), c.expected);
    }
}
