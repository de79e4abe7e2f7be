/*
 * Exercises the editor's user-sound paths: the save panel that stores a variation as a new .kest
 * file in the user preset folder, its refusal of a blank name and its key handling, plus loading
 * and exporting patch files. The fixture opens the panel by clicking savePatch and pumping the
 * message loop. It then reads results from the status label, the panel's fields, the identity
 * properties in the parameter state and the files in the folder.
 */
#include "editor/library/FileRoutines.h"
#include "editor/library/SoundBytes.h"
#include "library/SoundIdentity.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
namespace id = kest::identity;

class KestEditorUserSoundsTest : public EditorFixture
{
protected:
    // The panel appears only after queued messages run, so the loop is pumped before looking; a
    // missing panel throws because a reference must be returned.
    UserSavePanel& openSavePanel()
    {
        component<juce::TextButton> ("savePatch").triggerClick();
        deliverMessages();
        auto* panel = KestEditorTestAccess::userSavePanel (*editor);
        if (panel == nullptr)
            throw std::runtime_error ("no save panel");
        return *panel;
    }

    // Runs the message loop for 50 ms so posted callbacks, such as the panel opening or hiding,
    // are handled before the checks.
    static void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    juce::String status() { return component<juce::Label> ("statusMessage").getText(); }

    // Counts only .kest files directly inside the folder.
    int presetFileCount() const { return userPresetFolder.getNumberOfChildFiles (juce::File::findFiles, "*.kest"); }
};
} // namespace

TEST_F (KestEditorUserSoundsTest, TheSavePanelOpensFilledOverTheWholeCanvasWithTheNameFocused)
{
    openEditor();
    KestEditorTestAccess::setCurrentName (*editor, "Init sine");
    auto& panel = openSavePanel();

    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getParentComponent(), &KestEditorTestAccess::canvas (*editor));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    // The name field gets the current name plus " variation"; a sound with no identity gets
    // category Unsorted and empty notes.
    EXPECT_EQ (panel.nameField.getText(), "Init sine variation");
    EXPECT_EQ (panel.categoryField.getText(), "Unsorted");
    EXPECT_EQ (panel.notesField.getText(), "");

    // A user sound brings its category and notes; a long name loses the suffix's end.
    // (The refresh tick may run meanwhile and take the name from the identity: the same name.)
    UserPresetRecord identity;
    identity.name = juce::String::repeatedString ("n", 75);
    identity.category = "Pads";
    identity.notes = "Slow.";
    setPresetIdentity (processor.parameterState.state, identity);
    KestEditorTestAccess::setCurrentName (*editor, juce::String::repeatedString ("n", 75));
    // Watches the first panel: opening again replaces it, and the SafePointer turns null once that
    // panel is deleted.
    const juce::Component::SafePointer<UserSavePanel> first (&panel);
    auto& second = openSavePanel();

    EXPECT_EQ (first.getComponent(), nullptr);
    // 75 characters plus the suffix cut to " vari" gives 80, the longest name the panel accepts.
    EXPECT_EQ (second.nameField.getText(), juce::String::repeatedString ("n", 75) + " vari");
    EXPECT_EQ (second.categoryField.getText(), "Pads");
    EXPECT_EQ (second.notesField.getText(), "Slow.");
}

TEST_F (KestEditorUserSoundsTest, SaveVariationStoresANewPresetAndMarksTheSoundAsIt)
{
    openEditor();
    KestEditorTestAccess::setCurrentName (*editor, "Init sine");
    // Filled so the test can check that a successful save empties the search box.
    component<juce::TextEditor> ("presetSearch").setText ("sine", false);

    auto& panel = openSavePanel();
    panel.saveVariation.triggerClick();
    deliverMessages();

    EXPECT_EQ (status(), "Saved Init sine variation to User presets. Original retained.");
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (component<juce::TextEditor> ("presetSearch").getText(), "");
    EXPECT_EQ (presetFileCount(), 1);

    const auto& tree = processor.parameterState.state;
    EXPECT_EQ (tree[id::userPresetName].toString(), "Init sine variation");
    EXPECT_EQ (tree[id::userPresetCategory].toString(), "Unsorted");
    // The new preset id has 32 characters and names the stored file as id + ".kest".
    EXPECT_EQ (tree[id::userPresetId].toString().length(), 32);
    EXPECT_TRUE (userPresetFolder.getChildFile (tree[id::userPresetId].toString() + ".kest").existsAsFile());

    auto& again = openSavePanel();
    // Saving under a name already stored gives "(2)" and a second file, not an overwrite.
    again.nameField.setText ("Init sine variation", false);
    again.saveVariation.triggerClick();
    deliverMessages();
    EXPECT_EQ (status(), "Saved Init sine variation (2) to User presets. Original retained.");
    EXPECT_EQ (presetFileCount(), 2);
}

