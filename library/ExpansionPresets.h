#pragma once

#include "library/FactoryListLayout.h"
#include "library/FactoryPresets.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The expansion library: 216 presets in 22 groups, from low basses through sequences to pads.
// Each shares one set of performance routes: route 7 takes the mod wheel and route 8 the
// pressure, route 11 takes Macro 1 to one of oscillator A's shape controls (destinations 0 to
// 5) and route 12 takes Macro 2 to B's position or phase or to the PM, FM or ring amount.
inline constexpr int kNumExpansionPresets = 216;
inline constexpr int kNumExpansionGroups = 22;

// One expansion preset as its table holds it. Only values 0 to 93 carry the sound; 94 to 342
// stay 0 here and take the parameter defaults once the record is in the factory list.
struct ExpansionPresetRow
{
    const char* category;
    const char* name;
    const char* description;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    std::array<float, kNumParameters> values;
    std::array<FactoryPreset::Table, FactoryPreset::kNumLfos> customTables;
    FactoryPreset::Table stepTable;
};

// Values 0 to 93 are a row's own; the rest it leaves to the defaults, as every record before
// the unison presets does.
inline constexpr int kExpansionValueCount = kFirstExtendedParameter;

// The performance routes every row shares, as route numbers 0 to 11.
inline constexpr int kExpansionWheelRoute = 6;
inline constexpr int kExpansionPressureRoute = 7;
inline constexpr int kExpansionMacro1Route = 10;
inline constexpr int kExpansionMacro2Route = 11;

// One run of rows sharing a name prefix and a sentence; the Vowel and FM groups have two.
struct ExpansionSeries
{
    const char* category;
    const char* namePrefix;
    const char* sentence;
    int rows;
};

inline constexpr int kNumExpansionSeries = 24;
extern const std::array<ExpansionSeries, kNumExpansionSeries> expansionSeries;

// The series row `row` (0 to 215) belongs to.
const ExpansionSeries& expansionSeriesOfRow (int row) noexcept;

// The word for a Macro 1 destination (0 to 5) or a Macro 2 destination (6, 11 to 14); ""
// for any other destination.
std::string_view expansionMacroWord (int destination) noexcept;

// The series sentence, then what the two macros reach and that wheel and pressure are assigned.
std::string composeExpansionDescription (std::string_view sentence, int macro1Destination, int macro2Destination);

// [message thread] The 216 rows in catalogue order, made on first use and kept for the life
// of the process (the descriptions are composed then from each row's macro destinations).
const std::array<ExpansionPresetRow, kNumExpansionPresets>& expansionPresetRows();

// [message thread] Appends one record per row: its texts, banks and values; the three drawn
// tables and the step table always its own (table types 0 underneath); no extra banks and
// default contours.
void addExpansionPresets (FactoryPresetList& presets);
