#pragma once

#include "engine/Breakpoints.h"
#include "library/BoundedList.h"
#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"
#include "library/TabulatedPreset.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The drawn LFO tables of an entry that keeps the shapes of table types 0, 1 and 2.
inline constexpr std::array<kest::PresetTable, 3> kStandardRevisionTables { kest::PresetTable::sine, kest::PresetTable::triangle,
                                                                            kest::PresetTable::fallingRamp };

// A first LFO contour as its points; no points means the preset keeps the default contour.
using RevisionContour = kest::BoundedList<kest::Breakpoints::Point, 6>;

// The enabled contour of those points.
kest::Breakpoints makeRevisionContour (const RevisionContour& points) noexcept;

// One preset that replaces the record at its factory index whole. The texts are constants
// that outlive the list; the category is the entry's own group label, which the catalogue's
// category replaces once the whole list is built.
struct FactoryRevision
{
    std::int32_t factoryIndex;
    const char* category;
    const char* name;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    std::array<kest::PresetTable, 3> lfoTables;
    // Repeated over the 32 steps; the empty pattern gives a table of zeros.
    kest::StepPattern steps;
    RevisionContour firstContour;
    const char* description;
    // In ascending parameter index, each parameter once.
    std::span<const ParameterOverride> overrides;
};

inline constexpr std::size_t kNumFactoryRevisions = 33;

// In ascending factory index.
extern const std::array<FactoryRevision, kNumFactoryRevisions> factoryRevisions;

// The finished record of an entry: its texts, banks, values and drawn tables, LFO 1 on
// table type 0 and LFO 2 and 3 on the default by factory index (the drawn tables replace
// all three when it loads), its own step table even where that is all zeros, the default
// banks for oscillators C to F, and its first contour where it has one.
FactoryPreset makeRevisedPreset (const FactoryRevision& revision);

// [message thread] One step of the catalogue build, given exactly the kPresetsAfterMotion
// records that end with the motion presets. Replaces the records of the revision entries
// whole, so that every record keeps its position and factory index, then gives every record
// of the list its calibrated output level where the calibration has one. Any other list
// size is a broken build order: the list is then left as it is.
void reviseFactoryPresets (FactoryPresetList& presets);
