#pragma once

#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <cstdint>
#include <span>

// Every preset made here carries the same two macro routes: route 11 takes Macro 1 and
// route 12 Macro 2 at these depths, to the destinations the caller names.
inline constexpr float kMacro1RouteDepth = 0.25f;
inline constexpr float kMacro2RouteDepth = 0.2f;

// Macro 1 and Macro 2 as route sources.
inline constexpr float kMacro1Source = routeSourceValue (ModulationSource::macro1);
inline constexpr float kMacro2Source = routeSourceValue (ModulationSource::macro2);

// The arguments of one preset that addFactoryPreset completes; the texts are constants
// that outlive the list.
struct FactoryPresetRecipe
{
    const char* category;
    const char* name;
    const char* description;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    std::int32_t tableType1;
    std::int32_t tableType2;
    std::span<const ParameterOverride> overrides;
    // Main route destinations 0 to 23.
    std::int32_t macro1Destination;
    std::int32_t macro2Destination;
    // At most 32 sequencer steps from step 0 on; the rest of the table is 0.
    std::span<const float> steps;
};

// [message thread] Appends one record: the given texts, banks and LFO 1/2 shapes, LFO 3 on
// the sine; the overrides on top of the defaults; the macro routes written after the
// overrides, so no override can take the macros away; always its own step table, so the
// loader never falls back to its default pattern; no custom tables, extra banks or contours.
void addFactoryPreset (FactoryPresetList& presets, const FactoryPresetRecipe& recipe);
