#pragma once

#include "engine/ShapeTable.h"
#include "library/BoundedList.h"
#include "library/FactoryPreset.h"
#include "library/PresetParameters.h"

#include <array>

// The six built-in programs, factory indices 0 to 5: the parameter defaults with a few
// changes each, on default banks with sine LFO tables and an empty step table. Their names
// are the first rows of factoryCatalogue.
struct BuiltInProgram
{
    static constexpr int kMaxChanges = 10;

    // Applied in order on top of the parameter table's defaults.
    kest::BoundedList<ParameterOverride, kMaxChanges> changes;
};

extern const std::array<BuiltInProgram, kNumBuiltInPrograms> builtInPrograms;

// Every parameter of built-in program `program` (0 to 5) in index order. Unlike a catalogue
// record, a built-in program keeps the table's own "gain" default.
PresetParameters builtInProgramValues (std::int32_t program) noexcept;

// The 32-point sine that every built-in program draws on LFO 1 to 3, computed in double.
ShapeTable builtInLfoTable() noexcept;
