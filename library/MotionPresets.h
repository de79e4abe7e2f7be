#pragma once

#include "engine/Breakpoints.h"
#include "library/BoundedList.h"
#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

// The twelve interaction presets sit at list positions 350 to 361 (factory indices 356 to
// 367) when addMotionPresets runs; the 24 motion presets are appended right after them.
inline constexpr std::size_t kFirstInteractionPreset = 350;
inline constexpr std::size_t kNumInteractionPresets = 12;
inline constexpr std::size_t kPresetsBeforeMotion = kFirstInteractionPreset + kNumInteractionPresets;
inline constexpr std::size_t kNumMotionPresets = 24;
// What the list holds once the motion presets are in: the records that the revision step
// replaces from and the level calibration passes over.
inline constexpr std::size_t kPresetsAfterMotion = kPresetsBeforeMotion + kNumMotionPresets;

inline constexpr int kNumMotionContourShapes = 6;

// One of the fixed LFO shapes the interaction and motion presets carry as contours.
struct MotionContourShape
{
    static constexpr int kMaxPoints = 7;

    std::int32_t count;
    std::array<kest::Breakpoints::Point, kMaxPoints> points;
};

extern const std::array<MotionContourShape, kNumMotionContourShapes> motionContourShapes;

// The enabled contour of shape 0 to 5.
kest::Breakpoints makeMotionContour (int shape) noexcept;

// A row's parameter overrides, held inside the row so that the table keeps one row per line.
using MotionPresetOverrides = kest::BoundedList<ParameterOverride, 16>;

// One motion preset: the row's own group label (the catalogue build files the record under
// its catalogue category later), its name, the banks of oscillators A and B, its LFO 1
// contour shape and its changes from the parameter defaults. No row sets "gain".
struct MotionPresetRow
{
    const char* category;
    const char* name;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    std::int32_t contourShape;
    MotionPresetOverrides overrides;
};

// In catalogue order: row r becomes factory index 368 + r.
extern const std::array<MotionPresetRow, kNumMotionPresets> motionPresetRows;

// [message thread] One step of the catalogue build, given exactly the 362 records that end
// with the interaction presets. Gives each interaction preset editable LFO 1/2 contours,
// the performance routes 9 to 12 and a new description (four of them also loop envelope 2),
// appends the motion presets, and sets the output level of all 36. Any other list size is
// a broken build order: the list is then left as it is.
void addMotionPresets (FactoryPresetList& presets);
