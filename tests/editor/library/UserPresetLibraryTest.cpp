/*
 * Tests the user preset library: saving a sound under a name, category and notes, listing the
 * preset files in its folder, and rescanning that folder. Each test gets a fresh temporary folder
 * from the fixture, along with a full sound as the processor hands it over and helpers that either
 * save through the library or write preset files by hand with a chosen identity. Building the
 * library lists the folder at once, so tests that need files on disk write them before
 * constructing it. scanUserPresets reports whether the list changed. It reads a file again only
 * when its size or modification time differ from the cached reading, and the tests pin both to
 * show this.
 */
#include "StoreTestSupport.h"
#include "editor/library/FileRoutines.h"
#include "editor/library/UserPresetLibrary.h"
#include "support/ScopedHomeRedirect.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The single message for every rejected name: empty, all spaces, holding a tab or line break, or
// longer than 80 characters.
const juce::String kBadName = "Enter a name of 1-80 characters.";

// Each test gets its own empty folder, deleted when the fixture is torn down, so no test sees
// another's presets.
class UserPresetLibraryTest : public ::testing::Test
{
protected:
    // The sound as the processor hands it over: with the per-project settings a full state has.
    juce::MemoryBlock sound() const
    {
        // uiScale and MidiMapping stand for per-project settings that a stored preset must drop.
        // factoryIndex 12 must come back as -1, while factoryRevision and the PARAM child must
        // survive.
        juce::ValueTree tree ("Korvane");
        tree.setProperty ("uiScale", 110, nullptr);
        tree.setProperty ("factoryIndex", 12, nullptr);
        tree.setProperty ("factoryRevision", 1, nullptr);
        tree.appendChild (juce::ValueTree ("MidiMapping"), nullptr);
        tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "gain", nullptr), nullptr);
        return soundBytesFromTree (tree);
    }

    // An empty error string means success. On failure the test is marked failed but carries on
    // with a default record.
    UserPresetRecord save (UserPresetLibrary& library, const juce::String& name, const juce::String& category = {},
                           const juce::String& notes = {})
    {
        UserPresetRecord saved;
        const auto error = library.saveUserPreset (sound(), name, category, notes, saved);
        EXPECT_EQ (error, juce::String()) << "saving " << name;
        return saved;
    }

    // A preset file written by hand, with whatever identity the case needs.
    juce::File writePresetFile (const juce::String& fileId, const juce::String& storedId, const juce::String& name,
                                const juce::String& category, const juce::String& notes = {})
    {
        // The file name and the stored identifier are passed separately so a case can make them
        // disagree.
        const auto file = folder.get().getChildFile (fileId + ".kest");
        const auto bytes = soundBytesWith ({ { "userPresetId", storedId }, { "userPresetName", name },
                                             { "userPresetCategory", category }, { "userPresetNotes", notes } });
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE (writeFileBytes (file, bytes));
        return file;
    }

    // Keeps the order getRecords returns, so comparing against a StringArray also checks the sort.
    juce::StringArray listedNames (const UserPresetLibrary& library) const
    {
        juce::StringArray names;

        for (const auto& record : library.getRecords())
            names.add (record.name);

        return names;
    }

    ScopedTemporaryFolder folder;
    // 32 lowercase hexadecimal characters, the only identifier form the listing accepts, and
    // matching what saves generate.
    const juce::String id1 = "0123456789abcdef0123456789abcdef";
    const juce::String id2 = "fedcba9876543210fedcba9876543210";
};
} // namespace

// Names are trimmed before the duplicate check, so "  Bass  " collides with "Bass" and "Bass (2)"
// and becomes "Bass (3)".
TEST_F (UserPresetLibraryTest, SavingOneNameAgainNumbersItAndNamesFilesByRandomIdentifiers)
{
    UserPresetLibrary library (folder.get());

    const auto first = save (library, "Bass");
    const auto second = save (library, "Bass");
    const auto third = save (library, "  Bass  ");

    EXPECT_EQ (first.name, "Bass");
    EXPECT_EQ (second.name, "Bass (2)");
    EXPECT_EQ (third.name, "Bass (3)");
    EXPECT_EQ (listedNames (library), juce::StringArray ({ "Bass", "Bass (2)", "Bass (3)" }));

    // Three distinct entries prove each save drew a new identifier, even for one repeated name.
    std::set<juce::String> ids;

    for (const auto& record : library.getRecords())
    {
        SCOPED_TRACE (record.name);
        EXPECT_EQ (record.id.length(), 32);
        EXPECT_TRUE (record.id.containsOnly ("0123456789abcdef"));
        // Version 4: the version digit, and the variant's top bits 10.
        EXPECT_EQ (record.id[12], '4');
        EXPECT_TRUE (juce::String ("89ab").containsChar (record.id[16]));
        EXPECT_EQ (record.file, folder.get().getChildFile (record.id + ".kest"));
        EXPECT_EQ (record.category, "Unsorted");
        ids.insert (record.id);
    }

    EXPECT_EQ (ids.size(), 3u);
    EXPECT_EQ (third.file, folder.get().getChildFile (third.id + ".kest"));
    // The record a save returns leaves time and size at zero. The listing test shows both being
    // read from disk.
    EXPECT_EQ (third.modificationTime, 0);
    EXPECT_EQ (third.fileSize, 0);
}

