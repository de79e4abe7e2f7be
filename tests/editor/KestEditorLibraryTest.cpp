/*
 * Drives the plugin editor's preset library through its real controls and checks what the list,
 * title, category line and status label show, and what the processor holds afterwards. Each test
 * opens the editor through EditorFixture and finds child components by their ids. It then moves
 * the UI on in one of two ways: it runs the message loop for 30 ms so that queued notifications
 * arrive, or it calls tick(), after which the editor reflects state changes such as a new identity
 * or a rescanned folder. Loads are counted through the processor's presetLoadCounter, and the A/B
 * comparison is read straight from the processor's compareSlots, compareEdited and
 * compareActiveSlot fields. User presets are written into userPresetFolder before or while the
 * editor is open.
 */
#include "editor/controls/ParameterControl.h"
#include "editor/library/FavoriteStar.h"
#include "editor/library/FileRoutines.h"
#include "editor/library/SoundBytes.h"
#include "library/FactoryPresets.h"
#include "library/SoundIdentity.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
namespace id = kest::identity;
using Access = KestEditorTestAccess;

// Helpers that reach the editor's library widgets through component<>() by id on each call, so a
// test never holds a widget across a rebuild unless it asks for it itself.
class KestEditorLibraryTest : public EditorFixture
{
protected:
    // Runs the message loop for 30 ms so that notifications posted asynchronously, such as a text
    // change or a button click, reach their listeners before the next expectation.
    static void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    juce::ListBox& list() { return component<juce::ListBox> ("presetBrowser"); }
    juce::TextEditor& search() { return component<juce::TextEditor> ("presetSearch"); }
    juce::ComboBox& category() { return component<juce::ComboBox> ("presetCategory"); }
    juce::String title() { return component<juce::Label> ("patchTitle").getText(); }
    juce::String categoryLine() { return component<juce::Label> ("patchCategoryLabel").getText(); }
    juce::Label& status() { return component<juce::Label> ("statusMessage"); }
    // Counts rows through the list's model, so the result reflects the current filter and search,
    // not the size of the library.
    int rows() { return list().getListBoxModel()->getNumRows(); }
    // Tests compare this counter before and after an action to tell a real load from a mere
    // refresh or a refused one.
    int loads() const { return processor.presetLoadCounter.load(); }

    void click (const juce::String& buttonId)
    {
        // triggerClick posts the click to the message queue, so nothing changes until the loop
        // below runs.
        component<juce::Button> (buttonId).triggerClick();
        deliverMessages();
    }

    // The box tells of a change through the message queue.
    void search (const juce::String& text)
    {
        search().setText (text, true);
        deliverMessages();
    }

    // Loads the entry shown in that row as a click would.
    void selectRow (int row)
    {
        // Clearing first makes selecting the row that is already selected still a change of
        // selection, so the load runs even for the current row.
        list().deselectAllRows();
        list().selectRow (row);
    }

    int visibleRowOf (int position)
    {
        // Searches the visible library positions for the given one and returns its index. -1 means
        // the filter hides it, which matches a list with no selected row. For example, visible
        // positions {0, 5, 9} and position 9 give row 2.
        const auto& visible = Access::visibleEntries (*editor);
        const auto found = std::find (visible.begin(), visible.end(), position);
        return found == visible.end() ? -1 : static_cast<int> (found - visible.begin());
    }

    // The raw parameter value is in plain units, the same units that setValue takes.
    float value (const char* parameterId) { return processor.parameterState.getRawParameterValue (parameterId)->load(); }

    void setValue (const char* parameterId, float plain)
    {
        auto* parameter = processor.parameterState.getParameter (parameterId);
        // The host-facing setter wants a 0 to 1 value, so the plain value is first normalised with
        // the parameter's own range; this path notifies listeners as a host change would.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // A user preset written as a save would, before or while the editor is open.
    UserPresetRecord saveUserPreset (const juce::String& name, const juce::String& category, const juce::String& notes)
    {
        juce::MemoryBlock bytes;
        // Snapshots the processor's current sound, so each saved preset holds whatever patch is
        // loaded at that moment.
        processor.getPatchState (bytes);
        UserPresetLibrary library (userPresetFolder);
        UserPresetRecord saved;
        const auto error = library.saveUserPreset (bytes, name, category, notes, saved);
        // A failed save comes back as non-empty text; throwing turns it into a test error instead
        // of a silently missing list entry.
        if (error.isNotEmpty())
            throw std::runtime_error (error.toStdString());
        return saved;
    }

    int positionOfUserPreset (const juce::String& presetId)
    {
        // Returns the position within the whole library, not the visible row, and throws when the
        // folder scan has not listed the id yet.
        const auto& entries = Access::libraryEntries (*editor);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].userPresetId == presetId)
                return static_cast<int> (i);
        throw std::runtime_error ("user preset not listed");
    }
};
} // namespace

