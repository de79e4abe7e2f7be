/*
 * Implements the meter's ballistics as pure functions: decibel conversion, a clamped tick length,
 * one step of bar and marker movement, and the readout text.
 */
#include "editor/monitor/MeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace meter
{
float magnitudeToMeterDb (float magnitude) noexcept
{
    // The negated test sends NaN to the floor as well as zero and negative input.
    if (! (magnitude > 0.0f))
        return kFloorDb;

    // For example 0.5 gives about -6.0 dB, 1e-4 gives -80 which clamps to -60, and 2.0 gives +6
    // which clamps to 0.
    return std::clamp (std::max (20.0f * std::log10 (magnitude), kFloorDb), kFloorDb, kCeilingDb);
}

double tickSeconds (double previousMs, double nowMs) noexcept
{
    const double seconds = (nowMs - previousMs) * 0.001;
    if (! std::isfinite (seconds))
        return 0.0;
    return std::clamp (seconds, 0.0, kLongestStepSeconds);
}

void advanceChannel (ChannelBallistics& channel, float peakMagnitude, double dtSeconds) noexcept
{
    const auto dt = static_cast<float> (dtSeconds);
    const float target = magnitudeToMeterDb (peakMagnitude);
    channel.levelDb = std::max (channel.levelDb - dt * kBarFallDbPerSecond, target);

    // The bar met or passed the marker, so the marker rides it and its hold restarts.
    if (channel.levelDb >= channel.peakDb)
    {
        channel.peakDb = channel.levelDb;
        channel.peakHold = kPeakHoldSeconds;
        return;
    }

    channel.peakHold -= dt;
    if (channel.peakHold <= 0.0f)
        channel.peakDb = std::max (channel.peakDb - dt * kPeakFallDbPerSecond, channel.levelDb);
}

juce::String meterReadoutText (float peakDb)
{
    if (peakDb <= kFloorDb)
        return "-inf";
    return juce::String (peakDb, 1);
}
} // namespace meter