TEST_F (KestEditorUserSoundsTest, ARefusedSaveShowsItsMessageInThePanelAndChangesNothing)
{
    openEditor();
    const auto statusBefore = status();
    auto& panel = openSavePanel();
    // A name of only spaces is refused: the panel stays open with the message, and neither a file
    // nor an identity is written.
    panel.nameField.setText ("   ", false);
    panel.saveVariation.triggerClick();
    deliverMessages();

    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.errorLabel.getText(), "Enter a name of 1-80 characters.");
    EXPECT_EQ (status(), statusBefore);
    EXPECT_EQ (presetFileCount(), 0);
    EXPECT_FALSE (processor.parameterState.state.hasProperty (id::userPresetName));
}

TEST_F (KestEditorUserSoundsTest, EscapeInTheNotesHidesThePanelAndReturnBreaksTheLine)
{
    openEditor();
    auto& panel = openSavePanel();
    panel.notesField.setText ("one", false);
    panel.notesField.moveCaretToEnd();
    // Return in the notes field inserts a line break instead of saving or closing.
    panel.notesField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (panel.notesField.getText(), "one\n");
    EXPECT_TRUE (panel.isVisible());

    panel.notesField.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverMessages();
    EXPECT_FALSE (panel.isVisible());
    // Escape only hides the panel; the editor keeps the same object.
    EXPECT_EQ (KestEditorTestAccess::userSavePanel (*editor), &panel);
}

TEST_F (KestEditorUserSoundsTest, PatchFilesOpenAndExportThroughTheEditor)
{
    openEditor();
    const auto patch = home.folder().getChildFile ("Night Drive.kest");

    // Export with the panel's fields: the file carries the identity, the sound keeps its own.
    KestEditorTestAccess::patchFileChosen (*editor, patch.withFileExtension (".txt"), true,
                                           patchExportIdentity ("Night Drive", "Leads", ""));
    // The .txt path was stored as the .kest file, and exporting left the sound's own identity
    // unset.
    EXPECT_EQ (status(), "Patch saved with wavetables, LFOs and sequence.");
    EXPECT_TRUE (patch.existsAsFile());
    EXPECT_FALSE (processor.parameterState.state.hasProperty (id::userPresetName));

    // Loading the exported file brings its identity into the parameter state.
    KestEditorTestAccess::patchFileChosen (*editor, patch, false, {});
    EXPECT_EQ (status(), "Patch loaded.");
    EXPECT_EQ (processor.parameterState.state[id::userPresetName].toString(), "Night Drive");

    // A cancelled dialog does nothing.
    KestEditorTestAccess::patchFileChosen (*editor, juce::File(), false, {});
    EXPECT_EQ (status(), "Patch loaded.");

    // Declining to replace a different existing file says nothing and keeps it.
    int questions = 0;
    // Replaces the overwrite question with a stub that counts calls and answers no; the status is
    // blanked first, so an empty status shows nothing was reported.
    KestEditorTestAccess::setReplaceQuestion (*editor, [&questions] (const juce::File&, std::function<void (bool)> answer)
    {
        ++questions;
        answer (false);
    });
    const auto before = patch.getSize();
    component<juce::Label> ("statusMessage").setText ("", juce::dontSendNotification);
    KestEditorTestAccess::patchFileChosen (*editor, patch.withFileExtension (".txt"), true, {});
    EXPECT_EQ (questions, 1);
    EXPECT_EQ (status(), "");
    EXPECT_EQ (patch.getSize(), before);
}
