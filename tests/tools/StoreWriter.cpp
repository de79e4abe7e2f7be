// A second instance of the per-user stores for the two-process tests: the named lock excludes
// other processes only, so concurrency between instances is shown with real processes. The
// tests start it twice, or let it hold a lock while they try to write.
//
//     korvane_store_writer save <folder> <name> <count> <start ms>
//         at the start time (milliseconds since 1970), saves count presets with the name and
//         prints each saved identifier and name, tab-separated, one a line
//     korvane_store_writer star <file> <key> <start ms>
//         at the start time, stars the key in the favourites file; prints "ok" or "failed"
//     korvane_store_writer hold <folder> <milliseconds> <marker file> [lock prefix]
//         takes the lock of the folder (the user presets' unless a prefix is given), creates the
//         marker file, holds the lock for the given time and releases it

#include "editor/library/FavoritesStore.h"
#include "editor/library/SoundBytes.h"
#include "editor/library/StoreLock.h"
#include "editor/library/UserPresetLibrary.h"

#include <cstdio>

namespace
{
void waitUntil (juce::int64 startMillis)
{
    while (juce::Time::currentTimeMillis() < startMillis)
        juce::Thread::sleep (1);
}

int save (const juce::StringArray& args)
{
    const juce::File folder (args[0]);
    const auto name = args[1];
    const int count = args[2].getIntValue();

    const auto bytes = soundBytesFromTree (juce::ValueTree ("Korvane"));
    UserPresetLibrary library (folder);
    waitUntil (args[3].getLargeIntValue());

    for (int i = 0; i < count; ++i)
    {
        UserPresetRecord saved;
        const auto error = library.saveUserPreset (bytes, name, {}, {}, saved);

        if (error.isNotEmpty())
        {
            std::printf ("error\t%s\n", error.toRawUTF8());
            return 1;
        }

        std::printf ("%s\t%s\n", saved.id.toRawUTF8(), saved.name.toRawUTF8());
    }

    return 0;
}

int star (const juce::StringArray& args)
{
    FavoritesStore store { juce::File (args[0]) };
    waitUntil (args[2].getLargeIntValue());
    std::printf (store.setFavorite (args[1], true) ? "ok\n" : "failed\n");
    return 0;
}

int hold (const juce::StringArray& args)
{
    const auto prefix = args.size() > 3 ? args[3] : juce::String (UserPresetLibrary::kLockPrefix);
    const StoreLock lock (prefix, juce::File (args[0]));

    if (! lock.isHeld() || ! juce::File (args[2]).create().wasOk())
        return 1;

    juce::Thread::sleep (args[1].getIntValue());
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 2; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const juce::String command = argc > 1 ? juce::String::fromUTF8 (argv[1]) : juce::String();

    if (command == "save" && args.size() == 4)
        return save (args);

    if (command == "star" && args.size() == 3)
        return star (args);

    if (command == "hold" && (args.size() == 3 || args.size() == 4))
        return hold (args);

    std::fprintf (stderr, "usage: korvane_store_writer save|star|hold ...\n");
    return 2;
}
