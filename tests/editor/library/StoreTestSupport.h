#pragma once

#include "editor/library/SoundBytes.h"

#include <juce_core/juce_core.h>

// A fresh, empty folder for one test, deleted with everything in it at the end.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("korvane-store-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScopedTemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

private:
    juce::File folder;
};

// Every hidden file directly in the folder: what a write through a temporary file leaves
// behind when it fails to clean up.
inline juce::StringArray hiddenFilesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        if (file.getFileName().startsWithChar ('.'))
            names.add (file.getFileName());

    return names;
}

// Sound bytes of a minimal state tree, with the given identity properties set on its root.
inline juce::MemoryBlock soundBytesWith (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree tree ("Korvane");

    for (const auto& [name, value] : properties)
        tree.setProperty (name, value, nullptr);

    return soundBytesFromTree (tree);
}

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
