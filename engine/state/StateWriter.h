#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/ShapeTable.h"
#include "engine/state/RestorePlan.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <memory>

namespace kest
{
// What the writer takes from the processor. The caller reads each part whole and by itself
// (the tree through the parameter tree state's copy, slots with atomic loads, contours with
// the retrying read), so a publication running meanwhile is caught between parts, never
// inside one.
struct StateSnapshot
{
    juce::ValueTree tree; // a private copy; the writer adds to it
    std::int32_t uiScale {};
    std::int32_t maxPolyphony {};
    std::int32_t pitchBendRange {};
    std::array<std::int32_t, kNumParameters> midiMapping {};

    // The values the engine plays: the "PARAM" children carry exactly these.
    std::array<float, kNumParameters> parameterValues {};

    std::array<Breakpoints, kStateContours> contours;
    std::array<std::shared_ptr<const Bank>, kStateBanks> banks;
    std::array<std::shared_ptr<const ShapeTable>, numShapeTableSlots> tables;
};
} // namespace kest

// The full state, version 11, in the framework's binary wrapping; replaces the destination's
// content. Settings attributes appear only when not at their defaults. [any thread but audio]
void writeStateBytes (kest::StateSnapshot& snapshot, juce::MemoryBlock& destination);

// Turns full state bytes into the patch state: without "uiScale", "maxPolyphony",
// "pitchBendRange" and "MidiMapping". Bytes that do not read back stay as they are.
void removePerProjectSettings (juce::MemoryBlock& state);
