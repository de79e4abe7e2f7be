#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/ShapeTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <memory>

namespace kest
{
inline constexpr int kStateContours = kLfoCount;
inline constexpr int kStateBanks = kOscillatorCount;

// Everything an accepted state brings, read, checked and built before anything changes.
// Applying it only publishes: every bank has its levels, every contour has passed validation.
struct RestorePlan
{
    // The private tree that becomes the live one: settings attributes and the "Bank",
    // "MidiMapping" and "Breakpoints" children removed, missing "PARAM" children appended.
    juce::ValueTree tree;

    std::array<Breakpoints, kStateContours> contours;
    std::array<std::shared_ptr<const Bank>, kStateBanks> banks;
    std::array<ShapeTable, numShapeTableSlots> tables {};

    // Each parameter's value as the state gives it (or its default where a migrated state has
    // none), as the nearest float.
    std::array<float, kNumParameters> parameterValues {};

    std::int32_t uiScale {};
    std::int32_t maxPolyphony {};
    std::int32_t pitchBendRange {};

    // Per parameter, channel x 128 + controller, or -1.
    std::array<std::int32_t, kNumParameters> midiMapping {};
};
} // namespace kest
