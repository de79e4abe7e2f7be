#pragma once

#include <array>

// A drawn LFO shape or the sequencer's step values: 32 values meant to lie in -1 to 1.
// Never changed once published; an edit publishes a new table.
inline constexpr int kShapeTableSize = 32;
using ShapeTable = std::array<float, kShapeTableSize>;

// Slots of the four published tables, in the order of the first modulation slots.
enum ShapeTableSlot : int
{
    lfo1TableSlot = 0,
    lfo2TableSlot = 1,
    lfo3TableSlot = 2,
    sequencerTableSlot = 3,
    numShapeTableSlots = 4
};
