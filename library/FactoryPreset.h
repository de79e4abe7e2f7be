#pragma once

#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"

#include <array>
#include <cstdint>
#include <memory>

// The factory index addresses every factory program: 0 to 5 are the built-in programs,
// which the loader sets up from fixed rules and which have no record; 6 to 447 are the
// catalogue presets, the record of index i sitting at list position i - 6.
inline constexpr std::int32_t kNumBuiltInPrograms = 6;
inline constexpr std::int32_t kNumCataloguePresets = 442;
inline constexpr std::int32_t kNumFactoryPrograms = kNumBuiltInPrograms + kNumCataloguePresets;

// Written into the state tree as "factoryRevision" beside "factoryIndex" when a factory
// program loads, so a state can tell which edition of the catalogue its index refers to.
inline constexpr std::int32_t kFactoryCatalogueRevision = 1;

constexpr bool isFactoryIndex (std::int32_t index) noexcept
{
    return index >= 0 && index < kNumFactoryPrograms;
}

constexpr bool isBuiltInProgram (std::int32_t index) noexcept
{
    return index >= 0 && index < kNumBuiltInPrograms;
}

constexpr bool isCataloguePreset (std::int32_t index) noexcept
{
    return index >= kNumBuiltInPrograms && index < kNumFactoryPrograms;
}

constexpr std::int32_t listPositionOfFactoryIndex (std::int32_t factoryIndex) noexcept
{
    return factoryIndex - kNumBuiltInPrograms;
}

constexpr std::int32_t factoryIndexOfListPosition (std::int32_t listPosition) noexcept
{
    return listPosition + kNumBuiltInPrograms;
}

// One catalogue preset. The builders fill a record field by field and append it to the
// factory list, which owns it from then on; the list is read-only once built.
//
// The three texts are string constants that outlive every record: a record never copies
// or frees them. The contours are immutable and shared by reference count, so copying a
// record shares them, while moving one hands them over and leaves the source's empty.
struct FactoryPreset
{
    static constexpr int kTableSize = 32;
    static constexpr int kNumLfos = 3;
    static constexpr int kNumExtraOscillators = 4;

    // Default-table choice for LFO 2 and 3: the loader picks a shape from the factory index.
    static constexpr std::int32_t kTableByFactoryIndex = -1;

    using Table = std::array<float, kTableSize>;
    using Contour = std::shared_ptr<const kest::Breakpoints>;

    FactoryPreset() noexcept = default;
    FactoryPreset (const FactoryPreset& other);
    FactoryPreset (FactoryPreset&& other) noexcept;
    FactoryPreset& operator= (const FactoryPreset& other);
    FactoryPreset& operator= (FactoryPreset&& other) noexcept;
    ~FactoryPreset();

    // After the build, the category of the record's catalogue row.
    const char* category = "";
    const char* name = "";
    std::int32_t bankTypeA = 0;
    std::int32_t bankTypeB = 0;
    std::int32_t tableType1 = 0;
    // Every parameter in index order, in the parameter's own unit; the loader sets all of them.
    std::array<float, kNumParameters> values {};
    std::int32_t tableType2 = kTableByFactoryIndex;
    std::int32_t tableType3 = kTableByFactoryIndex;
    bool hasStepTable = false;
    Table stepTable {};
    // Shown in the status line after loading; "" shows the name instead.
    const char* description = "";
    bool hasCustomTables = false;
    std::array<Table, kNumLfos> customTables {};
    // Banks of oscillators C to F; 0 keeps the default bank the loader installs first.
    std::array<std::int32_t, kNumExtraOscillators> extraBankTypes {};
    // An empty pointer stands for the default contour.
    std::array<Contour, kNumLfos> contours {};
};
