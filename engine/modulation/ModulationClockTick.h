#pragma once

#include "engine/ParameterIds.h"

#include <cstdint>

// What the engine-wide clocks hand the voices for one internal sample: where the shared LFO
// phases and the shared sequencer stand, and the per-sample constants every voice needs.
struct ModulationClockTick
{
    static constexpr int kLfoCount = kest::kLfoCount;

    double lfoPhases[kLfoCount] {};   // engine phase of each LFO, 0..1
    double lfoClockedHz[kLfoCount] {}; // cycle rate of a clocked LFO; 0 when it runs on its rate
    double seqPosition {};            // engine sequencer position in steps, not wrapped
    double seqStepAdvance {};         // steps per internal sample
};
