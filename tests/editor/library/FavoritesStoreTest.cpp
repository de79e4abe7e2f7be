/*
 * Tests FavoritesStore, which keeps favourite keys in one text file, using a fresh temporary
 * folder per test and comparing raw file bytes. Reading splits on LF, CR or CRLF, drops blank or
 * whitespace-only lines and repeats, and sorts the rest case-sensitively. Writing rewrites the
 * whole sorted set joined by CRLF with no trailing break. Another instance's writes to the file
 * are merged into the next change, and a refused or failed write changes neither the keys in
 * memory nor the file.
 */
#include "StoreTestSupport.h"
#include "editor/library/FavoritesStore.h"
#include "support/ScopedHomeRedirect.h"

#include <gtest/gtest.h>

namespace
{
class FavoritesStoreTest : public ::testing::Test
{
protected:
    juce::MemoryBlock fileBytes() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    ScopedTemporaryFolder folder;
    juce::File file = folder.get().getChildFile ("favorites.txt");
};
} // namespace

TEST_F (FavoritesStoreTest, ReadsKeysFromAnyLineEndsSortedWithoutBlanksOrRepeats)
{
    struct Case
    {
        const char* text;
        juce::StringArray keys;
    };

    // Padding inside a key is kept, and keys differing only in case stay separate, sorted with
    // space and capitals first.
    const Case cases[] {
        { "b\na\nb\n\n   ", { "a", "b" } },
        { "b\r\na\rc", { "a", "b", "c" } },
        { " padded \nBass\nbass", { " padded ", "Bass", "bass" } },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ASSERT_TRUE (file.replaceWithText (c.text));
        const FavoritesStore store (file);
        EXPECT_EQ (store.getKeys(), c.keys);
    }
}

TEST_F (FavoritesStoreTest, AMissingFileOrAFolderReadsAsNoFavourites)
{
    EXPECT_TRUE (FavoritesStore (file).getKeys().isEmpty());
    ASSERT_TRUE (file.createDirectory().wasOk());
    EXPECT_TRUE (FavoritesStore (file).getKeys().isEmpty());
}

TEST_F (FavoritesStoreTest, WritesSortedKeysWithCrLfAndNoFinalLineBreak)
{
    ASSERT_TRUE (file.replaceWithText ("b\na\nb\n\n   "));
    FavoritesStore store (file);

    ASSERT_TRUE (store.setFavorite ("c", true));
    EXPECT_EQ (fileBytes(), bytesOf ("a\r\nb\r\nc"));
    EXPECT_EQ (store.getKeys(), juce::StringArray ({ "a", "b", "c" }));

    // Removing a key that is not there still rewrites the file in order.
    ASSERT_TRUE (file.replaceWithText ("z\na"));
    // The rewrite starts from the file as it now is, so the hand-written "z\na" comes back as
    // "a\r\nz".
    ASSERT_TRUE (store.setFavorite ("absent", false));
    EXPECT_EQ (fileBytes(), bytesOf ("a\r\nz"));
    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty());
}

TEST_F (FavoritesStoreTest, ASingleKeyIsOneLineAndTheLastRemovalEmptiesTheFile)
{
    FavoritesStore store (file);
    ASSERT_TRUE (store.setFavorite ("user:0123456789abcdef0123456789abcdef", true));
    EXPECT_EQ (fileBytes(), bytesOf ("user:0123456789abcdef0123456789abcdef"));

    // Removing the last key leaves an existing zero-byte file rather than deleting it.
    ASSERT_TRUE (store.setFavorite ("user:0123456789abcdef0123456789abcdef", false));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);
    EXPECT_TRUE (store.getKeys().isEmpty());
}

TEST_F (FavoritesStoreTest, KeysDifferingInCaseAreTwoKeys)
{
    FavoritesStore store (file);
    ASSERT_TRUE (store.setFavorite ("bass", true));
    ASSERT_TRUE (store.setFavorite ("Bass", true));
    ASSERT_TRUE (store.setFavorite ("bass", true));
    EXPECT_EQ (fileBytes(), bytesOf ("Bass\r\nbass"));
    EXPECT_TRUE (store.isFavorite ("Bass"));
    EXPECT_FALSE (store.isFavorite ("BASS"));

    ASSERT_TRUE (store.setFavorite ("Bass", false));
    EXPECT_EQ (store.getKeys(), juce::StringArray ({ "bass" }));
}

TEST_F (FavoritesStoreTest, KeepsWhatAnotherInstanceWroteAndReportsOutsideChanges)
{
    FavoritesStore store (file);
    // loadFavorites is true only when the file differs from what was last read: false for the
    // missing file at first, true after an outside write, false on an unchanged repeat.
    EXPECT_FALSE (store.loadFavorites());

    // Another instance's write, seen by polling and merged into this instance's next write.
    ASSERT_TRUE (file.replaceWithText ("Init sine"));
    EXPECT_TRUE (store.loadFavorites());
    EXPECT_FALSE (store.loadFavorites());

    ASSERT_TRUE (file.replaceWithText ("Init sine\nOther"));
    ASSERT_TRUE (store.setFavorite ("Mine", true));
    EXPECT_EQ (fileBytes(), bytesOf ("Init sine\r\nMine\r\nOther"));
}

TEST_F (FavoritesStoreTest, AFailedWriteChangesNeitherTheKeysNorTheFile)
{
    // A plain file where the folder should be.
    const auto blocker = folder.get().getChildFile ("plain file");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    FavoritesStore blocked (blocker.getChildFile ("favorites.txt"));
    EXPECT_FALSE (blocked.setFavorite ("a", true));
    EXPECT_TRUE (blocked.getKeys().isEmpty());

    // A key that would read back as something else is refused before anything is written.
    FavoritesStore store (file);
    ASSERT_TRUE (store.setFavorite ("a", true));

    // A key with a line break would read back as two keys, and an empty or blank key would be
    // dropped on reading, so each is refused.
    for (const auto* key : { "two\nlines", "carriage\rreturn", "", "   " })
    {
        SCOPED_TRACE (juce::String (key).quoted());
        EXPECT_FALSE (store.setFavorite (key, true));
        EXPECT_EQ (fileBytes(), bytesOf ("a"));
        EXPECT_EQ (store.getKeys(), juce::StringArray ({ "a" }));
    }
}

TEST (FavoritesStore, UsesThePerUserFileByDefault)
{
    const ScopedHomeRedirect home;
    // An empty file argument selects the per-user default under the home folder, which
    // ScopedHomeRedirect points at a test folder.
    const FavoritesStore store ({});
    EXPECT_EQ (store.getFile(), home.folder().getChildFile (".config/Kest Zirizoruvov/Korvane/favorites.txt"));
}