// The stored "bass" blocks "Bass" ignoring case, giving "Bass (2)". For 80 X's the 4-character
// suffix " (2)" only fits if the name is cut to 76 first, keeping the total at the 80-character
// limit.
TEST_F (UserPresetLibraryTest, NamesAreUniqueIgnoringCaseAndCutToFitTheirNumber)
{
    writePresetFile (id1, id1, "bass", "Mine");
    writePresetFile (id2, id2, juce::String::repeatedString ("x", 80), "Mine");
    UserPresetLibrary library (folder.get());

    EXPECT_EQ (save (library, "Bass").name, "Bass (2)");

    const auto cut = save (library, juce::String::repeatedString ("X", 80)).name;
    EXPECT_EQ (cut, juce::String::repeatedString ("X", 76) + " (2)");
    EXPECT_EQ (cut.length(), 80);
}

// Each bad input returns its own message, leaves the out record as it was, and writes no file and
// no leftover temporary file.
TEST_F (UserPresetLibraryTest, RefusesWhatItCannotStoreAndWritesNothing)
{
    UserPresetLibrary library (folder.get());

    struct Case
    {
        const char* what;
        juce::String name, category, notes;
        juce::MemoryBlock bytes;
        juce::String message;
    };

    const auto sound = this->sound();
    const Case cases[] {
        { "empty name", "", "", "", sound, kBadName },
        { "name of spaces", "     ", "", "", sound, kBadName },
        { "name with a tab", "Bass\tLine", "", "", sound, kBadName },
        { "name with a line break", "Bass\nLine", "", "", sound, kBadName },
        { "81-character name", juce::String::repeatedString ("n", 81), "", "", sound, kBadName },
        { "41-character category", "Bass", juce::String::repeatedString ("c", 41), "", sound, "Category must be at most 40 characters." },
        { "category with a line break", "Bass", "Low\r\nEnd", "", sound, "Category must be at most 40 characters." },
        { "4097 characters of notes", "Bass", "", juce::String::repeatedString ("n", 4097), sound, "Notes must be at most 4096 characters." },
        { "no bytes", "Bass", "", "", {}, "Invalid sound data." },
        { "not binary XML", "Bass", "", "", bytesOf ("<Korvane/>"), "Invalid sound data." },
        { "another root", "Bass", "", "", soundBytesFromTree (juce::ValueTree ("Other")), "Invalid sound data." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        UserPresetRecord saved;
        // A sentinel that proves a refused save never assigns the out record.
        saved.name = "untouched";
        EXPECT_EQ (library.saveUserPreset (c.bytes, c.name, c.category, c.notes, saved), c.message);
        EXPECT_EQ (saved.name, "untouched");
    }

    // Zero children also rules out a hidden temporary file left by a failed write.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The name and notes are trimmed at both ends, but the notes keep their inner line break. A
// category of spaces becomes "Unsorted".
TEST_F (UserPresetLibraryTest, StoresTheTrimmedIdentityWithoutThePerProjectSettings)
{
    UserPresetLibrary library (folder.get());
    const auto saved = save (library, " Deep ", "   ", "  Use the mod wheel.\nSlowly.  ");

    EXPECT_EQ (saved.category, "Unsorted");
    EXPECT_EQ (saved.notes, "Use the mod wheel.\nSlowly.");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (readFileLimited (saved.file, bytes));
    // Reads the saved file back as a tree to check what was actually written, not just the
    // returned record.
    const auto xml = parseSoundBytes (bytes);
    ASSERT_NE (xml, nullptr);
    const auto tree = juce::ValueTree::fromXml (*xml);

    EXPECT_FALSE (tree.hasProperty ("uiScale"));
    EXPECT_FALSE (tree.getChildWithName ("MidiMapping").isValid());
    EXPECT_TRUE (tree.getChildWithName ("PARAM").isValid());
    // The factory index is reset to -1 while the revision keeps its value, so the preset no longer
    // claims a factory slot.
    EXPECT_EQ (static_cast<int> (tree["factoryIndex"]), -1);
    EXPECT_EQ (static_cast<int> (tree["factoryRevision"]), 1);
    EXPECT_EQ (tree["userPresetId"].toString(), saved.id);
    EXPECT_EQ (tree["userPresetName"].toString(), "Deep");
    EXPECT_EQ (tree["userPresetCategory"].toString(), "Unsorted");
    EXPECT_EQ (tree["userPresetNotes"].toString(), saved.notes);
}

// Of ten files only the first is listed. Each of the others breaks one rule: identifier differs
// from the file name, upper-case identifier, blank category, blank name, an 81-character name,
// notes over 4096 characters, a category over 40, bytes that do not parse, or the wrong extension.
TEST_F (UserPresetLibraryTest, ListsOnlyFilesWhoseIdentityHolds)
{
    const auto upper = id1.toUpperCase();
    writePresetFile (id1, id1, "Listed", "Keys", "notes");
    writePresetFile (id2, id1, "Identifier differs from file name", "Keys");
    writePresetFile (upper, upper, "Upper-case identifier", "Keys");
    // Unlike saving, listing does not turn an empty category into "Unsorted". The file is simply
    // skipped.
    writePresetFile ("00000000000000000000000000000001", "00000000000000000000000000000001", "Empty category", "");
    writePresetFile ("00000000000000000000000000000002", "00000000000000000000000000000002", "Category of spaces", "   ");
    writePresetFile ("00000000000000000000000000000003", "00000000000000000000000000000003", "   ", "Keys");
    writePresetFile ("00000000000000000000000000000004", "00000000000000000000000000000004",
                     juce::String::repeatedString ("n", 81), "Keys");
    writePresetFile ("00000000000000000000000000000005", "00000000000000000000000000000005", "Long notes", "Keys",
                     juce::String::repeatedString ("n", 4097));
    writePresetFile ("00000000000000000000000000000006", "00000000000000000000000000000006", "Long category",
                     juce::String::repeatedString ("c", 41));
    folder.get().getChildFile ("00000000000000000000000000000007.kest").replaceWithText ("not a sound");
    // A valid preset renamed so that only its extension disqualifies it.
    writePresetFile ("00000000000000000000000000000008", "00000000000000000000000000000008", "Other extension", "Keys")
        .moveFileTo (folder.get().getChildFile ("00000000000000000000000000000008.txt"));

    UserPresetLibrary library (folder.get());

    ASSERT_EQ (library.getRecords().size(), 1u);
    const auto& record = library.getRecords().front();
    EXPECT_EQ (record.id, id1);
    EXPECT_EQ (record.name, "Listed");
    EXPECT_EQ (record.category, "Keys");
    EXPECT_EQ (record.notes, "notes");
    // Records built by listing carry the file's size and its modification time in milliseconds.
    EXPECT_EQ (record.fileSize, record.file.getSize());
    EXPECT_EQ (record.modificationTime, record.file.getLastModificationTime().toMilliseconds());
}

// Sorting ignores case and breaks ties by identifier. "Bass" (id1, starting "0") precedes "bass"
// (id2, starting "f") even though "bass" was written first.
TEST_F (UserPresetLibraryTest, ListsByNameIgnoringCaseThenByIdentifier)
{
    writePresetFile (id2, id2, "bass", "Mine");
    writePresetFile (id1, id1, "Bass", "Mine");
    writePresetFile ("00000000000000000000000000000009", "00000000000000000000000000000009", "alpha", "Mine");
    writePresetFile ("0000000000000000000000000000000a", "0000000000000000000000000000000a", "Zulu", "Mine");

    UserPresetLibrary library (folder.get());
    EXPECT_EQ (listedNames (library), juce::StringArray ({ "alpha", "Bass", "bass", "Zulu" }));
    EXPECT_EQ (library.getRecords()[1].id, id1);
}

// An empty folder scans as unchanged. A new file makes the scan report true once, and then false.
TEST_F (UserPresetLibraryTest, ScanningReportsChangesAndReadsOnlyChangedFiles)
{
    UserPresetLibrary library (folder.get());
    EXPECT_FALSE (library.scanUserPresets());

    const auto file = writePresetFile (id1, id1, "Name A", "Keys");
    EXPECT_TRUE (library.scanUserPresets());
    EXPECT_FALSE (library.scanUserPresets());

    // Same size and modification time: the cached reading stands.
    const auto time = file.getLastModificationTime();
    // "Name B" has the same length as "Name A", so the file size stays equal and only the restored
    // time decides.
    writePresetFile (id1, id1, "Name B", "Keys");
    ASSERT_TRUE (file.setLastModificationTime (time));
    EXPECT_FALSE (library.scanUserPresets());
    EXPECT_EQ (library.getRecords().front().name, "Name A");

    // Once the time moves, the file is read again and the new name appears.
    ASSERT_TRUE (file.setLastModificationTime (time + juce::RelativeTime::seconds (2.0)));
    EXPECT_TRUE (library.scanUserPresets());
    EXPECT_EQ (library.getRecords().front().name, "Name B");

    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (library.scanUserPresets());
    EXPECT_TRUE (library.getRecords().empty());
}

// A category of one space trims to empty, so the file is left out from the start.
TEST_F (UserPresetLibraryTest, AnInvalidFileIsNotReadAgainUntilItChanges)
{
    const auto file = writePresetFile (id1, id1, "Name", " ");
    UserPresetLibrary library (folder.get());
    EXPECT_TRUE (library.getRecords().empty());

    // Now valid, but looking the same from outside: still left out.
    const auto time = file.getLastModificationTime();
    // "K" is as long as " ", so the now-valid file keeps its size. With the time also restored,
    // the remembered rejection stands.
    writePresetFile (id1, id1, "Name", "K");
    ASSERT_TRUE (file.setLastModificationTime (time));
    EXPECT_FALSE (library.scanUserPresets());

    ASSERT_TRUE (file.setLastModificationTime (time + juce::RelativeTime::seconds (2.0)));
    EXPECT_TRUE (library.scanUserPresets());
    EXPECT_EQ (library.getRecords().size(), 1u);
}

// The library is built on a missing nested path. The first save creates every missing level of it.
TEST_F (UserPresetLibraryTest, CreatesItsFolderOnTheFirstSaveOrSaysItCannot)
{
    const auto nested = folder.get().getChildFile ("not yet").getChildFile ("User Presets");
    UserPresetLibrary library (nested);
    EXPECT_TRUE (library.getRecords().empty());
    EXPECT_EQ (save (library, "First").name, "First");
    EXPECT_TRUE (nested.isDirectory());

    // A plain file where a parent folder should be makes folder creation fail, and the save
    // reports this instead of writing.
    const auto blocker = folder.get().getChildFile ("plain file");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    UserPresetLibrary blocked (blocker.getChildFile ("User Presets"));
    UserPresetRecord saved;
    EXPECT_EQ (blocked.saveUserPreset (sound(), "Bass", {}, {}, saved), "Cannot create the user preset folder.");
}

TEST_F (UserPresetLibraryTest, ASoundThatOutgrowsTheLimitWithItsIdentityIsRefused)
{
    // Just below the limit before the identity is added.
    juce::ValueTree tree ("Korvane");
    // Serialising with an empty "pad" gives the fixed overhead, so the pad length alone sets the
    // total, aimed about 10 bytes under kMaxSoundFileBytes.
    const auto overhead = static_cast<int> (soundBytesFromTree (tree.createCopy().setProperty ("pad", "", nullptr)).getSize());
    tree.setProperty ("pad", juce::String::repeatedString ("p", static_cast<int> (kMaxSoundFileBytes) - overhead - 10), nullptr);
    const auto bytes = soundBytesFromTree (tree);
    ASSERT_LE (static_cast<juce::int64> (bytes.getSize()), kMaxSoundFileBytes);

    UserPresetLibrary library (folder.get());
    UserPresetRecord saved;
    // The input fits the limit, as the ASSERT_LE above checks, but adding the identity properties
    // pushes it over. The save is refused and nothing is written.
    EXPECT_EQ (library.saveUserPreset (bytes, "Bass", {}, {}, saved), "Sound file is too large.");
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (UserPresetLibrary, UsesThePerUserFolderByDefault)
{
    const ScopedHomeRedirect home;
    // An empty folder argument makes the library fall back to the per-user location under the
    // redirected home's .config.
    const UserPresetLibrary library ({});
    EXPECT_EQ (library.getFolder(), home.folder().getChildFile (".config/Kest Zirizoruvov/Korvane/User Presets"));
}
