/*
 * Tests FactoryPresetStore, which builds its list through the function it is given and returns a
 * reference to the stored result. countingBuild counts its calls, can be made to throw once, and
 * sleeps so that concurrent first callers overlap the build.
 */
#include "library/FactoryPresetStore.h"
#include "library/PresetParameters.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace
{
// Both tests share these counters, so each test resets builds before constructing its store.
std::atomic<int> builds { 0 };
std::atomic<bool> failNextBuild { false };

FactoryPresetList countingBuild()
{
    ++builds;
    // exchange clears the flag as it reads it, so only the first build after the flag is set
    // fails.
    if (failNextBuild.exchange (false))
        throw std::runtime_error ("build failed");

    // Long enough for the other callers to arrive while it runs.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    FactoryPresetList list (3);
    list[1].name = "middle";
    return list;
}
} // namespace

TEST (FactoryPresetStore, ConcurrentFirstCallersShareOneBuild)
{
    builds = 0;
    FactoryPresetStore store (countingBuild);

    std::vector<const FactoryPresetList*> seen (8, nullptr);
    std::vector<std::thread> callers;
    for (size_t t = 0; t < seen.size(); ++t)
        callers.emplace_back ([&, t] { seen[t] = &store.get(); });
    for (auto& caller : callers)
        caller.join();

    EXPECT_EQ (builds.load(), 1);
    for (const auto* list : seen)
        EXPECT_EQ (list, seen.front());
    EXPECT_EQ (store.get()[1].name, "middle");
    EXPECT_EQ (&store.get(), seen.front());
}

TEST (FactoryPresetStore, AThrowingBuildLeavesItUnbuiltForTheNextCall)
{
    builds = 0;
    failNextBuild = true;
    FactoryPresetStore store (countingBuild);

    // The second get builds again. builds reaching 2 shows that the failure was not cached and
    // that the store stayed unbuilt.
    EXPECT_THROW (store.get(), std::runtime_error);
    EXPECT_EQ (store.get().size(), 3u);
    EXPECT_EQ (builds.load(), 2);
}
