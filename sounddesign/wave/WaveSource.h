#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/ShapeTable.h"

#include <algorithm>
#include <cmath>

// What a wave view's source index names: 0 to 5 the oscillators A to F, -1 to -3 the LFOs,
// -4 the sequencer steps. The motion sources' shape-table and contour slot is the bitwise
// complement of the index.
namespace wavesource
{
inline constexpr int kLastOscillator = 5;
inline constexpr int kFirstLfo = -1;
inline constexpr int kLastLfo = -3;
inline constexpr int kSequencer = -4;

constexpr bool isOscillator (int source) noexcept { return source >= 0 && source <= kLastOscillator; }
constexpr bool isLfo (int source) noexcept { return source <= kFirstLfo && source >= kLastLfo; }
constexpr bool isSequencer (int source) noexcept { return source == kSequencer; }
constexpr bool isMotion (int source) noexcept { return source < 0 && source >= kSequencer; }

// Shape-table slot (0 to 3) of a motion source, also the contour of an LFO.
constexpr int motionSlot (int source) noexcept { return ~source; }

// The oscillator's first parameter, its scan; bend, asymmetry, sync, fold and phase
// distortion follow in that order.
// A and B have eight parameters each from index 0; C to F nine each (their enable switch
// last) from index 97.
constexpr int firstParameter (int oscillator) noexcept
{
    return oscillator < 2 ? oscillator * 8 : oscillator * 9 + 79;
}

static_assert (firstParameter (1) == param::bScan && firstParameter (2) == param::cScan && firstParameter (5) == param::fScan);
static_assert (param::aBend - param::aScan == 1 && param::aAsym - param::aScan == 2 && param::aSync - param::aScan == 3
               && param::aFold - param::aScan == 4 && param::aPD - param::aScan == 5);
static_assert (param::fPD - param::fScan == 5);

constexpr int lfoModeParameter (int lfo) noexcept { return param::lfo1Mode + motionSlot (lfo); }

// Rounds halves away from zero (1.5 -> 2), as every frame choice from a scan position does.
inline int frameIndexForScan (int frameCount, float scan) noexcept
{
    const int last = std::clamp (frameCount, 1, kest::Bank::kMaxFrames) - 1;
    if (! std::isfinite (scan))
        return 0;
    return static_cast<int> (std::clamp (std::lround (static_cast<float> (last) * scan), 0L, static_cast<long> (last)));
}

// The steps of the sequencer in use: "seqSteps" truncated, within 1 to 32.
inline int sequencerStepCount (float seqSteps) noexcept
{
    if (! std::isfinite (seqSteps))
        return kShapeTableSize;
    return std::clamp (static_cast<int> (std::clamp (seqSteps, 1.0f, static_cast<float> (kShapeTableSize))), 1, kShapeTableSize);
}
} // namespace wavesource
