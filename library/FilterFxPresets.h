#pragma once

#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <vector>

inline constexpr int kNumFilterFxPresets = 30;

// [message thread] Appends the 30 filter-and-effects presets in their catalogue order, from
// "Pressure Vessel" to "Pressure Vent", the last of the catalogue. Each sets both filters and
// their routing, the effects it uses with all their members, and routes whose targets are
// mostly filter and effect parameters: motion routes first, then every Macro 1 and every
// Macro 2 route.
void addFilterFxPresets (FactoryPresetList& presets);

// The override list of filter-and-effects preset `position` (0 to 29) in list order: "gain",
// the voice, "sub", "filterRouting", the oscillator, LFO, sequencer and unison settings, the
// blocks of distortion, modulation effect, delay and reverb where used, filter 1, filter 2,
// then routes 1 to n. No parameter occurs twice.
std::vector<ParameterOverride> filterFxPresetOverrides (int position);
