#pragma once

#include "editor/library/UserPresetRecord.h"

#include <map>
#include <vector>

// The user's own sounds: one file per sound, named by its identifier, in a per-user folder that
// every instance on the machine shares. Lists the valid files, re-reads only files that
// changed, and adds new sounds under a named inter-process lock without ever replacing a file.
// [message thread]
class UserPresetLibrary
{
public:
    // The start of the lock's name: every process that writes the folder takes the same lock.
    static constexpr const char* kLockPrefix = "KorvaneUserPresets-";

    // An empty folder selects the per-user default. Scans once.
    explicit UserPresetLibrary (const juce::File& overrideFolder);

    // Re-lists the folder; true when the listed records changed.
    bool scanUserPresets();

    // Adds the sound as a new preset; an empty answer on success (and saved filled), otherwise
    // the message to show.
    juce::String saveUserPreset (const juce::MemoryBlock& stateBytes, juce::String name, juce::String category,
                                 juce::String notes, UserPresetRecord& saved);

    // Reads the sound of the preset with this identifier whole into bytes; false, with bytes
    // empty, when the identifier is malformed or its file is missing, empty, over the size
    // limit, not a stored sound or now holds another preset (replaced since the last scan).
    bool readPresetSound (const juce::String& id, juce::MemoryBlock& bytes) const;

    const juce::File& getFolder() const noexcept { return folder; }

    // Sorted by name ignoring case, ties by identifier.
    const std::vector<UserPresetRecord>& getRecords() const noexcept { return records; }

    static juce::File defaultFolder();

private:
    struct CachedRead
    {
        UserPresetRecord record;
        bool valid = false;
    };

    CachedRead readPresetFile (const juce::File& file, juce::int64 modificationTime, juce::int64 fileSize) const;
    juce::String uniqueName (const juce::String& requested) const;
    juce::File unusedPresetFile (juce::String& id) const;

    juce::File folder;
    std::vector<UserPresetRecord> records;
    // Keyed by full path; invalid files stay too, so they are not read again until they change.
    std::map<juce::String, CachedRead> cache;
};
