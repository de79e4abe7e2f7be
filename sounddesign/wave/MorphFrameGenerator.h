#pragma once

#include "engine/Bank.h"

#include <array>
#include <span>

// Blends between two single-cycle frames, for inserted morph frames and built morphs.
// Pure: it reads the endpoints, writes the result and keeps no state. [message thread]

enum MorphStyle : int
{
    linearBlend = 0,    // sample-wise crossfade
    spectralBlend = 1,  // per harmonic, magnitude and phase interpolated
    harmonicSweep = 2,  // as the spectral blend, harmonics lifted up to 4x in mid-morph
    spectralSwitch = 3, // per harmonic, a short switch from one endpoint to the other, lows first
    numMorphStyles = 4
};

// The names the style menus show, by style.
extern const std::array<const char*, numMorphStyles> morphStyleNames;

using MorphFrame = std::span<float, kest::Bank::kFrameSize>;
using ConstMorphFrame = std::span<const float, kest::Bank::kFrameSize>;

// Writes the frame at position 0..1 between from (0) and to (1). At or beyond the ends the
// endpoint is copied untouched. Otherwise a spectral style always, and the linear blend only
// with matchRms, finishes the frame: DC removed, the level matched to the endpoints' RMS
// interpolated (at most 8x gain) when matchRms is set, and the peak limited to 1. A style
// outside the list blends linearly. result must not alias from or to.
void generateMorphFrame (MorphFrame result, ConstMorphFrame from, ConstMorphFrame to, float position, int style, bool matchRms);
