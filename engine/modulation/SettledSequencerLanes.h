#pragma once

#include "engine/modulation/LfoLanes.h"

#include <cstddef>
#include <cstdint>

namespace kest::dsp
{
// What eight voices' plain sequencers (their own phase, no swing, no smoothing) gave at the
// step counts they last stood on, lane k for the voice that stood in it: while a voice stays
// on that count, its value at a fraction f of the step is value where gate > f and +0
// otherwise, gate standing for what the step's decision, tie and gate make of it (+infinity
// for a step that sounds throughout, -infinity for a shut one). The caller takes the lanes
// only while every input of that value stands as it was when they were filled: the settings
// and the sequence, the voices' decisions and whether their sequencers started.
struct SettledSequencerLanes
{
    static constexpr int kLanes = kLfoLaneCount;

    alignas (32) const void* voices[kLanes];
    alignas (32) double counts[kLanes];     // the step counts, whole doubles
    alignas (32) float gates[kLanes];
    alignas (32) float values[kLanes];
    alignas (32) float fractions[kLanes];   // how far into its step each voice stood when last taken
    std::int32_t steps[kLanes];             // the steps those counts play
    bool taken = false;                     // every lane filled, and its inputs standing since
};

// Where the eight voices' settling step puts the sequencers' values, beside what the stepped
// sources' lanes say of the voices.
struct SettledSequencerStep
{
    std::ptrdiff_t valueOffset; // float: the sequencer's value in each voice
    float* valueLanes;          // eight floats: the values, voice k's in lane k
    double positionLimit;       // the highest phase the lanes take
};
} // namespace kest::dsp
