#pragma once

#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Eight groups of six presets sharing one design: a pair of procedural banks each, drawn
// LFO shapes and a step table from one basic shape, and a fixed modulation skeleton (table
// position on Macro 1, fold or phase modulation on Macro 2, phase distortion on the wheel,
// FM on pressure, level on velocity).
inline constexpr int kNumWorkshopPresets = 48;
inline constexpr int kWorkshopGroupSize = 6;
inline constexpr int kNumWorkshopGroups = kNumWorkshopPresets / kWorkshopGroupSize;

// Preset k plays procedural banks 100 + 2k on oscillator A and 101 + 2k on B, so the group
// uses each of the 96 procedural banks exactly once.
inline constexpr std::int32_t kFirstWorkshopBankType = 100;

// The seed of the four presets that a later revision of the catalogue replaces whole: they
// are still appended to keep every later position, but draw no shapes.
inline constexpr std::int32_t kReplacedWorkshopSeed = -1;

// What one preset adds to its group's design.
struct WorkshopPresetRow
{
    const char* name;
    // The motion-set basic shape (0 to 9) that LFO 1 draws; LFO 2 and 3 draw the shapes 3
    // and 6 further on, and the step table samples it once per step.
    std::int32_t seed;
    // Set in place of the common, group and position values of the same parameters.
    std::span<const ParameterOverride> ownValues;
    // Added to "gain" in dB; 0 leaves the preset at -20 until its calibrated level is set.
    float levelOffsetDb;
};

extern const std::array<WorkshopPresetRow, kNumWorkshopPresets> workshopPresetRows;

// The override list of builder position k (0 to 47): the common part, the group part, the
// position part and the preset's own values, each parameter once.
std::vector<ParameterOverride> workshopPresetOverrides (int k);

// [message thread] Appends the 48 presets to the end of the list in builder-position order.
void addWorkshopPresets (FactoryPresetList& presets);
