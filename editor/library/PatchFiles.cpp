/*
 * Opens and saves patch files for the editor. Opening reads a file of limited size, restores it
 * into the processor and judges success by whether shapeRevision moved. Saving takes the patch
 * bytes with the chosen identity first, then writes them to the ".kest" target. It asks through
 * the supplied question only when the extension turned the target into another existing file. Each
 * result comes back as a success flag and a status text.
 */
#include "editor/library/PatchFiles.h"

#include "editor/library/FileRoutines.h"
#include "editor/library/SoundBytes.h"
#include "library/SoundIdentity.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr const char* kPatchExtension = ".kest";
constexpr const char* kImportedCategory = "Imported";

const juce::String kUnreadable = "Could not read patch file (missing, unreadable, or over 2 MiB).";
const juce::String kRejected = "Invalid or incompatible patch.";
const juce::String kLoaded = "Patch loaded.";
const juce::String kSaved = "Patch saved with wavetables, LFOs and sequence.";
const juce::String kNotSaved = "Could not save patch.";

// Both save paths end here, whether the write happens at once or after the replace answer.
PatchFileResult writePatch (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (writeFileBytes (target, bytes))
        return { true, kSaved };

    return { false, kNotSaved };
}
} // namespace

// [message thread]
PatchFileResult openPatchFile (KestProcessor& processor, const juce::File& chosen)
{
    juce::MemoryBlock bytes;

    if (! readFileLimited (chosen, bytes))
        return { false, kUnreadable };

    // A restore answers nothing: an accepted one always publishes, a refused one changes nothing.
    const auto revisionBefore = processor.shapeRevision.load();
    processor.setPatchState (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (processor.shapeRevision.load() == revisionBefore)
        return { false, kRejected };

    auto& tree = processor.parameterState.state;

    // Only a sound that arrives without a user name is named after the file, cut to kMaxNameLength
    // characters.
    if (tree[kest::identity::userPresetName].toString().isEmpty())
    {
        UserPresetRecord imported;
        imported.name = chosen.getFileNameWithoutExtension().substring (0, UserPresetRecord::kMaxNameLength);
        imported.category = kImportedCategory;
        setPresetIdentity (tree, imported);
    }

    return { true, kLoaded };
}

// [message thread]
UserPresetRecord patchExportIdentity (const juce::String& name, const juce::String& category, const juce::String& notes)
{
    UserPresetRecord identity;
    identity.name = name.trim();
    identity.category = category.trim();
    identity.notes = notes.trim();

    if (identity.category.isEmpty())
        identity.category = UserPresetRecord::kDefaultCategory;

    return identity;
}

// [message thread]
juce::MemoryBlock exportedPatchBytes (KestProcessor& processor, const UserPresetRecord& identity)
{
    juce::MemoryBlock bytes;
    processor.getPatchState (bytes);

    // With an empty name the state goes out untouched, with whatever identity the processor's tree
    // already holds.
    if (identity.name.isEmpty())
        return bytes;

    // Any failure to parse, rebuild or re-encode falls back to the plain state bytes, so the
    // export still writes the sound, only without the new identity.
    const auto xml = parseSoundBytes (bytes);

    if (xml == nullptr)
        return bytes;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return bytes;

    // The identifier is cleared, so the written file carries a name, category and notes but no
    // preset identifier.
    auto withoutId = identity;
    withoutId.id = {};
    setPresetIdentity (tree, withoutId);

    const auto identified = soundBytesFromTree (tree);
    return identified.isEmpty() ? bytes : identified;
}

juce::File patchFileTarget (const juce::File& chosen)
{
    return chosen.withFileExtension (kPatchExtension);
}

// [message thread]
void askInAlertWindow (const juce::File& existing, std::function<void (bool replace)> answer)
{
    const auto options = juce::MessageBoxOptions::makeOptionsOkCancel (
        juce::MessageBoxIconType::QuestionIcon,
        "Replace patch file?",
        "\"" + existing.getFileName() + "\" already exists. Do you want to replace it?",
        "Replace",
        "Cancel");

    // The OK button reports 1, so only Replace answers true; Cancel or closing the box answers
    // false.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int button) { answer (button == 1); });
}

// [message thread]
void savePatchFile (KestProcessor& processor, const juce::File& chosen, const UserPresetRecord& identity,
                    const ReplaceQuestion& ask, std::function<void (const PatchFileResult&)> done)
{
    // Taken now, so the file holds the sound as it was when the user chose to save it.
    const auto bytes = exportedPatchBytes (processor, identity);
    const auto target = patchFileTarget (chosen);

    // The dialog's overwrite question was about the chosen name only.
    if (target == chosen || ! target.exists())
    {
        // For example, choosing "lead.txt" targets "lead.kest", which is asked about if it exists
        // because the dialog confirmed only "lead.txt". Choosing "lead.kest" writes at once.
        done (writePatch (target, bytes));
        return;
    }

    // The callback keeps its own copies of target and bytes, because the answer may arrive after
    // this call has returned.
    ask (target, [target, bytes, done = std::move (done)] (bool replace)
    {
        // A refusal hands done a default result: not succeeded, with an empty status.
        done (replace ? writePatch (target, bytes) : PatchFileResult {});
    });
}
