#pragma once

#include "engine/ParameterIds.h"

// What the engine-wide clocks add per internal sample, derived from the smoothed parameters,
// the tempo, the transport and the rate. They stand as long as those do, so the render takes
// them once and keeps them; each is exactly the quotient a single clock step would divide.
struct ModulationClockSteps
{
    static constexpr int kLfoCount = kest::kLfoCount;

    double lfoIncrements[kLfoCount] {}; // engine phase gained per internal sample
    double lfoClockedHz[kLfoCount] {};  // cycle rate of a clocked LFO; 0 when it runs on its rate
    bool lfoLockedToSong[kLfoCount] {}; // a clocked LFO in transport playback while the host reports a position
    bool anyLfoLockedToSong {};         // any of the above: the clocks step every LFO alike without one
    double lfoCycleBeats[kLfoCount] {}; // beats per cycle of a clocked LFO
    double seqStepBeats {};             // beats per sequencer step
    double seqStepAdvance {};           // sequencer steps per internal sample
    double songAdvance {};              // quarter notes per internal sample
    bool songPositionValid {};
    bool transportPlaying {};
    double tempo {};                    // beats per minute they were taken at
};
