#pragma once
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kest::dsp
{
// Clock values 0 to 9 as the LFO, modulation-effect and delay clock parameters hold them.
// Value 0 is "Free" (the rate or time parameter applies); entry 0 is therefore no division
// and must not be used as one.
constexpr int kFreeClock = 0;
constexpr int kHighestClock = 9;

// Length of one cycle or one echo in beats (quarter notes), indexed by clock value:
// "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32".
// A sequencer clock value c (0 to 8) uses entry c + 1.
inline constexpr std::array<double, kHighestClock + 1> tempoClockBeats {
    0.0, 8.0, 4.0, 2.0, 1.0, 0.75, 0.5, 1.0 / 3.0, 0.25, 0.125
};

constexpr double kSecondsPerMinute = 60.0;

// The tempo the engine assumes when the host gives none, in beats per minute.
inline constexpr double kDefaultTempo = 120.0;

// The raw parameter value as a clock 0 ("Free") to 9; not a number is "Free".
inline int tempoClockFromValue (float rawValue) noexcept
{
    return steppedChoice (rawValue, kHighestClock);
}

// Whether a clock parameter's raw value has a tempo division chosen, so that the tempo sets the
// cycle and the rate (or time) parameter beside it has no say; "Free" (below one half) leaves
// the rate in charge. The stored values are whole numbers, and not a number counts as "Free".
inline bool isTempoClock (float rawValue) noexcept
{
    constexpr float kFirstDivisionThreshold = 0.5f;
    return rawValue >= kFirstDivisionThreshold;
}

// Cycle rate of a clocked division (clock 1 to 9) at a tempo in beats per minute.
constexpr double clockedRateHz (int clock, double beatsPerMinute) noexcept
{
    return beatsPerMinute / (kSecondsPerMinute * tempoClockBeats[static_cast<std::size_t> (std::clamp (clock, 1, kHighestClock))]);
}

// Length of a clocked division (clock 1 to 9) at a tempo in beats per minute.
constexpr double clockedSeconds (int clock, double beatsPerMinute) noexcept
{
    return tempoClockBeats[static_cast<std::size_t> (std::clamp (clock, 1, kHighestClock))] * kSecondsPerMinute / beatsPerMinute;
}
} // namespace kest::dsp