// The factory library holds 448 entries, and both the count label and the list's accessible
// description show visible over total. The wording of the empty label depends on why nothing
// shows, and Random is disabled while no row is visible.
TEST_F (KestEditorLibraryTest, ListsTheWholeLibraryAndExplainsAnEmptyResult)
{
    openEditor();

    EXPECT_EQ (rows(), 448);
    EXPECT_EQ (Access::presetCountText (*editor), "448 / 448 PRESETS");
    EXPECT_EQ (list().getDescription(), "448 / 448 PRESETS");
    EXPECT_FALSE (Access::emptyListLabel (*editor).isVisible());

    search ("zzzz");
    EXPECT_EQ (rows(), 0);
    EXPECT_EQ (Access::presetCountText (*editor), "0 / 448 PRESETS");
    EXPECT_TRUE (Access::emptyListLabel (*editor).isVisible());
    EXPECT_EQ (Access::emptyListLabel (*editor).getText(), "No matching presets");
    EXPECT_FALSE (component<juce::Button> ("randomPreset").isEnabled());

    // Escape clears the search and so the filter.
    search().onEscapeKey();
    deliverMessages();
    EXPECT_EQ (search().getText(), "");
    EXPECT_EQ (rows(), 448);
    EXPECT_TRUE (component<juce::Button> ("randomPreset").isEnabled());

    // Id 10001 is "User presets"; with no user preset saved it is empty and its hint explains how
    // to add one.
    category().setSelectedId (10001, juce::sendNotificationSync);
    EXPECT_EQ (rows(), 0);
    EXPECT_EQ (Access::emptyListLabel (*editor).getText(), "Use Save patch to add your own sounds");

    // Back on "All categories" (id 1) before the favourites toggle, so the favourites hint is
    // tested on its own.
    category().setSelectedId (1, juce::sendNotificationSync);
    click ("favoritesOnly");
    EXPECT_EQ (rows(), 0);
    EXPECT_EQ (Access::emptyListLabel (*editor).getText(), "Star presets to add favorites");
    // Search text outranks the favourites hint: once "glass" is typed, the label blames the search
    // instead.
    search ("glass");
    EXPECT_EQ (Access::emptyListLabel (*editor).getText(), "No matching presets");
}

