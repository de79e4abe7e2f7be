#include "library/FactoryPresets.h"

#include "library/CharacterPresets.h"
#include "library/CorePresets.h"
#include "library/ExpansionPresets.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryListLayout.h"
#include "library/FactoryRevisions.h"
#include "library/FilterFxPresets.h"
#include "library/HeavyBassPresets.h"
#include "library/InteractionPresets.h"
#include "library/MotionPresets.h"
#include "library/UnisonPresets.h"
#include "library/WorkshopPresets.h"

#include <algorithm>

// The groups follow one another without gaps and fill the catalogue exactly.
static_assert (kFirstCorePreset + kNumCorePresets == kFirstCharacterPreset);
static_assert (kFirstCharacterPreset + kNumCharacterPresets == kFirstExpansionPreset);
static_assert (kFirstExpansionPreset + kNumExpansionPresets == kFirstWorkshopPreset);
static_assert (kFirstWorkshopPreset + kNumWorkshopPresets == kFirstUnisonPreset);
static_assert (kFirstUnisonPreset + kNumUnisonPresets == kFirstInteractionPreset);
static_assert (kPresetsAfterMotion + kNumHeavyBassPresets + kNumFilterFxPresets == kNumCataloguePresets);

const FactoryPresetList& getFactoryPresets()
{
    // Destroyed with the other statics at exit.
    static FactoryPresetStore store (buildFactoryPresets);
    return store.get();
}

namespace
{
// Adds each group's level correction to the "gain" of its records, from list position `first` on.
template <std::size_t size>
void addLevelOffsets (FactoryPresetList& presets, std::size_t first, const std::array<float, size>& offsets) noexcept
{
    jassert (presets.size() == first + size);

    for (std::size_t i = 0; i < size && first + i < presets.size(); ++i)
        presets[first + i].values[param::gain] += offsets[i];
}

// The records before the unison presets set nothing from the Reese voices on, and the expansion
// rows even hold zeros there: every such value becomes the parameter's default.
void resetExtendedValues (FactoryPresetList& presets) noexcept
{
    jassert (presets.size() == kFirstUnisonPreset);

    for (auto& preset : presets)
        for (auto i = static_cast<std::size_t> (kFirstExtendedParameter); i < preset.values.size(); ++i)
            preset.values[i] = parameterTable[i].defaultValue;
}
} // namespace

FactoryPresetList buildFactoryPresets()
{
    FactoryPresetList presets;
    presets.reserve (static_cast<size_t> (kNumCataloguePresets));

    // The groups join in catalogue order. Later steps reach earlier records by list position
    // and a record's factory index is its position + 6, so a group joins only once every group
    // before it is in place, and each fix-up runs exactly where it stands.
    const auto& core = corePresetRecords();
    presets.assign (core.begin(), core.end());
    addLevelOffsets (presets, kFirstCorePreset, coreLevelOffsets);

    addCharacterPresets (presets);
    addLevelOffsets (presets, kFirstCharacterPreset, characterLevelOffsets);

    addExpansionPresets (presets);
    addWorkshopPresets (presets);
    resetExtendedValues (presets);

    // From here on the builders set the extended values themselves.
    addUnisonPresets (presets);
    addInteractionPresets (presets);
    addMotionPresets (presets);
    reviseFactoryPresets (presets);

    // Neither the revisions nor the level calibration reach these two groups.
    addHeavyBassPresets (presets);
    addFilterFxPresets (presets);

    applyCatalogueCategories (presets);
    return presets;
}

void applyCatalogueCategories (FactoryPresetList& presets) noexcept
{
    jassert (presets.size() <= static_cast<size_t> (kNumCataloguePresets));

    const auto count = std::min (presets.size(), static_cast<size_t> (kNumCataloguePresets));

    for (size_t position = 0; position < count; ++position)
        presets[position].category = factoryCatalogue[position + kNumBuiltInPrograms].category;
}
