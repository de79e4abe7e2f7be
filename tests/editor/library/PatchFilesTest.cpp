/*
 * Exercises opening and saving single patch files against a live processor in a temporary folder.
 * openPatchFile returns a success flag and a status text, which the tests compare with the
 * constants below. The tests also watch shapeRevision, which should change only when a patch is
 * actually applied. savePatchFile takes one callback that asks whether to replace an existing file
 * and another that receives the result. The fixture's saveAnswering supplies both and records
 * which file the question named. The last test drives the real alert window through the message
 * loop.
 */
#include "StoreTestSupport.h"
#include "editor/library/FileRoutines.h"
#include "editor/library/PatchFiles.h"
#include "library/SoundIdentity.h"
#include "support/ProcessorTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// These status texts must be returned word for word, so any change in wording fails these tests.
const juce::String kUnreadable = "Could not read patch file (missing, unreadable, or over 2 MiB).";
const juce::String kRejected = "Invalid or incompatible patch.";
const juce::String kLoaded = "Patch loaded.";
const juce::String kSaved = "Patch saved with wavetables, LFOs and sequence.";

namespace id = kest::identity;

class PatchFilesTest : public ::testing::Test
{
protected:
    // Serialises the processor's current patch into a fresh block, ready to be written out as a
    // patch file.
    juce::MemoryBlock patchOf (KestProcessor& from)
    {
        juce::MemoryBlock bytes;
        from.getPatchState (bytes);
        return bytes;
    }

    // Writes into the fixture's temporary folder, replacing any file of that name. A failed write
    // is reported, but the file is still returned, so the test's own checks then fail.
    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.get().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Reads the file back with the same size-limited reader and parser the library uses.
    // Unparseable bytes give an invalid tree, whose properties read as empty, so the checks fail
    // without crashing.
    juce::ValueTree treeInFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (readFileLimited (file, bytes));
        const auto xml = parseSoundBytes (bytes);
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // Saves with a question that answers as told and records whether it was asked.
    PatchFileResult saveAnswering (const juce::File& chosen, const UserPresetRecord& identity, bool replace)
    {
        // An optional lets the check below tell a save that never called back from one that
        // reported failure. The check requires the result callback to have run before
        // savePatchFile returns.
        std::optional<PatchFileResult> result;
        // Cleared before each save so a question from an earlier call is not mistaken for a new
        // one; an invalid File means nothing was asked.
        asked = juce::File();
        savePatchFile (processor, chosen, identity,
                       [this, replace] (const juce::File& existing, std::function<void (bool)> answer)
                       {
                           asked = existing;
                           answer (replace);
                       },
                       [&result] (const PatchFileResult& r) { result = r; });
        EXPECT_TRUE (result.has_value());
        return result.value_or (PatchFileResult {});
    }

    // Owns the temporary directory that holds each test's files.
    ScopedTemporaryFolder folder;
    KestProcessor processor;
    juce::File asked;
};
} // namespace

// The source's gain is set to -7 so that a successful load can be seen. The file of exactly
// kMaxSoundFileBytes must load. The file one byte longer must be refused as unreadable, leaving
// shapeRevision unchanged.
TEST_F (PatchFilesTest, APatchOfExactlyTwoMebibytesReachesTheProcessorAndOneByteMoreDoesNot)
{
    KestProcessor source;
    kest::test::setPlain (source, param::gain, -7.0f);
    auto bytes = patchOf (source);

    // The wrapping's length field ends the text; the padding behind it is read and ignored.
    bytes.ensureSize (static_cast<size_t> (kMaxSoundFileBytes), true);
    const auto exact = writeFile ("exact.kest", bytes);
    // Passing true zero-fills the grown space, so the second file is the first plus one zero byte.
    bytes.ensureSize (static_cast<size_t> (kMaxSoundFileBytes + 1), true);
    const auto over = writeFile ("over.kest", bytes);

    // Recorded before opening; an unchanged revision afterwards shows the refused file reached
    // nothing.
    const auto revision = processor.shapeRevision.load();
    const auto refused = openPatchFile (processor, over);
    EXPECT_FALSE (refused.succeeded);
    EXPECT_EQ (refused.status, kUnreadable);
    EXPECT_EQ (processor.shapeRevision.load(), revision);

    const auto opened = openPatchFile (processor, exact);
    EXPECT_TRUE (opened.succeeded);
    EXPECT_EQ (opened.status, kLoaded);
    EXPECT_FLOAT_EQ (processor.rawParameterValues[param::gain]->load(), -7.0f);
}