TEST_F (KestEditorLibraryTest, TheCategoryChoiceHoldsTheFixedItemsThenTheFactoryCategoriesInDisplayOrder)
{
    openEditor();

    std::vector<int> ids;
    juce::StringArray texts;
    // Walks the combo's popup menu in order, recording each separator as id 0 so that it has a
    // place in the expected list.
    for (juce::PopupMenu::MenuItemIterator it (*category().getRootMenu()); it.next();)
    {
        ids.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
        texts.add (it.getItem().text);
    }

    // The layout is Favorites 10000, User presets 10001, a separator, "All categories" 1, then the
    // factory categories with ids 2 to 15. That makes 18 items, so text index 17 is the last
    // category, "Experimental", with id 15.
    const std::vector<int> expectedIds { 10000, 10001, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    EXPECT_EQ (ids, expectedIds);
    EXPECT_EQ (texts[0], "Favorites");
    EXPECT_EQ (texts[1], "User presets");
    EXPECT_EQ (texts[3], "All categories");
    EXPECT_EQ (texts[4], "Bass / Heavy");
    EXPECT_EQ (texts[17], "Experimental");
    EXPECT_EQ (category().getSelectedId(), 1);
    EXPECT_EQ (component<juce::ComboBox> ("presetTag").getNumItems(), 48);
    EXPECT_EQ (component<juce::ComboBox> ("presetTag").getSelectedId(), 1);

    // A category keeps exactly its own entries.
    category().setSelectedId (15, juce::sendNotificationSync);
    ASSERT_GT (rows(), 0);
    for (const auto position : Access::visibleEntries (*editor))
        EXPECT_EQ (Access::libraryEntries (*editor)[static_cast<size_t> (position)].category, "Experimental");
}

TEST_F (KestEditorLibraryTest, AStarClickStoresTheFavouriteAndTheFavouritesCategoryLiftsTheCategoryFilter)
{
    openEditor();
    // A star's id is "favorite-" plus the entry's favourite key; for a factory entry that key is
    // its name, as the stored file below shows.
    auto& star = component<FavoriteStar> ("favorite-Init sine");
    EXPECT_FALSE (star.getToggleState());
    EXPECT_EQ (star.getTooltip(), "Add to Favorites: Init sine");
    EXPECT_EQ (star.getTitle(), "Add to Favorites: Init sine");
    EXPECT_TRUE (star.getWantsKeyboardFocus());

    // Tab reaches the list and the stars of its rows.
    auto& canvas = Access::canvas (*editor);
    // The focus traverser lists every component Tab can reach from the canvas; the list and a
    // row's star must both be among them.
    const auto tabOrder = canvas.createKeyboardFocusTraverser()->getAllComponents (&canvas);
    EXPECT_NE (std::find (tabOrder.begin(), tabOrder.end(), &list()), tabOrder.end());
    EXPECT_NE (std::find (tabOrder.begin(), tabOrder.end(), &star), tabOrder.end());

    // Space on the focused star stars it.
    EXPECT_TRUE (star.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    deliverMessages();

    // The favourites file holds just the key text of each starred entry.
    EXPECT_EQ (favouritesFile.loadFileAsString(), "Init sine");
    auto& starred = component<juce::Button> ("favorite-Init sine");
    EXPECT_TRUE (starred.getToggleState());
    EXPECT_EQ (starred.getTooltip(), "Remove from Favorites: Init sine");

    // Init sine is no lead: within "Leads" the toggle shows nothing, the Favorites category
    // shows it from any category.
    category().setSelectedId (8, juce::sendNotificationSync);
    ASSERT_EQ (category().getText(), "Leads");
    click ("favoritesOnly");
    EXPECT_EQ (rows(), 0);
    click ("favoritesOnly");
    // The Favorites category (10000) ignores the category filter and needs no toggle, so the one
    // starred entry, library position 0, shows.
    category().setSelectedId (10000, juce::sendNotificationSync);
    ASSERT_EQ (rows(), 1);
    EXPECT_EQ (Access::visibleEntries (*editor)[0], 0);

    // Unstarring empties the file and drops the row at once, because the Favorites category lists
    // only starred entries.
    click ("favorite-Init sine");
    EXPECT_EQ (favouritesFile.loadFileAsString(), "");
    EXPECT_EQ (rows(), 0);
}

TEST_F (KestEditorLibraryTest, LoadingAFactoryEntryTitlesItAndSelectsItsRow)
{
    openEditor();
    // A filter round trip that ends on the full, unfiltered list.
    search ("zzzz");
    search ("");
    // Making row 3 current first means selecting row 0 is a real change, so the counter must rise
    // by exactly one.
    selectRow (3);
    ASSERT_EQ (Access::currentEntry (*editor), 3);

    const auto before = loads();
    selectRow (0);

    EXPECT_EQ (loads(), before + 1);
    EXPECT_EQ (status().getText(), "Loaded Init sine");
    EXPECT_EQ (status().getTooltip(), "");
    EXPECT_EQ (title(), "Init sine");
    // A factory sound's category line ends with "FACTORY", and a preset with no description leaves
    // the status tooltip empty.
    EXPECT_TRUE (categoryLine().endsWith ("  /  FACTORY"));
    EXPECT_EQ (list().getSelectedRow(), 0);
    EXPECT_FALSE (Access::edited (*editor));

    // A catalogue preset shows its description, which the title also carries.
    const auto& presets = getFactoryPresets();
    const auto described = std::find_if (presets.begin(), presets.end(), [] (const FactoryPreset& p) { return juce::String (p.description).isNotEmpty(); });
    ASSERT_NE (described, presets.end());
    // The test's arithmetic places catalogue preset i at library position i + 6, for example
    // catalogue index 2 at row 8 while the list is unfiltered.
    const auto index = static_cast<int> (described - presets.begin()) + 6;
    selectRow (index);
    EXPECT_EQ (title(), juce::String (described->name));
    EXPECT_EQ (status().getText(), juce::String (described->description));
    EXPECT_EQ (component<juce::Label> ("patchTitle").getTooltip(), juce::String (described->description));
    // The state's factoryIndex stores the library position, not the catalogue index.
    EXPECT_EQ (processor.parameterState.state[id::factoryIndex].toString(), juce::String (index));
}

TEST_F (KestEditorLibraryTest, TheTitleFollowsTheIdentityOfTheState)
{
    openEditor();
    EXPECT_EQ (title(), "Init sine");

    struct Case
    {
        const char* what;
        juce::var index, revision;
        const char* title;
        const char* line;
        bool rowSelected;
    };

    // Index 70 names different sounds with and without a revision: without one it is read as a
    // legacy index, titled "Alien Conveyor" with no row selected, and with revision 1 it is
    // position 70 with its row selected. 448 is one past the last position and -3 is negative, so
    // both fall back to "User patch". With neither property the sound is entry 0, Init sine.
    const Case cases[] = {
        { "an old index", 70, {}, "Alien Conveyor", "LEGACY PATCH  /  FACTORY", false },
        { "past the library", 448, 1, "User patch", "USER PATCH  /  LOCAL", false },
        { "the old index of this edition", 70, 1, "VOWEL - Talking Throat", "BASS / GROWL & VOWEL  /  FACTORY", true },
        { "negative", -3, {}, "User patch", "USER PATCH  /  LOCAL", false },
        { "no identity", {}, {}, "Init sine", "BASS / SUB & 808  /  FACTORY", true },
    };

    auto& tree = processor.parameterState.state;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both properties are cleared so that each case starts from only what it sets itself.
        tree.removeProperty (id::factoryIndex, nullptr);
        tree.removeProperty (id::factoryRevision, nullptr);
        if (! c.index.isVoid())
            tree.setProperty (id::factoryIndex, c.index, nullptr);
        if (! c.revision.isVoid())
            tree.setProperty (id::factoryRevision, c.revision, nullptr);

        // The editor reads the new identity only on its refresh, so the checks must wait for a
        // tick.
        tick();

        EXPECT_EQ (title(), c.title);
        EXPECT_EQ (categoryLine(), c.line);
        EXPECT_EQ (list().getSelectedRow() >= 0, c.rowSelected);
    }
}

TEST_F (KestEditorLibraryTest, AnEditMarksTheSoundUntilAnotherRoadLoadsOne)
{
    openEditor();
    const auto level = value ("aLevel");
    // Picks a value clearly away from the current one, whichever half of the range the current one
    // sits in.
    setValue ("aLevel", level > 0.5f ? 0.2f : 0.8f);
    tick();

    EXPECT_TRUE (title().endsWith ("  *"));
    EXPECT_TRUE (categoryLine().endsWith ("  /  EDITED"));

    // Restoring the old value does not clear the mark; it stays until some load replaces the
    // sound.
    setValue ("aLevel", level);
    tick();
    EXPECT_TRUE (title().endsWith ("  *"));

    // A load from the processor's side, say a host restoring a project.
    const auto statusBefore = status().getText();
    // Library position 10 is catalogue preset 4. A load from the processor's side leaves the
    // status text alone, restarts the comparison (its counter matches loads) and moves the
    // selection to the loaded row.
    processor.loadFactoryPreset (10);
    tick();

    EXPECT_EQ (title(), juce::String (getFactoryPresets()[4].name));
    EXPECT_FALSE (Access::edited (*editor));
    EXPECT_EQ (processor.comparePresetLoadCounter, loads());
    EXPECT_EQ (status().getText(), statusBefore);
    EXPECT_EQ (list().getSelectedRow(), visibleRowOf (10));

    // Five more refreshes show that the load itself is not later taken for an edit.
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_FALSE (Access::edited (*editor));
    EXPECT_FALSE (title().endsWith ("*"));

    // A wave view's report is an edit too.
    component<WaveView> ("waveA").onMessage ("Frame drawn.");
    EXPECT_EQ (status().getText(), "Frame drawn.");
    EXPECT_TRUE (title().endsWith ("  *"));
}

TEST_F (KestEditorLibraryTest, StepsWrapAroundTheVisibleRowsAndRandomAvoidsTheCurrentSound)
{
    openEditor();
    // Id 15 is "Experimental"; at least three rows are needed so the steps below can tell wrapping
    // from plain stepping.
    category().setSelectedId (15, juce::sendNotificationSync);
    const auto visible = Access::visibleEntries (*editor);
    ASSERT_GT (visible.size(), 2u);

    selectRow (static_cast<int> (visible.size()) - 1);
    ASSERT_EQ (Access::currentEntry (*editor), visible.back());

    // ">" on the last visible row wraps to the first, and "<" on the first wraps back to the last.
    Access::nextPreset (*editor).onClick();
    EXPECT_EQ (Access::currentEntry (*editor), visible.front());
    Access::previousPreset (*editor).onClick();
    EXPECT_EQ (Access::currentEntry (*editor), visible.back());

    // Up and Down in the list load as they move.
    EXPECT_TRUE (list().keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (Access::currentEntry (*editor), visible[visible.size() - 2]);
    EXPECT_EQ (list().getSelectedRow(), static_cast<int> (visible.size()) - 2);

    // With the current sound filtered out ">" starts at the first row and "<" at the last.
    category().setSelectedId (8, juce::sendNotificationSync);
    const auto leads = Access::visibleEntries (*editor);
    ASSERT_EQ (list().getSelectedRow(), -1);
    Access::nextPreset (*editor).onClick();
    EXPECT_EQ (Access::currentEntry (*editor), leads.front());
    category().setSelectedId (15, juce::sendNotificationSync);
    Access::previousPreset (*editor).onClick();
    EXPECT_EQ (Access::currentEntry (*editor), visible.back());

    // Over 20 presses, Random never repeats the current entry and never leaves the visible rows.
    for (int i = 0; i < 20; ++i)
    {
        const auto before = Access::currentEntry (*editor);
        component<juce::Button> ("randomPreset").onClick();
        EXPECT_NE (Access::currentEntry (*editor), before);
        EXPECT_NE (std::find (visible.begin(), visible.end(), Access::currentEntry (*editor)), visible.end());
    }

    // Return loads the first visible row; Random with that one row reloads it.
    category().setSelectedId (1, juce::sendNotificationSync);
    // The search narrows the list to position 5. With a single row Random cannot avoid the current
    // sound, so it reloads it: the counter rises by one while the entry stays.
    search ("Moving sculpture");
    ASSERT_EQ (rows(), 1);
    search().onReturnKey();
    EXPECT_EQ (Access::currentEntry (*editor), 5);
    const auto before = loads();
    component<juce::Button> ("randomPreset").onClick();
    EXPECT_EQ (loads(), before + 1);
    EXPECT_EQ (Access::currentEntry (*editor), 5);
}

TEST_F (KestEditorLibraryTest, AUserPresetLoadsFromItsFileOrIsRefusedWithTheSoundKept)
{
    // The notes carry a CRLF break; the status shows each of the two break characters as a space,
    // while both tooltips keep the text unchanged.
    const auto glass = saveUserPreset ("Glass", "Pads", "Line one\r\nLine two");
    const auto other = saveUserPreset ("Other", "Keys", "");
    openEditor();

    category().setSelectedId (10001, juce::sendNotificationSync);
    ASSERT_EQ (rows(), 2);
    // Converts the preset id to its library position, then to its row under the User presets
    // filter.
    selectRow (visibleRowOf (positionOfUserPreset (glass.id)));

    EXPECT_EQ (title(), "Glass");
    EXPECT_EQ (categoryLine(), "USER / PADS  /  LOCAL");
    EXPECT_EQ (status().getText(), "Line one  Line two");
    EXPECT_EQ (status().getTooltip(), "Line one\r\nLine two");
    EXPECT_EQ (component<juce::Label> ("patchTitle").getTooltip(), "Line one\r\nLine two");
    EXPECT_EQ (Access::currentEntry (*editor), positionOfUserPreset (glass.id));
    EXPECT_EQ (processor.parameterState.state[id::userPresetId].toString(), glass.id);

    // Each damage happens after the list was read, as when another instance changes the folder.
    juce::MemoryBlock otherBytes;
    ASSERT_TRUE (readFileLimited (other.file, otherBytes));
    juce::MemoryBlock refused;
    {
        // Builds a file that reads well but is refused: it is Other's sound with a uiScale of 50
        // and Glass's id, serialised again.
        auto xml = parseSoundBytes (otherBytes);
        xml->setAttribute ("uiScale", "50");
        xml->setAttribute (id::userPresetId, glass.id);
        refused = soundBytesFromTree (juce::ValueTree::fromXml (*xml));
    }

    struct Case
    {
        const char* what;
        std::function<void()> damage;
        const char* status;
    };

    // The first three cases fail while reading the file and the fourth is read but rejected by the
    // processor, which is why their status texts differ.
    const Case cases[] = {
        { "another preset's sound", [&] { glass.file.replaceWithData (otherBytes.getData(), otherBytes.getSize()); },
          "Could not read user preset. Current sound retained." },
        { "one byte over the limit", [&] { juce::MemoryBlock big (static_cast<size_t> (kMaxSoundFileBytes) + 1, true);
                                           glass.file.replaceWithData (big.getData(), big.getSize()); },
          "Could not read user preset. Current sound retained." },
        { "missing", [&] { glass.file.deleteFile(); }, "Could not read user preset. Current sound retained." },
        { "refused by the processor", [&] { glass.file.replaceWithData (refused.getData(), refused.getSize()); },
          "Invalid user preset. Current sound retained." },
    };

    // Other is loaded first, so each case can check that it is still the sound afterwards.
    selectRow (visibleRowOf (positionOfUserPreset (other.id)));
    ASSERT_EQ (title(), "Other");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.damage();
        // The shape revision and the preset id are recorded to show that a refused load leaves the
        // processor's sound untouched.
        const auto revision = processor.shapeRevision.load();
        const auto state = processor.parameterState.state.createCopy();

        selectRow (visibleRowOf (positionOfUserPreset (glass.id)));

        EXPECT_EQ (status().getText(), c.status);
        EXPECT_EQ (processor.shapeRevision.load(), revision);
        EXPECT_EQ (title(), "Other");
        EXPECT_EQ (processor.parameterState.state[id::userPresetId].toString(), other.id);
        // The selection returns to Other's row rather than staying on the refused one.
        EXPECT_EQ (list().getSelectedRow(), visibleRowOf (positionOfUserPreset (other.id)));
    }
}

TEST_F (KestEditorLibraryTest, UserPresetsJoinTheListWithTheirCategoriesAndFollowTheFolder)
{
    // "pads" in lower case on purpose, so two categories differ only in case.
    saveUserPreset ("Glass", "pads", "");
    saveUserPreset ("Bell", "Pads", "");
    const auto mine = saveUserPreset ("Mine", "Pads", "");
    auto& tree = processor.parameterState.state;
    // Marks the processor's sound as Mine before the editor opens, so the editor must pick its
    // category and row from the identity.
    setPresetIdentity (tree, mine);
    openEditor();

    // A user sound opens the editor on "User presets", its row selected.
    EXPECT_EQ (category().getSelectedId(), 10001);
    EXPECT_EQ (rows(), 3);
    EXPECT_EQ (title(), "Mine");
    EXPECT_EQ (list().getSelectedRow(), visibleRowOf (positionOfUserPreset (mine.id)));

    // Categories differing in case are two items, sorted ignoring case.
    category().setSelectedId (20001, juce::sendNotificationSync);
    EXPECT_EQ (category().getItemText (category().indexOfItemId (20000)), "User / Pads");
    EXPECT_EQ (category().getText(), "User / pads");
    EXPECT_EQ (rows(), 1);

    // Another instance saves a preset and stars one: both show within 24 ticks, not before.
    const auto later = saveUserPreset ("Later", "Drones", "");
    FavoritesStore (favouritesFile).setFavorite ("user:" + later.id, true);
    // 451 is the 448 factory entries plus three user presets. The folder change shows only on the
    // 24th tick, giving 452.
    for (int i = 0; i < 23; ++i)
        tick();
    EXPECT_EQ (Access::libraryEntries (*editor).size(), 451u);
    tick();
    ASSERT_EQ (Access::libraryEntries (*editor).size(), 452u);

    // "User / Drones" sorts first, so the remembered "User / pads" moves to 20002.
    EXPECT_EQ (category().getSelectedId(), 20002);
    EXPECT_EQ (category().getText(), "User / pads");
    category().setSelectedId (10000, juce::sendNotificationSync);
    ASSERT_EQ (rows(), 1);
    // A user preset's favourite key is "user:" plus its id, so the star written by the other store
    // shows here.
    EXPECT_EQ (Access::visibleEntries (*editor)[0], positionOfUserPreset (later.id));
    EXPECT_TRUE (component<juce::Button> ("favorite-user:" + later.id).getToggleState());

    // A user category that disappears falls back to "User presets".
    category().setSelectedId (20000, juce::sendNotificationSync);
    ASSERT_EQ (category().getText(), "User / Drones");
    later.file.deleteFile();
    // After the next rescan the file is gone and so is its category, so the choice falls back to
    // 10001.
    for (int i = 0; i < 24; ++i)
        tick();
    EXPECT_EQ (category().getSelectedId(), 10001);
}

TEST_F (KestEditorLibraryTest, SavingAndOpeningRetitleTheSound)
{
    openEditor();
    // The search stays active, so after the save the User presets list shows just the new
    // variation.
    search ("sine");
    component<juce::TextButton> ("savePatch").triggerClick();
    deliverMessages();
    auto* panel = Access::userSavePanel (*editor);
    ASSERT_NE (panel, nullptr);
    // Saving as a variation names the sound after the current title plus " variation" and files it
    // under Unsorted.
    panel->saveVariation.triggerClick();
    deliverMessages();

    EXPECT_EQ (title(), "Init sine variation");
    EXPECT_EQ (categoryLine(), "USER / UNSORTED  /  LOCAL");
    EXPECT_EQ (category().getSelectedId(), 10001);
    EXPECT_EQ (rows(), 1);
    EXPECT_EQ (list().getSelectedRow(), 0);
    EXPECT_FALSE (Access::edited (*editor));

    // A patch file without a user name is named after the file.
    const auto patch = home.folder().getChildFile ("Night Drive.kest");
    // Position 12 is catalogue preset 6; its bytes are written to a .kest file, and the sound is
    // then edited so that opening the file must clear the mark.
    processor.loadFactoryPreset (12);
    tick();
    juce::MemoryBlock bytes;
    processor.getPatchState (bytes);
    patch.replaceWithData (bytes.getData(), bytes.getSize());
    setValue ("aLevel", value ("aLevel") > 0.5f ? 0.2f : 0.8f);
    tick();
    ASSERT_TRUE (title().endsWith ("*"));

    // Opening the file titles the sound after the file, files it as Imported and selects no row,
    // since the file is not a library entry.
    Access::patchFileChosen (*editor, patch, false, {});

    EXPECT_EQ (status().getText(), "Patch loaded.");
    EXPECT_EQ (title(), "Night Drive");
    EXPECT_EQ (categoryLine(), "USER / IMPORTED  /  LOCAL");
    EXPECT_EQ (list().getSelectedRow(), -1);
    tick();
    EXPECT_FALSE (Access::edited (*editor));
    // An opened patch counts as a load, so the comparison restarts as well.
    EXPECT_EQ (processor.comparePresetLoadCounter, loads());

    // Saving the edited sound as a patch file makes it the clean sound again.
    setValue ("aLevel", value ("aLevel") > 0.5f ? 0.2f : 0.8f);
    tick();
    ASSERT_TRUE (title().endsWith ("  *"));
    // Saving to a new file clears only the edited mark; the title stays "Night Drive" rather than
    // following the file's name.
    Access::patchFileChosen (*editor, home.folder().getChildFile ("Night Drive 2.kest"), true, {});
    deliverMessages();
    EXPECT_EQ (status().getText(), "Patch saved with wavetables, LFOs and sequence.");
    EXPECT_EQ (title(), "Night Drive");
    tick();
    EXPECT_FALSE (Access::edited (*editor));
}

TEST_F (KestEditorLibraryTest, ABSlotsKeepTheirEditsAndOutliveTheEditor)
{
    openEditor();
    selectRow (20);
    const auto loaded = value ("aLevel");
    const auto loadsAfterLoad = loads();

    // The first switch to B copies the current sound instead of loading one, so the counter does
    // not move.
    click ("compareB");
    EXPECT_EQ (loads(), loadsAfterLoad);
    EXPECT_EQ (processor.compareActiveSlot, 1);

    click ("compareA");
    EXPECT_EQ (processor.compareActiveSlot, 0);
    // The status names the slot left behind, whose edits are kept.
    EXPECT_EQ (status().getText(), "Comparing A. Your B edits are retained.");
    EXPECT_TRUE (component<juce::Button> ("compareA").getToggleState());
    EXPECT_FALSE (component<juce::Button> ("compareB").getToggleState());
    EXPECT_FALSE (title().endsWith ("*"));

    click ("compareB");
    EXPECT_EQ (status().getText(), "Comparing B. Your A edits are retained.");
    EXPECT_FALSE (title().endsWith ("*"));
    setValue ("aLevel", 0.3f);
    tick();
    const auto edit = value ("aLevel");

    click ("compareA");
    // A still holds the loaded value and is unmarked; B gets back both its edit and its mark.
    EXPECT_EQ (value ("aLevel"), loaded);
    EXPECT_FALSE (title().endsWith ("*"));
    click ("compareB");
    EXPECT_EQ (value ("aLevel"), edit);
    EXPECT_TRUE (title().endsWith ("  *"));

    // Edit A, then copy it over B: B becomes A, edits and mark included.
    click ("compareA");
    setValue ("aLevel", 0.7f);
    tick();
    const auto editOfA = value ("aLevel");
    // Copying makes B an exact copy of A, including A's edited flag, and makes B the active slot.
    click ("copyAtoB");
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_EQ (value ("aLevel"), editOfA);
    EXPECT_TRUE (processor.compareSlots[1] == processor.compareSlots[0]);
    EXPECT_TRUE (processor.compareEdited[1]);
    EXPECT_EQ (status().getText(), "Comparing B. Your A edits are retained.");
    EXPECT_TRUE (title().endsWith ("  *"));

    // Closed while comparing an edited B and opened again: B goes on.
    setValue ("aLevel", 0.4f);
    tick();
    const auto lastEdit = value ("aLevel");
    const auto slotA = processor.compareSlots[0];
    // The active slot, both slots and B's mark live in the processor, so they survive closing and
    // reopening the editor, and the following tick does not restart the comparison.
    closeEditor();
    openEditor();
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_TRUE (title().endsWith ("  *"));
    EXPECT_TRUE (component<juce::Button> ("compareB").getToggleState());
    tick();
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_TRUE (processor.compareSlots[0] == slotA);
    click ("compareA");
    EXPECT_EQ (value ("aLevel"), editOfA);
    click ("compareB");
    EXPECT_EQ (value ("aLevel"), lastEdit);

    // A damaged slot is refused, and nothing else moves.
    processor.compareSlots[0] = juce::MemoryBlock ("damaged", 7);
    const auto loadsBefore = loads();
    click ("compareA");
    EXPECT_EQ (status().getText(), "Could not restore comparison.");
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_EQ (value ("aLevel"), lastEdit);
    EXPECT_EQ (loads(), loadsBefore);
    click ("copyAtoB");
    EXPECT_EQ (value ("aLevel"), lastEdit);
    EXPECT_FALSE (processor.compareSlots[1] == processor.compareSlots[0]);
}

TEST_F (KestEditorLibraryTest, AnABSwitchGreysOrFreesTheEffectRatesAtOnce)
{
    openEditor();
    auto& rate = component<ParameterControl> ("modFxRate");
    auto& delay = component<ParameterControl> ("delayTime");
    click ("compareB");
    // With both clocks at 2 the two rate controls are greyed out.
    setValue ("modFxClock", 2.0f);
    setValue ("delayClock", 2.0f);
    tick();
    ASSERT_FALSE (rate.isEnabled());
    ASSERT_FALSE (delay.isEnabled());

    // Pressed at once, with no refresh tick in between.
    component<juce::Button> ("compareA").onClick();
    EXPECT_TRUE (rate.isEnabled());
    EXPECT_TRUE (delay.isEnabled());
    component<juce::Button> ("compareB").onClick();
    EXPECT_FALSE (rate.isEnabled());
    EXPECT_FALSE (delay.isEnabled());
}

TEST_F (KestEditorLibraryTest, LoadingAnotherSoundStartsTheComparisonAgain)
{
    openEditor();
    selectRow (20);
    click ("compareA");
    setValue ("aLevel", 0.3f);
    tick();

    // Loading another entry restarts the comparison on B, with A unedited and both slots holding
    // the same bytes.
    selectRow (21);
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_FALSE (processor.compareEdited[0]);
    EXPECT_TRUE (processor.compareSlots[0] == processor.compareSlots[1]);

    // Loaded while no editor was open: the next one starts a new comparison.
    click ("compareA");
    closeEditor();
    // Position 30 is catalogue preset 24. A load made while no editor is open is seen on the next
    // opening, which starts the comparison again on B.
    processor.loadFactoryPreset (30);
    openEditor();
    EXPECT_EQ (processor.compareActiveSlot, 1);
    EXPECT_EQ (processor.comparePresetLoadCounter, loads());
    EXPECT_EQ (title(), juce::String (getFactoryPresets()[24].name));
}
