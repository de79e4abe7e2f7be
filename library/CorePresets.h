#pragma once

#include "library/BoundedList.h"
#include "library/FactoryListLayout.h"
#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <array>
#include <cstdint>

// The sixty presets that open the catalogue: basses, moving basses, leads, plucks, keys, pads
// and a few experiments, each a short list of changes to the defaults of oscillators A and B,
// their interaction, the two envelopes, LFO 1 and routes 1 and 2. They play the additive
// banks 1 to 5 or the default bank and no drawn tables.
inline constexpr std::size_t kNumCorePresets = 60;
inline constexpr std::size_t kMaxCoreOverrides = 10;

using CorePresetOverrides = kest::BoundedList<ParameterOverride, kMaxCoreOverrides>;

struct CorePresetRow
{
    // The group label the build later replaces by the catalogue category.
    const char* category;
    const char* name;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    // Shape of LFO 1's generated table.
    std::int32_t tableType1;
    CorePresetOverrides overrides;
};

// Row p becomes list position p (factory index p + 6).
extern const std::array<CorePresetRow, kNumCorePresets> corePresetRows;

// [message thread] The records of corePresetRows, made on first use and only read afterwards:
// the row's texts, banks and LFO 1 shape, the values from its overrides, LFO 2 and 3 on their
// table-by-index default, no step table, drawn tables, extra banks, contours or description.
const std::array<FactoryPreset, kNumCorePresets>& corePresetRecords();

// Level corrections in dB that the build adds to each core record's "gain": measured so that
// every record plays as loud as the calibrated presets of its catalogue category.
extern const std::array<float, kNumCorePresets> coreLevelOffsets;

inline constexpr float kMinCoreLevelOffset = 1.3101f;
inline constexpr float kMaxCoreLevelOffset = 16.1261f;
