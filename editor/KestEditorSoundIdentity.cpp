#include "editor/KestEditor.h"

#include "editor/library/PatchIdentity.h"
#include "library/FactoryPresets.h"
#include "library/SoundIdentity.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kUserPresetUnreadable = "Could not read user preset. Current sound retained.";
constexpr const char* kUserPresetRefused = "Invalid user preset. Current sound retained.";

// The factory text a catalogue preset carries; built-in programs have none.
juce::String factoryDescription (int factoryIndex)
{
    if (! isCataloguePreset (factoryIndex))
        return {};

    const auto& presets = getFactoryPresets();
    const auto position = static_cast<size_t> (listPositionOfFactoryIndex (factoryIndex));
    return position < presets.size() ? juce::String (presets[position].description) : juce::String();
}
} // namespace

// At the end of construction: the user presets join the list, the sound the processor holds
// becomes current, and the comparison of an earlier editor goes on where it stopped.
void KestEditor::setUpCurrentSound()
{
    rebuildCategoryList();
    identifyPatch();

    if (isUserSound (processor.parameterState.state))
        presetCategory.setSelectedId (categoryid::userPresets, juce::dontSendNotification);

    rebuildPresetList();

    markCleanState();

    if (processor.presetLoadCounter.load() != processor.comparePresetLoadCounter)
        resetCompareSlots();

    edited = processor.compareEdited[processor.compareActiveSlot == 0 ? 0u : 1u];
    updateCompareButtons();
    updatePatchTitle();
}

void KestEditor::loadLibraryEntry (int position)
{
    if (position < 0 || position >= static_cast<int> (libraryEntries.size()))
        return;

    const auto entry = libraryEntries[static_cast<size_t> (position)];
    const auto isUserEntry = entry.userPresetId.isNotEmpty();

    if (! isUserEntry)
    {
        processor.loadFactoryPreset (entry.factoryIndex);
    }
    else
    {
        juce::MemoryBlock bytes;

        if (! userPresetLibrary.readPresetSound (entry.userPresetId, bytes))
        {
            statusMessage.setText (kUserPresetUnreadable, juce::dontSendNotification);
            rebuildPresetList();
            return;
        }

        // A restore answers nothing: an accepted one always publishes, a refused one changes nothing.
        const auto revisionBefore = processor.shapeRevision.load();
        processor.setPatchState (bytes.getData(), static_cast<int> (bytes.getSize()));

        if (processor.shapeRevision.load() == revisionBefore)
        {
            statusMessage.setText (kUserPresetRefused, juce::dontSendNotification);
            rebuildPresetList();
            return;
        }
    }

    currentEntry = position;
    currentName = entry.name;
    currentCategory = entry.category;
    edited = false;

    if (isUserEntry)
        identifyPatch();

    markCleanState();
    resetCompareSlots();
    updatePatchTitle();

    const auto description = isUserEntry ? entry.tags : factoryDescription (entry.factoryIndex);

    if (description.isNotEmpty())
        statusMessage.setText (description.replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' '), juce::dontSendNotification);
    else
        statusMessage.setText ("Loaded " + currentName, juce::dontSendNotification);

    statusMessage.setTooltip (description);
    rebuildPresetList();
}

// The list wraps both ways; with the current sound filtered out, "<" starts from the end and
// ">" from the start.
void KestEditor::stepPreset (int step)
{
    if (visibleEntries.empty())
        return;

    const auto count = static_cast<int> (visibleEntries.size());
    const auto current = std::find (visibleEntries.begin(), visibleEntries.end(), currentEntry);
    int row = step < 0 ? count - 1 : 0;

    if (current != visibleEntries.end())
        row = (static_cast<int> (current - visibleEntries.begin()) + step + count) % count;

    loadLibraryEntry (visibleEntries[static_cast<size_t> (row)]);
}

void KestEditor::loadRandomPreset()
{
    std::vector<int> others;
    std::copy_if (visibleEntries.begin(), visibleEntries.end(), std::back_inserter (others),
                  [this] (int position) { return position != currentEntry; });

    if (! others.empty())
        loadLibraryEntry (others[static_cast<size_t> (juce::Random::getSystemRandom().nextInt (static_cast<int> (others.size())))]);
    else if (visibleEntries.size() == 1)
        loadLibraryEntry (visibleEntries.front());
}

void KestEditor::identifyPatch()
{
    const auto shown = identifySound (processor.parameterState.state, libraryEntries, factoryEntryCount);
    currentName = shown.name;
    currentCategory = shown.category;
    currentEntry = shown.entry;
}

juce::String KestEditor::patchIdentity() const
{
    return patchIdentityText (processor.parameterState.state);
}

void KestEditor::markCleanState()
{
    cleanIdentity = patchIdentity();
    cleanIdentityProperties = patchIdentityProperties (processor.parameterState.state);

    for (size_t p = 0; p < cleanValues.size(); ++p)
        cleanValues[p] = processor.rawParameterValues[p]->load();

    cleanRevision = processor.shapeRevision.load();
}

void KestEditor::updatePatchTitle()
{
    const auto& tree = processor.parameterState.state;
    const auto userSound = isUserSound (tree);

    patchTitle.setText (patchTitleText (currentName, edited), juce::dontSendNotification);

    if (userSound)
        patchTitle.setTooltip (tree[kest::identity::userPresetNotes].toString().substring (0, UserPresetRecord::kMaxNotesLength));
    else if (currentEntry < factoryEntryCount)
        patchTitle.setTooltip (factoryDescription (currentEntry));
    else
        patchTitle.setTooltip ({});

    patchCategoryLabel.setText (patchCategoryLine (currentCategory, edited, userSound), juce::dontSendNotification);
}

// The sound the processor holds, named from its identity, becomes the unedited clean point.
void KestEditor::takeSoundAsClean()
{
    identifyPatch();
    edited = false;
    markCleanState();
    updatePatchTitle();
}

// The wave views' status line: what they report is an edit of the sound.
void KestEditor::reportSoundEdit (const juce::String& text)
{
    edited = true;
    statusMessage.setText (text, juce::dontSendNotification);
    updatePatchTitle();
}

// [message thread] A sound loaded by another road (a host restoring a state, a patch file, a
// load from the processor's side) becomes the current one, with a new comparison.
void KestEditor::followNewSound()
{
    if (processor.presetLoadCounter.load() == processor.comparePresetLoadCounter)
        return;

    takeSoundAsClean();
    resetCompareSlots();
    rebuildPresetList();
}

// [message thread] The identity changed without a load: the sound was saved under a name.
void KestEditor::followIdentityChange()
{
    // Most ticks find the identity's properties as they were when the sound became clean; the
    // text is built only when they moved.
    if (sameIdentityProperties (patchIdentityProperties (processor.parameterState.state), cleanIdentityProperties)
        || cleanIdentity == patchIdentity())
        return;

    takeSoundAsClean();
    rebuildPresetList();
}

// [message thread] The clean point moves with every edit, so the title is rewritten only on
// ticks that changed something; setting a value back does not clear the mark.
void KestEditor::followEdits (bool changed)
{
    if (! changed)
        return;

    edited = true;
    markCleanState();
    updatePatchTitle();
}
