#pragma once

#include "engine/processor/KestProcessor.h"
#include "library/CharacterPresets.h"
#include "library/FactoryPreset.h"
#include "library/FilterFxPresets.h"
#include "library/HeavyBassPresets.h"
#include "library/MotionPresets.h"
#include "library/WorkshopPresets.h"
#include "support/FactoryPresetChecks.h"

#include <cstdint>

// The factory loader's tests load records of the landed preset families at the factory indices
// they occupy in the catalogue, and watch the two counters a load moves.
namespace kest::test
{
struct Counters
{
    std::int32_t loads;
    std::int32_t revision;
};

inline Counters countersOf (const KestProcessor& processor)
{
    return { processor.presetLoadCounter.load(), processor.shapeRevision.load() };
}

// The landed preset families, each at the factory indices it occupies in the catalogue.
struct LandedRecord
{
    std::int32_t factoryIndex;
    const FactoryPreset* record;
};

constexpr std::int32_t kFirstCharacterIndex = 66;
constexpr std::int32_t kFirstWorkshopIndex = 302;
constexpr std::int32_t kFirstHeavyBassIndex = 392;
constexpr std::int32_t kFirstFilterFxIndex = 418;

// The motion presets need the list that ends with the interaction presets; blank records
// stand in for the rest of the catalogue, so list positions are the catalogue's.
inline const FactoryPresetList& motionFamily()
{
    static const FactoryPresetList list = []
    {
        FactoryPresetList presets (kPresetsBeforeMotion);
        addMotionPresets (presets);
        return presets;
    }();
    return list;
}

inline LandedRecord landed (const FactoryPresetList& family, std::int32_t firstIndex, std::int32_t factoryIndex)
{
    return { factoryIndex, &family.at (static_cast<size_t> (factoryIndex - firstIndex)) };
}

inline LandedRecord characterAt (std::int32_t i) { return landed (kest::test::builtFamily<addCharacterPresets>(), kFirstCharacterIndex, i); }
inline LandedRecord workshopAt (std::int32_t i) { return landed (kest::test::builtFamily<addWorkshopPresets>(), kFirstWorkshopIndex, i); }
inline LandedRecord heavyBassAt (std::int32_t i) { return landed (kest::test::builtFamily<addHeavyBassPresets>(), kFirstHeavyBassIndex, i); }
inline LandedRecord filterFxAt (std::int32_t i) { return landed (kest::test::builtFamily<addFilterFxPresets>(), kFirstFilterFxIndex, i); }
inline LandedRecord motionAt (std::int32_t i) { return landed (motionFamily(), factoryIndexOfListPosition (0), i); }
} // namespace kest::test
