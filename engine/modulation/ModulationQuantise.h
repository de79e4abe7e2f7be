#pragma once

#include "engine/dsp/Pitch.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace kest::dsp
{
// Degrees of the natural minor scale in semitones above its root.
inline constexpr std::array<int, 7> minorScale { 0, 2, 3, 5, 7, 8, 10 };

// The octaves searched cover the tune parameters' +-24 semitones with room to spare.
inline constexpr int kLowestQuantiseOctave = -60;
inline constexpr int kHighestQuantiseOctave = 60;

// Nearest whole semitone, halves away from zero.
inline float roundToSemitone (float semitones) noexcept
{
    return std::round (semitones);
}

// Nearest note of the minor scale rooted on every octave from -60 to 60 semitones. Notes are
// tried from the lowest up and only a strictly nearer one replaces the best, so a value
// halfway between two notes takes the lower.
inline float nearestMinorScaleNote (float semitones) noexcept
{
    float best = static_cast<float> (kLowestQuantiseOctave);
    float bestDistance = std::abs (semitones - best);

    for (int octave = kLowestQuantiseOctave; octave <= kHighestQuantiseOctave; octave += static_cast<int> (kSemitonesPerOctave))
    {
        for (const int degree : minorScale)
        {
            const auto note = static_cast<float> (octave + degree);
            const float distance = std::abs (semitones - note);
            if (distance < bestDistance)
            {
                best = note;
                bestDistance = distance;
            }
        }
    }

    return best;
}

// "seqQuant" below 1.5 rounds to semitones, above it to the minor scale.
inline float quantiseSemitones (float semitones, float seqQuant) noexcept
{
    constexpr float kMinorScaleThreshold = 1.5f;
    return seqQuant < kMinorScaleThreshold ? roundToSemitone (semitones) : nearestMinorScaleNote (semitones);
}
} // namespace kest::dsp
