#pragma once

#include "library/FactoryPresets.h"

#include <array>
#include <cstdint>

// One calibrated output level: the "gain" value in dB that brings the preset of this
// factory index to the catalogue's common loudness.
struct FactoryOutputGainEntry
{
    std::int32_t factoryIndex;
    float gainDb;
};

inline constexpr int kNumFactoryOutputGainEntries = 196;

// Sorted by strictly ascending factory index, from 7 to 385.
extern const std::array<FactoryOutputGainEntry, kNumFactoryOutputGainEntries> factoryOutputGainTable;

// The calibrated level of the preset at this factory index, or gainDb unchanged where the
// preset has none. Pure.
float factoryOutputGain (std::int32_t factoryIndex, float gainDb) noexcept;

// [message thread] Gives every record of the list its calibrated level where the calibration
// has one; the revision step ends with it.
void applyFactoryOutputGains (FactoryPresetList& presets) noexcept;
