// Instances in other processes, played by the store writer helper: the named lock excludes
// other processes only, so these are the tests that show it.

#include "StoreTestSupport.h"
#include "editor/library/FavoritesStore.h"
#include "editor/library/StoreLock.h"
#include "editor/library/UserPresetLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
// Far enough ahead that both helpers are running and waiting when it comes.
constexpr juce::int64 kStartDelayMilliseconds = 1500;
constexpr int kHelperTimeoutMilliseconds = 60000;

// The framework times the lock's wait on the wall clock in whole milliseconds, which may run a
// little apart from the steady clock the test reads; the wait it gives up after can therefore
// fall a millisecond or two short of the one asked for.
constexpr double kWaitClockSlackMilliseconds = 10.0;

std::unique_ptr<juce::ChildProcess> startWriter (juce::StringArray arguments)
{
    arguments.insert (0, KORVANE_STORE_WRITER);
    auto process = std::make_unique<juce::ChildProcess>();
    EXPECT_TRUE (process->start (arguments, juce::ChildProcess::wantStdOut));
    return process;
}

juce::StringArray outputLines (juce::ChildProcess& process)
{
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (process.waitForProcessToFinish (kHelperTimeoutMilliseconds));
    EXPECT_EQ (process.getExitCode(), 0u) << output;
    return juce::StringArray::fromLines (output.trimEnd());
}

juce::String startTime()
{
    return juce::String (juce::Time::currentTimeMillis() + kStartDelayMilliseconds);
}
} // namespace

TEST (StoreProcesses, TwoInstancesSavingAtOnceGetDistinctNamesAndIdentifiers)
{
    const ScopedTemporaryFolder folder;
    constexpr int kSavesEach = 10;
    const auto start = startTime();
    const auto path = folder.get().getFullPathName();

    auto first = startWriter ({ "save", path, "Bass", juce::String (kSavesEach), start });
    auto second = startWriter ({ "save", path, "Bass", juce::String (kSavesEach), start });
    auto lines = outputLines (*first);
    lines.addArray (outputLines (*second));

    std::set<juce::String> ids, names;

    for (const auto& line : lines)
    {
        ids.insert (line.upToFirstOccurrenceOf ("\t", false, false));
        names.insert (line.fromFirstOccurrenceOf ("\t", false, false));
    }

    std::set<juce::String> expectedNames { "Bass" };

    for (int k = 2; k <= 2 * kSavesEach; ++k)
        expectedNames.insert ("Bass (" + juce::String (k) + ")");

    EXPECT_EQ (ids.size(), static_cast<size_t> (2 * kSavesEach)) << lines.joinIntoString ("\n");
    EXPECT_EQ (names, expectedNames) << lines.joinIntoString ("\n");

    const UserPresetLibrary library (folder.get());
    EXPECT_EQ (library.getRecords().size(), static_cast<size_t> (2 * kSavesEach));
}

TEST (StoreProcesses, ASaveGivesUpWhileAnotherInstanceHoldsTheLockPastOneSecond)
{
    const ScopedTemporaryFolder folder;
    const auto presets = folder.get().getChildFile ("User Presets");
    const auto marker = folder.get().getChildFile ("locked");

    auto holder = startWriter ({ "hold", presets.getFullPathName(), "4000", marker.getFullPathName() });

    for (int waited = 0; ! marker.exists() && waited < kHelperTimeoutMilliseconds; waited += 10)
        juce::Thread::sleep (10);

    ASSERT_TRUE (marker.exists());

    UserPresetLibrary library (presets);
    UserPresetRecord saved;
    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (library.saveUserPreset (soundBytesWith ({}), "Bass", {}, {}, saved), "The library is busy. Please try again.");
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - before, StoreLock::kWaitMilliseconds - kWaitClockSlackMilliseconds);
    EXPECT_FALSE (presets.exists());

    outputLines (*holder);

    // Released: the same save goes through.
    EXPECT_EQ (library.saveUserPreset (soundBytesWith ({}), "Bass", {}, {}, saved), juce::String());
}

TEST (StoreProcesses, TwoInstancesStarringAtOnceKeepBothStars)
{
    const ScopedTemporaryFolder folder;
    const auto file = folder.get().getChildFile ("favorites.txt");
    const auto start = startTime();

    std::vector<std::unique_ptr<juce::ChildProcess>> writers;

    for (const auto* key : { "Bass", "Choir", "Drums", "Keys" })
        writers.push_back (startWriter ({ "star", file.getFullPathName(), key, start }));

    for (auto& writer : writers)
        EXPECT_EQ (outputLines (*writer), juce::StringArray ({ "ok" }));

    EXPECT_EQ (file.loadFileAsString(), "Bass\r\nChoir\r\nDrums\r\nKeys");
}
