/*
 * Checks the modulation preset format and its files. createModulationPreset turns a workshop
 * snapshot for one source into a ValueTree, parseModulationPreset reads one back for a given
 * source and refuses what does not fit, and saveModulationPresetFile writes a preset to disk
 * without replacing an existing file. The format tests pass every tree through XML text, as a file
 * would, so number writing and parsing are exercised. The fixture tests go through
 * ModulationWorkshop: preparePresetDialog captures a state when a dialog opens, and
 * handlePresetChooserResult acts on the chosen file with that state, reporting failures through
 * showPresetMessage, which the fixture records.
 */
#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "sounddesign/workshop/ModulationPresetFile.h"
#include "sounddesign/workshop/WorkshopSources.h"
#include "support/CommaLocale.h"
#include "support/ContourCompare.h"
#include "support/TempFolder.h"
#include "tests/sounddesign/workshop/WorkshopFixture.h"

#include <gtest/gtest.h>

#include <locale>

namespace
{
const char* const kExists = "That name already exists. Choose another name; no file was overwritten.";
const char* const kInvalid = "Invalid or incompatible modulation preset. The sound was not changed.";

// A snapshot of the source with every setting inside its range and off its default, a drawing
// of uneven values and, for LFOs, a four-point contour.
WorkshopSnapshot unevenSnapshot (int source)
{
    WorkshopSnapshot snapshot;
    for (const int parameter : getPresetSettingList (source))
    {
        const auto& row = parameterTable[static_cast<size_t> (parameter)];
        // Going 30% of the way through the range keeps each value inside it and away from both
        // ends; a 0 to 1 range gives 0.3, and stepped settings are rounded to a whole step.
        const float between = row.minValue + 0.3f * (row.maxValue - row.minValue);
        snapshot.values.push_back (isSteppedParameter (parameter) ? std::round (between) : between);
    }
    // Only sources with a shape table get a drawing; sin(0.7 i) scaled by 0.93 gives uneven values
    // that stay inside [-1, 1].
    if (hasShapeTable (source))
        for (int i = 0; i < kShapeTableSize; ++i)
            snapshot.drawing[(size_t) i] = std::sin (0.7f * (float) i) * 0.93f;
    if (isLfoSlot (source))
    {
        // Point 0 keeps its default; points 1 to 3 add a curved segment, a held step (kHoldCurve)
        // and a straight end at x = 1.
        snapshot.breakpoints.enabled = true;
        snapshot.breakpoints.count = 4;
        snapshot.breakpoints.points[1] = { 0.1f, 0.3333f, 0.7f };
        snapshot.breakpoints.points[2] = { 0.6f, -1.0f, kest::Breakpoints::kHoldCurve };
        snapshot.breakpoints.points[3] = { 1.0f, 0.2f, 0.0f };
    }
    return snapshot;
}

// The tree as text and back, as a file holds it.
juce::ValueTree throughText (const juce::ValueTree& tree)
{
    // Serialising and reparsing makes every number go through its written text; a parse failure
    // yields an invalid, empty tree.
    const auto xml = juce::parseXML (tree.createXml()->toString());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

void expectSameSnapshot (const WorkshopSnapshot& a, const WorkshopSnapshot& b)
{
    // Values and drawing must match exactly; the contour is compared through sameContour.
    EXPECT_EQ (a.values, b.values);
    EXPECT_EQ (a.drawing, b.drawing);
    EXPECT_TRUE (kest::test::sameContour (a.breakpoints, b.breakpoints));
}

void expectRoundTripOfEverySource()
{
    // ASSERT_TRUE inside this void helper returns only from the helper, so a failed source ends
    // the loop but not the calling test.
    for (int source = 0; source < kWorkshopSlotCount; ++source)
    {
        SCOPED_TRACE (source);
        const auto snapshot = unevenSnapshot (source);
        WorkshopSnapshot read;
        ASSERT_TRUE (parseModulationPreset (throughText (createModulationPreset (snapshot, source)), source, read));
        expectSameSnapshot (read, snapshot);
    }
}

class ModulationPresetFileTest : public WorkshopFixture
{
protected:
    ModulationPresetFileTest() { folder.createDirectory(); }
    ~ModulationPresetFileTest() override { folder.deleteRecursively(); }

    ModulationWorkshop& openWithMessages (int slot)
    {
        auto& w = open (slot);
        w.showPresetMessage = [this] (const juce::String& message) { messages.add (message); };
        return w;
    }

    juce::File folder = kest::test::uniqueTempFolder ("modulation-presets");
    juce::StringArray messages;
};
} // namespace

TEST (ModulationPresetFormat, EverySourceReadsBackWhatItWrote)
{
    expectRoundTripOfEverySource();

    const auto lfo = createModulationPreset (unevenSnapshot (0), 0);
    EXPECT_EQ (lfo.getType().toString(), "KestModulation");
    EXPECT_EQ (lfo.getProperty ("version").toString(), "1");
    EXPECT_EQ (lfo.getProperty ("type").toString(), "LFO");
    // An LFO preset has six children: its Setting entries, then the drawing at index 4 and the
    // contour at index 5. This is the layout that the refusal cases below edit.
    EXPECT_EQ (lfo.getNumChildren(), 6);
    EXPECT_EQ (getModulationPresetExtension (3), ".kestseq");
    EXPECT_EQ (getModulationPresetType (6), "Amplitude");
}

TEST (ModulationPresetFormat, ValuesAtTheEdgesOfTheirRangesLoadBack)
{
    // The widened float of 0.001 is just above 0.001 as a double, and 0.99 just below; written
    // with many fixed decimals or compared as doubles these fall outside their own ranges.
    WorkshopSnapshot snapshot = unevenSnapshot (4);
    const auto list = getPresetSettingList (4);
    // at returns a reference to the snapshot value of a parameter, found by its position in the
    // settings list.
    const auto at = [&] (int parameter) -> float& { return snapshot.values[(size_t) (std::find (list.begin(), list.end(), parameter) - list.begin())]; };
    at (param::modAttack) = 0.001f;
    at (param::modDecay) = 0.005f;
    at (param::env1LoopStart) = 0.0f;
    at (param::env1LoopEnd) = 0.01f;

    WorkshopSnapshot read;
    ASSERT_TRUE (parseModulationPreset (throughText (createModulationPreset (snapshot, 4)), 4, read));
    expectSameSnapshot (read, snapshot);

    // The top of the loop-start range, with the end at 1, checks the other edge.
    at (param::env1LoopStart) = 0.99f;
    at (param::env1LoopEnd) = 1.0f;
    ASSERT_TRUE (parseModulationPreset (throughText (createModulationPreset (snapshot, 4)), 4, read));
    expectSameSnapshot (read, snapshot);
}

TEST (ModulationPresetFormat, ALoopEndAtOrBelowItsStartIsSavedJustBeyondIt)
{
    WorkshopSnapshot snapshot = unevenSnapshot (5);
    // Settings 8 and 9 are used here as loop start and end. An end of 0.4 below a start of 0.6 is
    // written as 0.601, which is 0.001 past the start.
    snapshot.values[8] = 0.6f;
    snapshot.values[9] = 0.4f;

    WorkshopSnapshot read;
    ASSERT_TRUE (parseModulationPreset (throughText (createModulationPreset (snapshot, 5)), 5, read));
    EXPECT_EQ (read.values[8], 0.6f);
    EXPECT_FLOAT_EQ (read.values[9], 0.601f);

    // At the top of the start's range the end stays inside its own.
    snapshot.values[8] = 0.99f;
    snapshot.values[9] = 0.5f;
    ASSERT_TRUE (parseModulationPreset (throughText (createModulationPreset (snapshot, 5)), 5, read));
    EXPECT_LT (read.values[8], read.values[9]);
}

TEST (ModulationPresetFormat, NumbersAreWrittenAndReadTheSameUnderACommaLocale)
{
    const kest::test::CommaLocale comma;
    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";

    // Hosts set either the C locale or the C++ global one; both are in force here.
    const auto previous = std::locale::global (std::locale (comma.name()));
    expectRoundTripOfEverySource();
    const auto text = createModulationPreset (unevenSnapshot (0), 0).createXml()->toString();
    std::locale::global (previous);

    // A decimal comma would show as a comma straight after a 0 digit, as in 0,3 for 0.3.
    EXPECT_FALSE (text.contains ("0,")) << text;
}

TEST (ModulationPresetFormat, RefusesWhatDoesNotFitTheSource)
{
    struct Case
    {
        const char* what;
        int source; // written for and read into
        std::function<void (juce::ValueTree&)> change;
        bool accepted;
    };
    // setting(i, text) makes a change that overwrites the value attribute of child i with raw
    // text, so the reader's own number parsing is tested.
    const auto setting = [] (int index, const char* text) { return [=] (juce::ValueTree& t) { t.getChild (index).setProperty ("value", text, nullptr); }; };
    // Each case is one change to a freshly written tree for its source, and accepted says whether
    // the reader must take it. The version 1.0 reads as 1, but a trailing space or 2 does not.
    // Numbers must be whole texts with a point, and stepped values must be whole and in range. An
    // equal loop start and end is refused on reading, although the writer moves such an end past
    // its start.
    const Case cases[] = {
        { "version 1.0", 0, [] (juce::ValueTree& t) { t.setProperty ("version", "1.0", nullptr); }, true },
        { "version with a trailing space", 0, [] (juce::ValueTree& t) { t.setProperty ("version", "1 ", nullptr); }, false },
        { "version 2", 0, [] (juce::ValueTree& t) { t.setProperty ("version", 2, nullptr); }, false },
        { "no version", 0, [] (juce::ValueTree& t) { t.removeProperty ("version", nullptr); }, false },
        { "an envelope file for the amplitude", 6, [] (juce::ValueTree& t) { t.setProperty ("type", "Envelope", nullptr); }, false },
        { "wrong root", 0, [] (juce::ValueTree& t)
          {
              juce::ValueTree other ("KestModulations");
              other.copyPropertiesAndChildrenFrom (t, nullptr);
              t = other;
          }, false },
        { "five settings", 0, [] (juce::ValueTree& t) { t.addChild (juce::ValueTree ("Setting", { { "value", "0" } }), 4, nullptr); }, false },
        { "no contour", 0, [] (juce::ValueTree& t) { t.removeChild (5, nullptr); }, false },
        { "a comma decimal", 0, setting (0, "0,5"), false },
        { "text after the number", 0, setting (0, "0.5x"), false },
        { "a sample above 1", 0, [] (juce::ValueTree& t) { t.getChild (4).getChild (7).setProperty ("value", "1.0001", nullptr); }, false },
        { "an invalid contour", 0, [] (juce::ValueTree& t) { t.getChild (5).getChild (0).setProperty ("x", "0.1", nullptr); }, false },
        { "whole steps", 3, setting (0, "12"), true },
        { "half a step", 3, setting (0, "12.5"), false },
        { "too many steps", 3, setting (0, "33"), false },
        { "loop 0.5 / 0.5", 4, [] (juce::ValueTree& t) { t.getChild (8).setProperty ("value", "0.5", nullptr); t.getChild (9).setProperty ("value", "0.5", nullptr); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh tree per case keeps one change from hiding another.
        auto tree = createModulationPreset (unevenSnapshot (c.source), c.source);
        c.change (tree);
        WorkshopSnapshot read;
        EXPECT_EQ (parseModulationPreset (throughText (tree), c.source, read), c.accepted);
    }
}

TEST_F (ModulationPresetFileTest, SavesUnderTheSourcesExtensionAndNeverReplacesAFile)
{
    auto& w = openWithMessages (kSequencer);
    // true opens a save dialog; the returned state is what a later answer is checked against.
    const auto state = w.preparePresetDialog (true);
    EXPECT_TRUE (getModulationPresetFolder().isDirectory()) << "made when the dialog opens";

    // The chosen .txt extension is replaced by the source's own, .kestseq for the sequencer.
    w.handlePresetChooserResult (folder.getChildFile ("Bass.txt"), state);
    const auto saved = folder.getChildFile ("Bass.kestseq");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
    const auto bytes = saved.loadFileAsString();
    EXPECT_TRUE (bytes.startsWith ("<?xml")) << bytes;
    // The saved text begins with an XML declaration and uses CRLF line ends.
    EXPECT_TRUE (bytes.contains ("\r\n"));

    // Another sound, the same name.
    set (param::seqSwing, 0.5f);
    w.handlePresetChooserResult (folder.getChildFile ("Bass.kestseq"), w.preparePresetDialog (true));
    EXPECT_EQ (messages, juce::StringArray (kExists));
    EXPECT_EQ (saved.loadFileAsString(), bytes);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // A cancelled dialog says nothing.
    w.handlePresetChooserResult (juce::File(), state);
    EXPECT_EQ (messages.size(), 1);
}

TEST_F (ModulationPresetFileTest, AFileMadeBetweenTheCheckAndTheLinkStaysAsItWas)
{
    const auto target = folder.getChildFile ("Race.kestamp");
    const auto tree = createModulationPreset (unevenSnapshot (6), 6);

    // The callback runs once the temporary file is written under a name starting with a dot,
    // before it takes the target's name. Writing the target at that moment makes the save find the
    // name taken.
    const auto message = saveModulationPresetFile (target, tree, [&] (const juce::File& temporary)
                                                   {
                                                       EXPECT_TRUE (temporary.existsAsFile());
                                                       EXPECT_TRUE (temporary.getFileName().startsWith ("."));
                                                       target.replaceWithText ("made by another writer");
                                                   });

    // The save reports the name as taken, keeps the other writer's text and removes its temporary
    // file.
    EXPECT_EQ (message, kExists);
    EXPECT_EQ (target.loadFileAsString(), "made by another writer");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
}

TEST_F (ModulationPresetFileTest, AFolderLockedByAnotherProcessIsBusy)
{
    const auto target = folder.getChildFile ("Busy.kestenv");
    const auto marker = folder.getChildFile ("held");
    juce::ChildProcess holder;
    // The helper holds the folder's lock and creates the marker once it holds it. The loop polls
    // for the marker up to 500 times at 10 ms, about five seconds.
    ASSERT_TRUE (holder.start (juce::StringArray { KORVANE_STORE_WRITER, "hold", folder.getFullPathName(), "4000",
                                                   marker.getFullPathName(), "KorvaneModulation-" }));
    for (int wait = 0; wait < 500 && ! marker.exists(); ++wait)
        juce::Thread::sleep (10);
    ASSERT_TRUE (marker.exists()) << "the helper did not take the lock";

    // While the lock is held, the save stops with the busy message and creates no file.
    EXPECT_EQ (saveModulationPresetFile (target, createModulationPreset (unevenSnapshot (4), 4)), "The preset folder is busy. Please try again.");
    EXPECT_FALSE (target.exists());

    // Once the helper exits, an empty message marks a successful save.
    EXPECT_TRUE (holder.waitForProcessToFinish (20000));
    EXPECT_EQ (saveModulationPresetFile (target, createModulationPreset (unevenSnapshot (4), 4)), "");
    EXPECT_TRUE (target.existsAsFile());
}

TEST_F (ModulationPresetFileTest, LoadsUpToItsSizeLimitAndRefusesMore)
{
    auto& w = openWithMessages (kLfo1);
    const auto text = createModulationPreset (unevenSnapshot (0), 0).createXml()->toString();

    // Padded with blanks after the root element, which the reader skips.
    const auto padded = [&] (int size)
    {
        const auto file = folder.getChildFile ("Padded" + juce::String (size) + ".kestlfo");
        file.replaceWithText (text + juce::String::repeatedString (" ", size - (int) text.getNumBytesAsUTF8()));
        EXPECT_EQ (file.getSize(), size);
        return file;
    };

    w.handlePresetChooserResult (padded (65536), w.preparePresetDialog (false));
    EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
    // Point 1's y of 0.3333 comes from unevenSnapshot, showing the padded preset was applied.
    EXPECT_FLOAT_EQ (processor.readLfoBreakpoints (kLfo1).points[1].y, 0.3333f);

    w.handlePresetChooserResult (padded (65537), w.preparePresetDialog (false));
    EXPECT_EQ (messages, juce::StringArray ("Preset is too large."));

    const auto broken = folder.getChildFile ("Broken.kestlfo");
    // An unclosed root element does not parse, so the load reports the invalid message as the
    // second entry.
    broken.replaceWithText ("<KestModulation version=\"1\"");
    w.handlePresetChooserResult (broken, w.preparePresetDialog (false));
    EXPECT_EQ (messages[1], kInvalid);
}

TEST_F (ModulationPresetFileTest, AnLfo1PresetLoadsIntoLfo3AsOneUndoStep)
{
    auto& w = openWithMessages (kLfo1);
    const auto snapshot = unevenSnapshot (0);
    const auto file = folder.getChildFile ("Wobble.kestlfo");
    ASSERT_EQ (saveModulationPresetFile (file, createModulationPreset (snapshot, 0)), "");

    // The file was written from source 0, LFO 1; loading it with LFO 3 selected applies it to LFO
    // 3.
    w.selectSource (kLfo3);
    const auto before = w.captureSnapshot();
    w.handlePresetChooserResult (file, w.preparePresetDialog (false));
    EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");

    // Settings pass through the parameters' normalised form, which may move them by a rounding.
    const auto after = w.capturePresetSnapshot();
    ASSERT_EQ (after.values.size(), snapshot.values.size());
    for (size_t i = 0; i < after.values.size(); ++i)
        EXPECT_NEAR (after.values[i], snapshot.values[i], 1.0e-5f) << "setting " << i;
    EXPECT_EQ (after.drawing, snapshot.drawing);
    EXPECT_TRUE (kest::test::sameContour (after.breakpoints, snapshot.breakpoints));
    // The clock setting, second in the list, arrives exactly, with no rounding.
    EXPECT_EQ (value (param::lfo3Clock), snapshot.values[1]);
    // All changes made by the load form a single undo step, so one undo restores the earlier
    // snapshot.
    EXPECT_EQ (history().undoDepth(), 1);

    w.undo();
    const auto undone = w.captureSnapshot();
    EXPECT_EQ (undone.values, before.values);
    EXPECT_EQ (undone.drawing, before.drawing);
    EXPECT_TRUE (kest::test::sameContour (undone.breakpoints, before.breakpoints));

    // A file of the wrong kind changes nothing.
    const auto sequence = folder.getChildFile ("Steps.kestseq");
    ASSERT_EQ (saveModulationPresetFile (sequence, createModulationPreset (unevenSnapshot (3), 3)), "");
    const auto revision = processor.shapeRevision.load();
    w.handlePresetChooserResult (sequence, w.preparePresetDialog (false));
    EXPECT_EQ (messages, juce::StringArray (kInvalid));
    EXPECT_EQ (processor.shapeRevision.load(), revision);
}

TEST_F (ModulationPresetFileTest, ADialogAnsweredAfterTheSoundChangedDoesNothing)
{
    auto& w = openWithMessages (kLfo1);
    const auto file = folder.getChildFile ("Late.kestlfo");
    ASSERT_EQ (saveModulationPresetFile (file, createModulationPreset (unevenSnapshot (0), 0)), "");
    const auto stale = "The sound changed while the dialog was open. Open Save or Load again.";

    // Shapes published elsewhere while a load dialog was open.
    auto state = w.preparePresetDialog (false);
    // Publishing after the dialog opened makes its state stale. The revision is read after this
    // publication, so any further one would show.
    publish (kLfo1, ShapeTable {});
    const auto revision = processor.shapeRevision.load();
    w.handlePresetChooserResult (file, state);
    EXPECT_EQ (processor.shapeRevision.load(), revision);

    // Another source chosen while a save dialog was open.
    state = w.preparePresetDialog (true);
    // Changing the source after a save dialog opened makes its answer stale as well, and no file
    // is written.
    w.selectSource (kLfo2);
    w.handlePresetChooserResult (folder.getChildFile ("Other.kestlfo"), state);
    EXPECT_FALSE (folder.getChildFile ("Other.kestlfo").exists());

    // Each stale answer shows the same message once.
    EXPECT_EQ (messages, juce::StringArray ({ stale, stale }));
}
