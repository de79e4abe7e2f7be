/*
 * Handles saving and opening of user sounds. The save button opens a panel over the whole canvas,
 * which either stores the sound in the user preset library or passes its name, category and notes
 * to a save file chooser. The open button starts a file chooser whose result restores a patch
 * file. Every asynchronous callback holds a SafePointer, so nothing runs once the editor is gone.
 * After a success the sound becomes the clean, unedited point, and the title and lists are
 * refreshed.
 */
#include "editor/KestEditor.h"

#include "editor/EditorLayout.h"
#include "editor/library/SoundBytes.h"
#include "library/SoundIdentity.h"

namespace
{
// Added to the current name to build the panel's suggested name.
constexpr const char* kVariationSuffix = " variation";
} // namespace

void KestEditor::setUpUserSounds()
{
    savePatch.onClick = [this] { showUserSavePanel(); };
    openPatch.onClick = [this] { choosePatchFile (false); };
}

void KestEditor::choosePatchFile (bool save)
{
    // When opening, or when saving with no panel, this stays a default-constructed record.
    UserPresetRecord identity;

    if (save && userSavePanel != nullptr)
        identity = patchExportIdentity (userSavePanel->nameField.getText(), userSavePanel->categoryField.getText(),
                                        userSavePanel->notesField.getText());

    // Replaces, and so closes, a dialog still open from an earlier request.
    fileChooser = std::make_unique<juce::FileChooser> (save ? "Save Korvane patch" : "Open Korvane patch",
                                                       juce::File(), "*.kest", true, false, nullptr);

    using Browser = juce::FileBrowserComponent;
    // Only saving asks before overwriting an existing file.
    const int chooserFlags = save ? Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting
                           : Browser::openMode | Browser::canSelectFiles;

    // The identity is captured by value, so the panel can be hidden or replaced before the dialog
    // returns.
    fileChooser->launchAsync (chooserFlags, [safe = SafePointer<KestEditor> (this), save, identity] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            safe->handlePatchFileChosen (chooser.getResult(), save, identity);
    });
}

void KestEditor::handlePatchFileChosen (const juce::File& chosen, bool save, const UserPresetRecord& identity)
{
    // A dialog cancelled without a choice yields an empty File, and nothing happens.
    if (chosen == juce::File())
        return;

    if (! save)
    {
        const auto result = openPatchFile (processor, chosen);
        showStatus (result.status);

        // The comparison is set up again by the next tick, since the restore counts as a load.
        if (result.succeeded)
        {
            // This names the restored sound from its identity and makes it the clean point.
            takeSoundAsClean();
            rebuildPresetList();
        }

        return;
    }

    // Saving may complete later, after a replace prompt, so its result comes back through the
    // callback.
    savePatchFile (processor, chosen, identity, askBeforeReplacing,
                   [safe = SafePointer<KestEditor> (this)] (const PatchFileResult& result)
                   {
                       // A declined replacement says nothing.
                       if (safe == nullptr || result.status.isEmpty())
                           return;

                       safe->showStatus (result.status);

                       if (result.succeeded)
                       {
                           // Saving a file changes neither the name nor the list; only the edit
                           // mark is cleared.
                           safe->edited = false;
                           safe->markCleanState();
                           safe->updatePatchTitle();
                       }
                   });
}

void KestEditor::showUserSavePanel()
{
    // Pages that would compete with it for the whole canvas; the filter and effects page stays.
    hideAll ({ reesePanel.get(), settingsOverlay.get() });
    // Morph and drawing overlays are closed rather than hidden before the panel is made.
    deleteMorphPanel();
    if (drawingOverlay != nullptr)
        closeOverlays();

    // Any panel from an earlier request is destroyed here.
    userSavePanel = std::make_unique<UserSavePanel>();

    const auto& tree = processor.parameterState.state;
    const auto category = tree[kest::identity::userPresetCategory].toString();
    // For example, "Bass" becomes "Bass variation" and is then cut to the maximum name length. An
    // unnamed sound suggests no name.
    const auto name = currentName.isEmpty() ? juce::String() : currentName + kVariationSuffix;
    userSavePanel->fill (name.substring (0, UserPresetRecord::kMaxNameLength),
                         category.isNotEmpty() ? category : juce::String (UserPresetRecord::kDefaultCategory),
                         tree[kest::identity::userPresetNotes].toString());

    const SafePointer<KestEditor> safe (this);
    // Closing only hides the panel; it is kept until the next request replaces it.
    userSavePanel->onClose = [safe]
    {
        if (safe != nullptr && safe->userSavePanel != nullptr)
            safe->userSavePanel->setVisible (false);
    };
    userSavePanel->saveVariation.onClick = [safe]
    {
        if (safe != nullptr)
            safe->storeUserVariation();
    };
    // The panel is hidden, not destroyed, because choosePatchFile reads its fields.
    userSavePanel->exportPatch.onClick = [safe]
    {
        if (safe != nullptr && safe->userSavePanel != nullptr)
        {
            safe->userSavePanel->setVisible (false);
            safe->choosePatchFile (true);
        }
    };

    canvas.addAndMakeVisible (*userSavePanel);
    userSavePanel->setBounds (0, 0, layout::kCanvasWidth, layout::kCanvasHeight);
    userSavePanel->toFront (true);

    // Focus is requested only when the panel is on screen, since a hidden field cannot take it.
    if (userSavePanel->isShowing())
        userSavePanel->nameField.grabKeyboardFocus();
}

void KestEditor::storeUserVariation()
{
    if (userSavePanel == nullptr)
        return;

    juce::MemoryBlock bytes;
    // The sound is captured from the processor at the moment of saving, not from the panel.
    processor.getPatchState (bytes);

    UserPresetRecord saved;
    const auto error = userPresetLibrary.saveUserPreset (bytes, userSavePanel->nameField.getText(),
                                                         userSavePanel->categoryField.getText(),
                                                         userSavePanel->notesField.getText(), saved);

    // On error the panel stays open and shows the library's message; nothing else changes.
    if (error.isNotEmpty())
    {
        userSavePanel->showError (error);
        return;
    }

    // ValueTree copies share their data, so this edits the processor's own state.
    auto tree = processor.parameterState.state;
    setPresetIdentity (tree, saved);

    // The project now holds another sound identity, which the host should save.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    // Rebuilding the category list first lets a category new to the library appear before the
    // sound is identified.
    rebuildCategoryList();
    // Once its identity is set, the sound is named as the newly saved preset.
    takeSoundAsClean();

    // The new preset shows among the user's own, selected unless the sound type or the
    // favourites toggle hides it.
    presetCategory.setSelectedId (categoryid::userPresets, juce::dontSendNotification);
    // The search is cleared without notification so that its text cannot hide the new preset.
    presetSearch.setText ({}, false);
    rebuildPresetList();

    statusMessage.setText ("Saved " + saved.name + " to User presets. Original retained.", juce::dontSendNotification);
    statusMessage.setTooltip (saved.notes);
    userSavePanel->setVisible (false);
}
