#include "editor/library/FavoritesStore.h"

#include "editor/UserDataFolder.h"
#include "editor/library/FileRoutines.h"
#include "editor/library/StoreLock.h"

namespace
{
constexpr const char* kLockPrefix = "KorvaneFavorites-";
constexpr const char* kLineBreak = "\r\n";

// Any line ends are accepted; blank lines are dropped, keys are kept as they are.
juce::StringArray keysInText (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);

    juce::StringArray result;

    for (const auto& line : lines)
        if (line.containsNonWhitespaceChars())
            result.addIfNotAlreadyThere (line);

    result.sort (false);
    return result;
}

// A key is one line of the file: one that is blank or breaks a line would read back as
// something else.
bool isStorableKey (const juce::String& key)
{
    return key.containsNonWhitespaceChars() && ! key.containsAnyOf ("\r\n");
}
} // namespace

FavoritesStore::FavoritesStore (const juce::File& overrideFile)
    : file (overrideFile == juce::File() ? defaultFile() : overrideFile)
{
    loadFavorites();
}

juce::File FavoritesStore::defaultFile()
{
    return userDataFolder().getChildFile ("favorites.txt");
}

bool FavoritesStore::loadFavorites()
{
    // A missing file, or a folder in its place, reads as no favourites.
    const auto loaded = keysInText (file.existsAsFile() ? file.loadFileAsString() : juce::String());

    if (loaded == keys)
        return false;

    keys = loaded;
    return true;
}

bool FavoritesStore::setFavorite (const juce::String& key, bool add)
{
    if (add && ! isStorableKey (key))
        return false;

    const StoreLock lock (kLockPrefix, file);

    if (! lock.isHeld())
        return false;

    // Keys written meanwhile by other instances survive the rewrite.
    loadFavorites();

    auto updated = keys;

    if (add)
        updated.addIfNotAlreadyThere (key);
    else
        updated.removeString (key);

    updated.sort (false);

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    // Written through a hidden temporary file beside the target that then replaces it.
    if (! writeTextFile (file, updated.joinIntoString (kLineBreak)))
        return false;

    keys = updated;
    return true;
}
