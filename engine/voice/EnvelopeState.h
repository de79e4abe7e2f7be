#pragma once

#include <cstdint>

enum class EnvelopeStage : std::int32_t
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

// One attack-decay-sustain-release envelope of a voice, stepped at the internal rate.
// The default record is an idle envelope at level 0.
struct EnvelopeState
{
    float level {};              // linear position 0..1
    float releaseStep {};        // level decrement per internal sample while releasing
    float output {};             // level shaped by the segment's curve
    float releaseStartLevel {};
    float releaseStartOutput {};
    EnvelopeStage stage { EnvelopeStage::idle };
    double loopTime {};          // seconds into attack plus decay while looping
    float position {};           // display position: 0..1 attack and decay, 2 sustain, 3..4 release
    bool looping {};             // has run in loop mode since it last started
};