// A missing file is reported as unreadable, while bytes that are not a state, or a state with
// another root, are rejected. Gain and factoryIndex are first set to marked values, so the checks
// show that neither the parameters nor the sound's identity changed.
TEST_F (PatchFilesTest, UnreadableAndRejectedFilesLeaveTheSoundAlone)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;   // empty: no file at all
        juce::String status;
    };

    const Case cases[] {
        { "missing", {}, kUnreadable },
        { "not a state", bytesOf ("bass line"), kRejected },
        { "another root", soundBytesFromTree (juce::ValueTree ("Other")), kRejected },
    };

    kest::test::setPlain (processor, param::gain, -3.0f);
    processor.parameterState.state.setProperty (id::factoryIndex, 12, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An empty byte block means no file is written, so the path names a file that does not
        // exist.
        const auto file = c.bytes.isEmpty() ? folder.get().getChildFile ("missing.kest") : writeFile ("patch.kest", c.bytes);
        const auto revision = processor.shapeRevision.load();
        const auto result = openPatchFile (processor, file);

        EXPECT_FALSE (result.succeeded);
        EXPECT_EQ (result.status, c.status);
        EXPECT_EQ (processor.shapeRevision.load(), revision);
        EXPECT_FLOAT_EQ (processor.rawParameterValues[param::gain]->load(), -3.0f);
        EXPECT_EQ (static_cast<int> (processor.parameterState.state[id::factoryIndex]), 12);
    }
}

// The source says factory sound 30 but has no user name. Only the last extension of "Night
// Drive.v2.kest" is dropped, so the name becomes "Night Drive.v2". The category becomes
// "Imported", id and notes are empty, and factoryIndex becomes -1.
TEST_F (PatchFilesTest, APatchWithoutAUserNameIsImportedUnderItsFileName)
{
    KestProcessor source;
    source.parameterState.state.setProperty (id::factoryIndex, 30, nullptr);
    const auto file = writeFile ("Night Drive.v2.kest", patchOf (source));

    const auto revision = processor.shapeRevision.load();
    EXPECT_EQ (openPatchFile (processor, file).status, kLoaded);
    // A changed revision shows the patch was applied.
    EXPECT_NE (processor.shapeRevision.load(), revision);

    const auto& tree = processor.parameterState.state;
    EXPECT_EQ (tree[id::userPresetName].toString(), "Night Drive.v2");
    EXPECT_EQ (tree[id::userPresetCategory].toString(), "Imported");
    EXPECT_EQ (tree[id::userPresetId].toString(), "");
    EXPECT_EQ (tree[id::userPresetNotes].toString(), "");
    EXPECT_EQ (static_cast<int> (tree[id::factoryIndex]), -1);

    // The same patch again still loads: a restore always publishes.
    EXPECT_EQ (openPatchFile (processor, file).status, kLoaded);

    // A long file name is cut to the longest name a sound may have.
    const auto longName = writeFile (juce::String::repeatedString ("n", 100) + ".kest", patchOf (source));
    // The 100-character base name is cut to its first 80 characters.
    EXPECT_EQ (openPatchFile (processor, longName).status, kLoaded);
    EXPECT_EQ (processor.parameterState.state[id::userPresetName].toString(), juce::String::repeatedString ("n", 80));
}

