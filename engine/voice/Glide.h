#pragma once

#include "engine/voice/Voice.h"

#include <algorithm>
#include <cstdint>

// The pitch glide of the mono modes: a straight line in semitones over a whole number of
// internal samples, landing exactly on the note.

// Internal samples of a glide of glideSeconds at an internal rate; at least one.
inline std::int32_t glideSampleCount (float glideSeconds, double internalRate) noexcept
{
    return std::max (1, static_cast<std::int32_t> (static_cast<double> (glideSeconds) * internalRate));
}

// [audio thread] One internal sample of the voice's glide. The last step sets the note
// itself, so the sum of the steps leaves no rounding behind. Most voices do not glide: the
// mixes' voice loops keep that case in line.
inline void stepGlide (Voice& voice) noexcept
{
    if (voice.glideSamplesLeft <= 0) [[likely]]
        return;

    --voice.glideSamplesLeft;
    voice.pitch = voice.glideSamplesLeft == 0 ? static_cast<double> (voice.note) : voice.pitch + voice.glideStep;
}
