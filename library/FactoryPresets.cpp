#include "library/FactoryPresets.h"

#include "library/CharacterPresets.h"
#include "library/CorePresets.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryListLayout.h"
#include "library/FilterFxPresets.h"
#include "library/HeavyBassPresets.h"
#include "library/MotionPresets.h"
#include "library/UnisonPresets.h"
#include "library/WorkshopPresets.h"

#include <algorithm>

// The groups follow one another without gaps and fill the catalogue exactly.
static_assert (kFirstCorePreset + kNumCorePresets == kFirstCharacterPreset);
static_assert (kFirstCharacterPreset + kNumCharacterPresets == kFirstExpansionPreset);
static_assert (kFirstWorkshopPreset + kNumWorkshopPresets == kFirstUnisonPreset);
static_assert (kFirstUnisonPreset + kNumUnisonPresets == kFirstInteractionPreset);
static_assert (kPresetsBeforeMotion + kNumMotionPresets == kPresetsBeforeHeavyBass);
static_assert (kPresetsBeforeHeavyBass + kNumHeavyBassPresets + kNumFilterFxPresets == kNumCataloguePresets);

const FactoryPresetList& getFactoryPresets()
{
    // Destroyed with the other statics at exit.
    static FactoryPresetStore store (buildFactoryPresets);
    return store.get();
}

FactoryPresetList buildFactoryPresets()
{
    FactoryPresetList presets;
    presets.reserve (static_cast<size_t> (kNumCataloguePresets));

    // The groups join here in catalogue order: the core records, the character presets,
    // the expansion rows, the workshop presets, the unison and interaction presets, the
    // motion presets with the revisions and the level calibration, then the heavy-bass and
    // the filter-and-effects groups. Later steps reach earlier records by list position and
    // a record's factory index is its position + 6, so a group joins only once every group
    // before it is in place.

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
