#pragma once

#include "library/FactoryPresetBuilder.h"

#include <array>

// Twelve bass characters (sub, 808, Reese, sync, vowel, FM, ring, pluck, drone, pulse, noise
// and fold) followed by eight performance basses (step sequences, glide, a one-shot kick, a
// free-running reed and an expression-driven bass).
inline constexpr int kNumCharacterPresets = 20;

// The presets in the order addCharacterPresets appends them.
extern const std::array<FactoryPresetRecipe, kNumCharacterPresets> characterPresetRecipes;

// Level corrections in dB, in the same order, that the catalogue build adds to each
// preset's "gain" once the presets are in the list: they bring the presets to the loudness
// of the calibrated presets of their library category.
extern const std::array<float, kNumCharacterPresets> characterLevelOffsets;

// [message thread] Appends the twenty presets to the end of the list through
// addFactoryPreset, in characterPresetRecipes order.
void addCharacterPresets (FactoryPresetList& presets);
