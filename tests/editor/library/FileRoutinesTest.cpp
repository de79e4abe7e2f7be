/*
 * Tests readFileLimited, writeFileBytes and writeTextFile against files in a temporary folder.
 * Reads accept only regular files from 1 byte up to kMaxSoundFileBytes and otherwise leave the
 * output empty. Writes go through a hidden temporary file that is verified before it takes the
 * target's place. An optional TemporaryFileProbe lets a test tamper with that file before
 * verification. Every failure must leave the target byte for byte and no hidden file behind.
 */
#include "editor/library/FileRoutines.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytesOfSize (juce::int64 size, char fill = 'x')
{
    juce::MemoryBlock block (static_cast<size_t> (size));
    block.fillWith (static_cast<juce::uint8> (fill));
    return block;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

TEST (FileRoutines, ReadsOneByteToTwoMebibytesAndNothingElse)
{
    const ScopedTemporaryFolder folder;

    struct Case
    {
        const char* what;
        juce::int64 size;   // -1: no file; -2: a folder in its place
        bool read;
    };

    const Case cases[] {
        { "missing", -1, false },
        { "folder", -2, false },
        { "empty", 0, false },
        { "one byte", 1, true },
        { "exactly 2 MiB", kMaxSoundFileBytes, true },
        { "2 MiB and one byte", kMaxSoundFileBytes + 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.get().getChildFile (juce::String (c.what) + ".kest");

        if (c.size == -2)
        {
            ASSERT_TRUE (file.createDirectory().wasOk());
        }
        else if (c.size >= 0)
        {
            ASSERT_TRUE (file.create().wasOk());
            // create() alone makes the empty case; the data write is skipped for size 0, so that
            // file stays at zero bytes.
            ASSERT_TRUE (c.size == 0 || file.replaceWithData (bytesOfSize (c.size).getData(), static_cast<size_t> (c.size)));
        }

        // The output starts with five stale bytes, so a rejected read must clear it to size 0, and
        // an accepted one must resize it to exactly the file's size. For example, the file one
        // byte over 2 MiB comes back empty, not truncated to the limit.
        juce::MemoryBlock out ("stale", 5);
        EXPECT_EQ (readFileLimited (file, out), c.read);
        EXPECT_EQ (static_cast<juce::int64> (out.getSize()), c.read ? c.size : 0);
    }
}

TEST (FileRoutines, WritesAndReplacesWithoutLeavingTheTemporaryFile)
{
    const ScopedTemporaryFolder folder;
    const auto target = folder.get().getChildFile ("bass.kest");

    ASSERT_TRUE (writeFileBytes (target, bytesOf ("first version")));
    ASSERT_TRUE (writeFileBytes (target, bytesOf ("second")));

    EXPECT_EQ (contentOf (target), bytesOf ("second"));
    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty()) << hiddenFilesIn (folder.get()).joinIntoString (", ");
}

// Each failure leaves the existing target byte for byte and no hidden temporary file behind.
TEST (FileRoutines, AFailedWriteKeepsTheTargetAndRemovesTheTemporaryFile)
{
    const ScopedTemporaryFolder folder;
    const auto original = bytesOf ("the sound the user kept");

    struct Case
    {
        const char* what;
        TemporaryFileProbe probe;
        juce::MemoryBlock bytes;
    };

    // Empty bytes fail before any probe. In the other cases the probe appends one byte, rewrites
    // the file with text of the same length but different case, or deletes it, so verification
    // must catch a wrong size, wrong content and absence.
    const Case cases[] {
        { "empty bytes", nullptr, {} },
        { "verification finds a different size",
          [] (const juce::File& temporary) { temporary.appendText ("!"); }, bytesOf ("new content") },
        { "verification finds different bytes",
          [] (const juce::File& temporary) { temporary.replaceWithText ("NEW CONTENT"); }, bytesOf ("new content") },
        { "the temporary file vanished",
          [] (const juce::File& temporary) { temporary.deleteFile(); }, bytesOf ("new content") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = folder.get().getChildFile ("kept.kest");
        ASSERT_TRUE (target.replaceWithData (original.getData(), original.getSize()));
        EXPECT_FALSE (writeFileBytes (target, c.bytes, c.probe));
        EXPECT_EQ (contentOf (target), original);
        EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty()) << hiddenFilesIn (folder.get()).joinIntoString (", ");
    }
}

TEST (FileRoutines, AFolderThatCannotHoldFilesFailsTheWrite)
{
    const ScopedTemporaryFolder folder;
    const auto bytes = bytesOf ("content");

    // A plain file where the folder should be: nothing can be created inside it.
    const auto notAFolder = folder.get().getChildFile ("plain file");
    ASSERT_TRUE (notAFolder.replaceWithText ("in the way"));
    EXPECT_FALSE (writeFileBytes (notAFolder.getChildFile ("bass.kest"), bytes));

    // A folder where the target should be: the temporary file cannot take its place.
    const auto folderTarget = folder.get().getChildFile ("bass.kest");
    // Makes bass.kest a non-empty folder, which a file cannot replace; the check after the write
    // shows the folder's content survives.
    ASSERT_TRUE (folderTarget.getChildFile ("inside").createDirectory().wasOk());
    EXPECT_FALSE (writeFileBytes (folderTarget, bytes));
    EXPECT_TRUE (folderTarget.getChildFile ("inside").isDirectory());

    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty()) << hiddenFilesIn (folder.get()).joinIntoString (", ");
    EXPECT_EQ (notAFolder.loadFileAsString(), "in the way");
}

TEST (FileRoutines, TextFilesAreWrittenAsUtf8WithoutMarkAndMayBeEmpty)
{
    const ScopedTemporaryFolder folder;
    const auto target = folder.get().getChildFile ("favorites.txt");

    // The accented letter is two UTF-8 bytes. Comparing the raw file bytes with bytesOf of the
    // same string shows that nothing, such as a byte order mark, is added and that CRLF is kept as
    // written.
    ASSERT_TRUE (writeTextFile (target, juce::String::fromUTF8 ("caf\xc3\xa9\r\nb")));
    EXPECT_EQ (contentOf (target), bytesOf (juce::String::fromUTF8 ("caf\xc3\xa9\r\nb")));

    // An empty string yields an existing zero-byte file, whereas writeFileBytes refuses empty
    // bytes.
    ASSERT_TRUE (writeTextFile (target, {}));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty());
}
