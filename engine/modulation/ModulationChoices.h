#pragma once

#include <cstdint>

// Choices of the stepped parameters that drive the modulation sources, as the truncated
// parameter value holds them.

// "lfo1Mode" to "lfo3Mode".
enum class LfoPlayback : std::int32_t
{
    noteRetrigger = 0, // the voice's own phase, restarted with the note
    freeRunning = 1,   // the engine-wide phase
    transport = 2,     // the engine-wide phase, locked to the host position when clocked
    oneShot = 3        // the voice's own phase, stopping at the end of one cycle
};

// "seqDirection".
enum class SeqDirection : std::int32_t
{
    forward = 0,
    reverse = 1,
    pingPong = 2,
    random = 3
};

// "seqQuant": how a sequencer route to a tune parameter is rounded.
enum class SeqQuantise : std::int32_t
{
    continuous = 0,
    semitones = 1,
    minorScale = 2
};
