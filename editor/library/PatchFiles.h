#pragma once

#include "editor/library/UserPresetRecord.h"
#include "engine/processor/KestProcessor.h"

#include <functional>

// Patch files: one sound in a file the user names and places, to exchange sounds outside the
// library. The editor's file dialog only picks the file; opening and saving a given file
// happen here.

// What the status label shows after an attempt; empty when nothing happened that needs saying.
struct PatchFileResult
{
    bool succeeded = false;
    juce::String status;
};

// [message thread] Reads the file and restores it into the processor. A sound that arrives
// without a user name is named after the file, in the category "Imported".
PatchFileResult openPatchFile (KestProcessor& processor, const juce::File& chosen);

// [message thread] The identity of an export from the save panel's fields: trimmed, an empty
// category filed as "Unsorted", no identifier. An empty name exports no identity.
UserPresetRecord patchExportIdentity (const juce::String& name, const juce::String& category, const juce::String& notes);

// [message thread] The processor's patch state, carrying the identity when its name is not
// empty; the processor's own state tree is left as it is.
juce::MemoryBlock exportedPatchBytes (KestProcessor& processor, const UserPresetRecord& identity);

// The file a chosen save target is written to: its extension replaced by ".kest".
juce::File patchFileTarget (const juce::File& chosen);

// Asks whether an existing file may be replaced and answers, possibly later, through answer.
using ReplaceQuestion = std::function<void (const juce::File& existing, std::function<void (bool replace)> answer)>;

// [message thread] The default question: an asynchronous box of the framework's own.
void askInAlertWindow (const juce::File& existing, std::function<void (bool replace)> answer);

// [message thread] Saves the processor's sound, with the identity, as a patch file. The
// dialog asked before replacing the chosen file; when the extension makes the target another
// file that exists, this asks first, and a refusal writes nothing and reports nothing (an empty
// status). done receives the result, possibly after this returns.
void savePatchFile (KestProcessor& processor, const juce::File& chosen, const UserPresetRecord& identity,
                    const ReplaceQuestion& ask, std::function<void (const PatchFileResult&)> done);
