#pragma once

#include <juce_core/juce_core.h>

// Factory indices 66 to 85 held other sounds before the catalogue carried an edition number.
// A state saved back then still names them by index, so it is shown under its old name.
inline constexpr int kFirstLegacyIndex = 66;
inline constexpr int kNumLegacyNames = 20;

// The old name of a factory index saved without an edition, or empty when it had none.
juce::String legacyPatchName (int factoryIndex);
