#pragma once

#include "engine/ShapeTable.h"
#include "engine/routing/ModulationSource.h"
#include "library/BoundedList.h"
#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// The vocabulary in which the heavy-bass and the filter-and-effects presets are written as
// table rows: routes told by the parameter they drive, drawn LFO tables by shape, step
// patterns, and the common form of their records.
namespace kest
{
// A route as a preset table tells it: a source driving one parameter by a depth.
struct PresetRoute
{
    ModulationSource source;
    std::int32_t target;
    float depth;
};

// A macro route, whose source follows from the table column it stands in.
struct MacroRoute
{
    std::int32_t target;
    float depth;
};

enum class RouteFieldSet
{
    withoutFilterFx,
    withFilterFx,
};

// Appends route number `route` (0 to 11) as pairs in the order source, depth, destination,
// C-F destination (always 0), interaction destination and, with the Filter FX field, Filter FX
// destination. The mute is never written, so it keeps its default 0.
void appendRoute (std::vector<ParameterOverride>& overrides, int route, const PresetRoute& preset, RouteFieldSet fields);

// Drawn LFO shapes, each value computed in double at x = i / 32 and stored as a float.
enum class PresetTable
{
    sine,        // sin 2 pi x
    triangle,    // 1 - 4 |x - 0.5|
    fallingRamp, // 1 - 2x
    risingRamp,  // 2x - 1
    twoSineMix,  // 0.65 sin 2 pi x + 0.35 sin 4 pi x: a sweep leaning toward its start
    heldSteps,   // -1, 0.7, -0.4, 1, -0.8, 0.2, 0.8, -0.3, each held for four points
    shortPulse,  // 1 for the first 12 points, -1 for the other 20
    quarterPulse, // 1 for the first 8 points, -1 for the other 24
};

ShapeTable makePresetTable (PresetTable shape) noexcept;

// A sequencer pattern from step 0 on, either repeated to fill the table or followed by zeros.
// The empty pattern gives a table of zeros.
struct StepPattern
{
    BoundedList<float, 8> steps;
    bool repeats = false;
};

inline constexpr StepPattern kNoSteps {};

ShapeTable makeStepTable (const StepPattern& pattern) noexcept;

// The drawn tables of LFO 1 to 3 and the step pattern of one preset.
struct TableSet
{
    std::array<PresetTable, 3> lfo;
    StepPattern steps;
};

// What sets one tabulated preset apart; the texts are constants that outlive the list.
struct TabulatedPreset
{
    const char* category;
    const char* name;
    const char* description;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    std::array<std::int32_t, 4> extraBankTypes;
    TableSet tables;
    std::span<const ParameterOverride> overrides;
};

// The record of a tabulated preset: the overrides on the defaults; LFO 1 on table type 0 and
// LFO 2 and 3 on the default by factory index, which the drawn tables replace anyway; always
// its own step table and drawn tables, so nothing of the loader's defaults shows through;
// default contours.
FactoryPreset makeTabulatedRecord (const TabulatedPreset& preset);

// [message thread] Appends that record.
void appendTabulatedPreset (FactoryPresetList& presets, const TabulatedPreset& preset);
} // namespace kest
