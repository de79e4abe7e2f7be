#pragma once

#include <juce_core/juce_core.h>

// The starred library entries: one small text file per user, shared by every instance on the
// machine. A key is "user:" and a user preset's identifier, or a built-in or factory sound's
// name. Writers merge under a named inter-process lock, so stars set at the same time by two
// instances both survive.
// [message thread]
class FavoritesStore
{
public:
    // An empty file selects the per-user default. Loads once.
    explicit FavoritesStore (const juce::File& overrideFile);

    // Re-reads the file; true when the key list changed.
    bool loadFavorites();

    // Adds or removes one key in the file; false when the lock stayed busy, the file could not
    // be written or the key cannot be stored as one line. The key list and the file are then
    // as they were.
    bool setFavorite (const juce::String& key, bool add);

    // Sorted in exact code-point order, no duplicates.
    const juce::StringArray& getKeys() const noexcept { return keys; }
    bool isFavorite (const juce::String& key) const { return keys.contains (key); }

    const juce::File& getFile() const noexcept { return file; }

    static juce::File defaultFile();

private:
    juce::File file;
    juce::StringArray keys;
};
