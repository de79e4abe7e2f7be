/*
 * Builds library rows. The built-in programs come straight from the catalogue, then the factory
 * presets follow, each taking its tags from the catalogue row at its index. A user preset becomes
 * a row with index -1 and a prefixed category.
 */
#include "editor/library/LibraryEntry.h"

#include "library/FactoryCatalogue.h"
#include "library/FactoryPresets.h"

namespace
{
constexpr const char* kUserKeyPrefix = "user:";
} // namespace

juce::String favoriteKey (const LibraryEntry& entry)
{
    // A user preset's key is "user:" followed by its identifier; every other entry is keyed by its
    // name.
    return entry.userPresetId.isNotEmpty() ? kUserKeyPrefix + entry.userPresetId : entry.name;
}

// [message thread] The first call builds the factory list.
std::vector<LibraryEntry> factoryLibraryEntries()
{
    const auto& presets = getFactoryPresets();
    std::vector<LibraryEntry> entries;
    entries.reserve (static_cast<size_t> (kNumBuiltInPrograms) + presets.size());

    for (int index = 0; index < kNumBuiltInPrograms; ++index)
    {
        const auto& row = factoryCatalogue[static_cast<size_t> (index)];
        entries.push_back ({ index, row.name, row.category, {}, row.tags });
    }

    for (const auto& preset : presets)
    {
        // A preset's index is its position in the list, so the first preset follows the last
        // built-in. The loop stops at the first index isFactoryIndex refuses, dropping any presets
        // after it.
        const auto index = static_cast<int> (entries.size());

        if (! isFactoryIndex (index))
            break;

        const auto& row = factoryCatalogue[static_cast<size_t> (index)];
        entries.push_back ({ index, preset.name, preset.category, {}, row.tags });
    }

    return entries;
}

LibraryEntry userLibraryEntry (const UserPresetRecord& record)
{
    return { -1, record.name, kUserCategoryPrefix + record.category, record.id, record.notes };
}
