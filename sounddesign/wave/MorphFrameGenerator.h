#pragma once

#include "engine/Bank.h"

#include <array>
#include <memory>
#include <span>

// Blends between two single-cycle frames, for inserted morph frames and built morphs.
// [message thread]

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

// Writes the frames between two endpoints. The endpoints' transforms and levels are taken once,
// for all the frames of one build; the endpoints are read, not copied, so they must stay as
// they are while the generator is used.
class MorphFrameGenerator
{
public:
    MorphFrameGenerator (ConstMorphFrame from, ConstMorphFrame to);
    ~MorphFrameGenerator();

    // As generateMorphFrame below, between this generator's endpoints.
    void generate (MorphFrame result, float position, int style, bool matchRms);

private:
    struct Spectra;

    ConstMorphFrame from, to;
    double rmsFrom, rmsTo;
    std::unique_ptr<Spectra> spectra;
};

// Writes the frame at position 0..1 between from (0) and to (1). At or beyond the ends the
// endpoint is copied untouched. Otherwise a spectral style always, and the linear blend only
// with matchRms, finishes the frame: DC removed, the level matched to the endpoints' RMS
// interpolated (at most 8x gain) when matchRms is set, and the peak limited to 1. A style
// outside the list blends linearly. result must not alias from or to.
void generateMorphFrame (MorphFrame result, ConstMorphFrame from, ConstMorphFrame to, float position, int style, bool matchRms);
