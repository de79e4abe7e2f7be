#pragma once

#include "library/FactoryPresets.h"
#include "library/MotionPresets.h"

#include <array>

// Twelve presets in which oscillators C to F reshape A and B before they mix, in three
// families of four: Reese (unison with A and B modulated by C and D), Metal (synced and folded
// modulators driving phase and FM) and Transform (all four extra oscillators enabled, moving
// their own scans, tunings and folds). Preset k's settings follow from k by fixed formulas.
inline constexpr std::size_t kInteractionFamilySize = 4;

extern const std::array<const char*, kNumInteractionPresets> interactionPresetNames;

// [message thread] Appends the twelve presets in k order.
void addInteractionPresets (FactoryPresetList& presets);
