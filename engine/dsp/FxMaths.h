#pragma once

#include "engine/dsp/TempoClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kest::dsp
{
// A value that recirculates through a delay line must stay finite and bounded, or one bad
// sample would ring forever.
constexpr float kLineSampleLimit = 32.0f;

// Tone, echo high-cut and similar one-pole corners stop short of Nyquist.
constexpr double kMaxCornerFraction = 0.45;

inline float safeLineSample (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -kLineSampleLimit, kLineSampleLimit) : 0.0f;
}

// Coefficient c of the glide value += (target - value) * c for a time constant in seconds.
inline float onePoleCoefficient (double sampleRate, double timeConstantSeconds) noexcept
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * timeConstantSeconds)));
}

// Coefficient of the one-pole low-pass state += (x - state) * a with its corner at frequencyHz.
inline float lowPassCoefficient (double frequencyHz, double sampleRate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-2.0 * std::numbers::pi * frequencyHz / sampleRate));
}

inline double limitCorner (double frequencyHz, double sampleRate) noexcept
{
    return std::min (kMaxCornerFraction * sampleRate, frequencyHz);
}

// Computed in double precision, so a level set in decibels lands on the nearest float gain.
inline float decibelsToGain (double decibels) noexcept
{
    return static_cast<float> (std::pow (10.0, decibels / 20.0));
}

// Rate of the modulation effects' oscillator: the free rate, or one cycle per clocked division.
inline double modulationRateHz (int clock, float freeRateHz, double beatsPerMinute) noexcept
{
    return clock == kFreeClock ? static_cast<double> (freeRateHz) : clockedRateHz (clock, beatsPerMinute);
}

constexpr float kShortestEchoSeconds = 0.001f;
constexpr float kLongestEchoSeconds = 8.0f;

// Echo time the delay glides toward: the free time, or the clocked division at the tempo
// (below 1 beat per minute counts as 1), always within the 8 s the lines hold.
inline float echoTargetSeconds (int clock, float freeSeconds, double beatsPerMinute) noexcept
{
    const float seconds = clock == kFreeClock ? freeSeconds
                                              : static_cast<float> (clockedSeconds (clock, std::max (beatsPerMinute, 1.0)));
    return std::clamp (seconds, kShortestEchoSeconds, kLongestEchoSeconds);
}

// Delay of a swept line in samples: centreSeconds moved by up to sweepSeconds as depth x sweep
// runs through -1 to 1.
inline double sweptDelaySamples (double centreSeconds, double sweepSeconds, float depth, float sweep, double sampleRate) noexcept
{
    return (static_cast<double> (depth) * sweepSeconds * static_cast<double> (sweep) + centreSeconds) * sampleRate;
}

constexpr float kPhaserBaseHz = 300.0f;
constexpr float kPhaserOctaves = 3.0f;
constexpr double kPhaserMaxFraction = 0.4;

// Corner of the phaser's all-passes: 300 Hz x 2^(3 (1 + depth x sweep)), so 2400 Hz at rest and
// 300 Hz to 19200 Hz at full depth, kept below 0.4 of the sample rate.
inline double phaserFrequencyHz (float depth, float sweep, double sampleRate) noexcept
{
    const float frequency = kPhaserBaseHz * std::exp2 (kPhaserOctaves * (1.0f + depth * sweep));
    return std::min (kPhaserMaxFraction * sampleRate, static_cast<double> (frequency));
}

// Coefficient a of the all-pass (z^-1 - a) / (1 - a z^-1), whose phase passes -90 degrees at
// frequencyHz: a = (1 - t) / (1 + t) with t = tan(pi f / rate).
inline float allPassCoefficient (double frequencyHz, double sampleRate) noexcept
{
    const double t = std::tan (std::numbers::pi * frequencyHz / sampleRate);
    return static_cast<float> ((1.0 - t) / (1.0 + t));
}

// -60 dB is a factor of 0.001 in amplitude.
constexpr double kSixtyDecibelFactor = 0.001;

// Loop gain of a recirculating line of lineSeconds so that it falls by 60 dB in decaySeconds.
inline float reverbLoopGain (double lineSeconds, float decaySeconds) noexcept
{
    return static_cast<float> (std::pow (kSixtyDecibelFactor, lineSeconds / static_cast<double> (decaySeconds)));
}

constexpr double kDampingOpenHz = 18000.0;
constexpr double kDampingClosedHz = 400.0;

// Damping low-pass in the reverb loop, swept exponentially from 18000 Hz (damping 0) to
// 400 Hz (damping 1).
inline float reverbDampingCoefficient (float damping, double sampleRate) noexcept
{
    const double corner = kDampingOpenHz * std::pow (kDampingClosedHz / kDampingOpenHz, static_cast<double> (damping));
    return lowPassCoefficient (corner, sampleRate);
}
} // namespace kest::dsp