// The file is named after the preset id, yet the stored id, name, category and notes must all be
// kept rather than replaced by the file name.
TEST_F (PatchFilesTest, AUserPresetOpenedAsAPatchKeepsItsOwnIdentity)
{
    KestProcessor source;
    UserPresetRecord identity;
    identity.id = "0123456789abcdef0123456789abcdef";
    identity.name = "Glass Pad";
    identity.category = "Pads";
    identity.notes = "Slow attack.";
    setPresetIdentity (source.parameterState.state, identity);
    const auto file = writeFile (identity.id + ".kest", patchOf (source));

    EXPECT_EQ (openPatchFile (processor, file).status, kLoaded);
    const auto& tree = processor.parameterState.state;
    EXPECT_EQ (tree[id::userPresetId].toString(), identity.id);
    EXPECT_EQ (tree[id::userPresetName].toString(), "Glass Pad");
    EXPECT_EQ (tree[id::userPresetCategory].toString(), "Pads");
    EXPECT_EQ (tree[id::userPresetNotes].toString(), "Slow attack.");
}

// The processor starts as factory sound 40. A named export trims its texts and fills the blank
// category with "Unsorted". It writes an empty id and factoryIndex -1. An export with an empty
// name writes no user preset property at all, even though a category and notes were given, and
// keeps factoryIndex 40.
TEST_F (PatchFilesTest, ExportingWritesTheFieldsIdentityOrNoneAndLeavesTheSoundsOwn)
{
    processor.parameterState.state.setProperty (id::factoryIndex, 40, nullptr);
    processor.parameterState.state.setProperty (id::factoryRevision, 1, nullptr);

    const auto named = patchExportIdentity ("  Wide Lead ", "   ", " For the chorus. ");
    EXPECT_EQ (saveAnswering (folder.get().getChildFile ("lead.kest"), named, true).status, kSaved);
    const auto exported = treeInFile (folder.get().getChildFile ("lead.kest"));
    EXPECT_EQ (exported[id::userPresetName].toString(), "Wide Lead");
    EXPECT_EQ (exported[id::userPresetCategory].toString(), "Unsorted");
    EXPECT_EQ (exported[id::userPresetNotes].toString(), "For the chorus.");
    EXPECT_EQ (exported[id::userPresetId].toString(), "");
    // An empty value and a missing property differ here: the named export writes the id property
    // with no value.
    EXPECT_TRUE (exported.hasProperty (id::userPresetId));
    EXPECT_EQ (static_cast<int> (exported[id::factoryIndex]), -1);

    EXPECT_EQ (saveAnswering (folder.get().getChildFile ("plain.kest"), patchExportIdentity ("", "Keys", "notes"), true).status, kSaved);
    const auto plain = treeInFile (folder.get().getChildFile ("plain.kest"));
    // Streaming the property name shows which identity property was wrongly present.
    for (const auto* property : id::userPresetProperties)
        EXPECT_FALSE (plain.hasProperty (property)) << property;
    EXPECT_EQ (static_cast<int> (plain[id::factoryIndex]), 40);
    // The nameless export carries no uiScale property.
    EXPECT_FALSE (plain.hasProperty ("uiScale"));

    // The processor's own sound keeps its identity.
    EXPECT_FALSE (processor.parameterState.state.hasProperty (id::userPresetName));
    EXPECT_EQ (static_cast<int> (processor.parameterState.state[id::factoryIndex]), 40);

    // And the exported file restores the same sound.
    KestProcessor other;
    EXPECT_EQ (openPatchFile (other, folder.get().getChildFile ("lead.kest")).status, kLoaded);
    EXPECT_EQ (other.parameterState.state[id::userPresetName].toString(), "Wide Lead");
}

