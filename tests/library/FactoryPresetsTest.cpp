#include "library/FactoryCatalogue.h"
#include "library/FactoryPresets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (FactoryList, SameListOnEveryCallAndFromConcurrentFirstCalls)
{
    std::atomic<bool> go { false };
    const FactoryPresetList* seen[2] {};

    auto call = [&] (int slot)
    {
        while (! go.load())
            std::this_thread::yield();

        seen[slot] = &getFactoryPresets();
    };

    std::thread first (call, 0);
    std::thread second (call, 1);
    go = true;
    first.join();
    second.join();

    const auto* const list = &getFactoryPresets();
    EXPECT_EQ (seen[0], list);
    EXPECT_EQ (seen[1], list);
    EXPECT_EQ (&getFactoryPresets(), list);
}

TEST (FactoryList, EveryRecordSitsAtItsCatalogueRow)
{
    const auto& presets = getFactoryPresets();
    ASSERT_LE (presets.size(), static_cast<size_t> (kNumCataloguePresets));

    for (size_t position = 0; position < presets.size(); ++position)
    {
        SCOPED_TRACE (position);
        const auto& row = factoryCatalogue[position + kNumBuiltInPrograms];
        EXPECT_STREQ (presets[position].category, row.category);
        EXPECT_STREQ (presets[position].name, row.name);
    }
}

TEST (FactoryList, CategoryPassFilesRecordsUnderTheirCatalogueRows)
{
    // Builders label records by their own groups; only the catalogue decides where they show.
    FactoryPresetList presets (60);
    for (auto& preset : presets)
        preset.category = "Experimental";

    applyCatalogueCategories (presets);

    EXPECT_STREQ (presets[0].category, "Bass / Sub & 808"); // "Round Foundation", index 6
    EXPECT_STREQ (presets[2].category, "Bass / Heavy");     // "Folded Oak", index 8
    EXPECT_STREQ (presets[59].category, "Keys");            // "Fractured Bell", index 65
}
