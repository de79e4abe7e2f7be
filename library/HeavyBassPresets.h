#pragma once

#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <vector>

inline constexpr int kNumHeavyBassPresets = 26;

// [message thread] Appends the 26 heavy-bass presets in their catalogue order, from
// "Load Bearing" to "Slow Rupture": sustained walls, growls, metallic and machine basses,
// Reese layers, tempo wobbles, short impacts, sub hybrids and oscillator interactions. Each
// sets its own output level and puts Macro 1 and Macro 2 on its last two routes.
void addHeavyBassPresets (FactoryPresetList& presets);

// The override list of heavy-bass preset `position` (0 to 25) in list order: "gain", the
// voice, "sub" and the oscillator, LFO, sequencer and unison settings, then routes 1 to n
// with the two macro routes last. No parameter occurs twice.
std::vector<ParameterOverride> heavyBassPresetOverrides (int position);