// Choosing "bass.txt" writes "bass.kest" beside it, and "bass.txt" itself is never created or
// changed. With no target present there is no question. Declining the question leaves the target's
// bytes as they were. Accepting overwrites the target.
TEST_F (PatchFilesTest, AnotherExtensionIsReplacedAndAnExistingDifferentTargetIsAskedAbout)
{
    const auto chosen = folder.get().getChildFile ("bass.txt");
    const auto target = folder.get().getChildFile ("bass.kest");
    const auto identity = patchExportIdentity ("Bass", {}, {});

    // Nothing there yet: written without a question.
    EXPECT_EQ (saveAnswering (chosen, identity, false).status, kSaved);
    // An invalid File means the question callback never ran.
    EXPECT_EQ (asked, juce::File());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_FALSE (chosen.exists());

    const auto kept = bytesOf ("an older patch the user keeps");
    ASSERT_TRUE (target.replaceWithData (kept.getData(), kept.getSize()));
    ASSERT_TRUE (chosen.replaceWithText ("the dialog asked about this one"));

    const auto declined = saveAnswering (chosen, identity, false);
    EXPECT_EQ (asked, target);
    EXPECT_FALSE (declined.succeeded);
    // A declined save reports an empty status, which sets a cancel apart from the failure text.
    EXPECT_EQ (declined.status, "");
    juce::MemoryBlock after;
    ASSERT_TRUE (target.loadFileAsData (after));
    EXPECT_EQ (after, kept);

    const auto accepted = saveAnswering (chosen, identity, true);
    EXPECT_EQ (asked, target);
    EXPECT_EQ (accepted.status, kSaved);
    EXPECT_EQ (treeInFile (target)[id::userPresetName].toString(), "Bass");
    EXPECT_EQ (chosen.loadFileAsString(), "the dialog asked about this one");

    // The chosen file itself was confirmed in the dialog: no second question.
    EXPECT_EQ (saveAnswering (target, identity, false).status, kSaved);
    EXPECT_EQ (asked, juce::File());
    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty());
}

TEST_F (PatchFilesTest, AFailedSaveSaysSoAndLeavesNoTemporaryFile)
{
    // A folder stands where the patch should go.
    const auto target = folder.get().getChildFile ("bass.kest");
    // A directory with a child at the target path makes the write fail. The directory and its
    // content must survive, and any temporary file the attempt made must be gone. The stream
    // prints any that remain.
    ASSERT_TRUE (target.getChildFile ("inside").createDirectory().wasOk());

    const auto result = saveAnswering (target, patchExportIdentity ("Bass", {}, {}), true);
    EXPECT_FALSE (result.succeeded);
    EXPECT_EQ (result.status, "Could not save patch.");
    EXPECT_TRUE (target.getChildFile ("inside").isDirectory());
    EXPECT_TRUE (hiddenFilesIn (folder.get()).isEmpty()) << hiddenFilesIn (folder.get()).joinIntoString (", ");
}

// askInAlertWindow must return before any answer, so the test polls the message loop for the modal
// box, up to 200 turns of 10 ms. Clicking a button by its text must then deliver true for Replace
// and false for Cancel on a later turn of the loop.
TEST_F (PatchFilesTest, TheDefaultQuestionIsAnAsynchronousBoxWhoseButtonsAnswer)
{
    for (const bool replace : { true, false })
    {
        SCOPED_TRACE (replace ? "Replace" : "Cancel");
        std::optional<bool> answer;
        askInAlertWindow (folder.get().getChildFile ("bass.kest"), [&answer] (bool r) { answer = r; });
        EXPECT_FALSE (answer.has_value());

        juce::AlertWindow* box = nullptr;

        for (int i = 0; i < 200 && box == nullptr; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        }

        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Replace patch file?");
        box->triggerButtonClick (replace ? "Replace" : "Cancel");

        // The answer arrives through the message loop, so the loop keeps running until it does or
        // the limit is reached.
        for (int i = 0; i < 200 && ! answer.has_value(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (*answer, replace);
    }
}
