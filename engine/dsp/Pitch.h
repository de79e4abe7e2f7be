#pragma once

#include <cmath>

// Equal-tempered pitch in semitones (MIDI note numbers, fractions allowed) and frequency.
namespace kest::dsp
{
constexpr double kConcertPitchHz = 440.0;   // note 69, A4
constexpr double kConcertPitchNote = 69.0;
constexpr double kSemitonesPerOctave = 12.0;

// Frequency ratio of an interval in semitones.
inline double semitoneRatio (double semitones) noexcept
{
    return std::exp2 (semitones / kSemitonesPerOctave);
}

// Frequency in Hz of a pitch in semitones.
inline double noteFrequency (double pitch) noexcept
{
    return kConcertPitchHz * semitoneRatio (pitch - kConcertPitchNote);
}
} // namespace kest::dsp
