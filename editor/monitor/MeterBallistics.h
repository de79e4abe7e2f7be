#pragma once

#include <juce_core/juce_core.h>

// How the output meter's bars and peak markers move: pure functions of the last state, the
// largest sample magnitude since the previous look and the time that passed.
namespace meter
{
inline constexpr float kFloorDb = -60.0f;
inline constexpr float kCeilingDb = 0.0f;
inline constexpr float kBarFallDbPerSecond = 30.0f;
inline constexpr float kPeakFallDbPerSecond = 18.0f;
inline constexpr float kPeakHoldSeconds = 1.0f;

// A stalled message thread (a modal dialog, a host busy loading) must not make the bars drop
// through the whole scale in one tick and jump back: a tick counts at most this long.
inline constexpr double kLongestStepSeconds = 2.0;

struct ChannelBallistics
{
    float levelDb = kFloorDb;
    float peakDb = kFloorDb;
    float peakHold = 0.0f;
};

// A sample magnitude in dBFS on the meter's scale: -60 for silence, 0 for anything at or over
// full scale.
float magnitudeToMeterDb (float magnitude) noexcept;

// The seconds between two ticks of the millisecond clock, clamped to 0..kLongestStepSeconds.
double tickSeconds (double previousMs, double nowMs) noexcept;

// One tick: the bar jumps up to the new peak at once and falls at 30 dB/s; the marker follows the
// bar up, holds a second, then falls at 18 dB/s and never below the bar.
void advanceChannel (ChannelBallistics& channel, float peakMagnitude, double dtSeconds) noexcept;

// The number over the bars: the marker in dBFS with one decimal, "-inf" at the floor.
juce::String meterReadoutText (float peakDb);
} // namespace meter
