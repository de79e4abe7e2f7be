#pragma once

#include "library/FactoryPresets.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kNumUnisonPresets = 6;

// Six plain detuned saws that show off the Reese engine: two or seven engines in all, a
// detune in cents and, on the last two, stereo spread.
struct UnisonPresetRow
{
    const char* name;
    // "unisonVoices": 1 runs the main engine and one copy, 2 the main engine and six.
    float voices;
    float detuneCents;
    float spread;
    float gainDb;
};

extern const std::array<UnisonPresetRow, kNumUnisonPresets> unisonPresetRows;

// [message thread] Appends the six presets in row order. Every route source is Off, so
// nothing but the voices, the detune and the spread moves the sound.
void addUnisonPresets (FactoryPresetList& presets);
