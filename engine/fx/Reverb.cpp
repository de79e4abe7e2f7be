/*
 * Runs the reverb one stereo frame at a time. Each process() call reads the eight line taps,
 * low-passes them, then writes the pre-delayed, diffused input plus the matrix feedback into the
 * lines; the output is built from the taps read before that write. prepare() sizes every line for
 * the rate and forgets the taken settings, so the next process() takes the coefficients again at
 * that rate.
 */
#include "engine/fx/Reverb.h"

#include "engine/dsp/FxMaths.h"

#include <cmath>

namespace kest::fx
{
namespace
{
struct ReverbLineRow
{
    double baseSeconds;  // at size 0.5 the lengths are scaled by 1.25
    int inputChannel;    // 0 left, 1 right
    float inputSign;
};

// Lengths spread from 29.7 ms to 79.9 ms, channels alternating; the second half takes its
// input inverted.
constexpr std::array<ReverbLineRow, Reverb::kNumLines> kLineRows { {
    { 0.0297, 0, 1.0f },
    { 0.0371, 1, 1.0f },
    { 0.0411, 0, 1.0f },
    { 0.0437, 1, 1.0f },
    { 0.0531, 0, -1.0f },
    { 0.0617, 1, -1.0f },
    { 0.0713, 0, -1.0f },
    { 0.0799, 1, -1.0f },
} };

struct DiffuserRow
{
    double leftSeconds;
    double rightSeconds;  // the left length plus 0.7 ms
};

constexpr std::array<DiffuserRow, Reverb::kDiffuserStages> kDiffuserRows { {
    { 0.0047, 0.0054 },
    { 0.0073, 0.0080 },
    { 0.0113, 0.0120 },
    { 0.0137, 0.0144 },
} };

// The size setting from 0 to 1 maps to a length factor of 0.5 + 1.5 x size: 0 gives 0.5, 0.5 gives
// 1.25 and 1 gives 2, so the longest line reaches 0.0799 x 2 = 0.1598 s, within kLineSeconds.
constexpr double kShortestSizeFactor = 0.5;
constexpr double kSizeFactorSpan = 1.5;
constexpr float kDiffuserGain = 0.65f;
constexpr float kInputGain = 0.18f;
// 0.25 x the sum of all lines minus the line itself is the feedback matrix 0.25 J - I.
constexpr float kMatrixShare = 0.25f;
constexpr double kSecondsPerMillisecond = 0.001;
} // namespace

void Reverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    takenSizeAndDecay.forget();
    takenDamping.forget();

    for (auto& line : preDelayLines)
        line.setSize (static_cast<std::size_t> (sampleRate * kPreDelaySeconds));

    for (auto& line : lines)
        line.setSize (static_cast<std::size_t> (sampleRate * kLineSeconds));

    for (auto& line : diffuserLines)
        line.setSize (static_cast<std::size_t> (sampleRate * kDiffuserSeconds));
}

void Reverb::reset() noexcept
{
    for (auto& line : preDelayLines)
        line.rewind();

    for (auto& line : lines)
        line.rewind();

    for (auto& line : diffuserLines)
        line.rewind();

    dampingState = {};
}

float Reverb::diffuse (int channel, float x) noexcept
{
    float v = x;

    for (int j = 0; j < kDiffuserStages; ++j)
    {
        const auto& row = kDiffuserRows[static_cast<std::size_t> (j)];
        auto& line = diffuserLines[static_cast<std::size_t> (channel * kDiffuserStages + j)];
        // Each stage is a Schroeder all-pass: it outputs the delayed value minus 0.65 times its
        // input, and it stores the input plus 0.65 times that output.
        const float tap = line.read ((channel == 0 ? row.leftSeconds : row.rightSeconds) * sampleRate);
        const float y = tap - kDiffuserGain * v;
        line.writeSafe (v + kDiffuserGain * y);
        v = y;
    }

    return v;
}

void Reverb::takeCoefficients (const Settings& settings) noexcept
{
    if (takenSizeAndDecay.moved ({ settings.size, settings.decaySeconds }))
    {
        const double sizeFactor = kShortestSizeFactor + kSizeFactorSpan * static_cast<double> (settings.size);

        for (std::size_t k = 0; k < kLineRows.size(); ++k)
            loopGains[k] = dsp::reverbLoopGain (sizeFactor * kLineRows[k].baseSeconds, settings.decaySeconds);
    }

    if (takenDamping.moved ({ settings.damping }))
        dampingCoefficient = dsp::reverbDampingCoefficient (settings.damping, sampleRate);
}

float Reverb::process (StereoFrame& frame, const Settings& settings) noexcept
{
    const double sizeFactor = kShortestSizeFactor + kSizeFactorSpan * static_cast<double> (settings.size);
    takeCoefficients (settings);

    std::array<float, kNumLines> taps {};
    float energy = 0.0f;
    float dampedSum = 0.0f;

    for (std::size_t k = 0; k < kLineRows.size(); ++k)
    {
        taps[k] = lines[k].read (kLineRows[k].baseSeconds * sampleRate * sizeFactor);
        energy += std::abs (taps[k]);
        // This is a one-pole low-pass per line, in which the state moves toward the tap by the
        // damping coefficient: a coefficient of 1 copies the tap unfiltered, and smaller ones
        // darken the loop.
        dampingState[k] += (taps[k] - dampingState[k]) * dampingCoefficient;
    }

    for (const float state : dampingState)
        dampedSum += state;

    const float xL = frame.left;
    const float xR = frame.right;
    const float level = settings.level;
    // The pre-delay never drops below one sample; 20 ms at 48000 Hz reads 960 samples back.
    const double preDelaySamples = std::max (1.0, static_cast<double> (settings.preDelayMs) * sampleRate * kSecondsPerMillisecond);

    const float preLeft = preDelayLines[0].read (preDelaySamples);
    preDelayLines[0].writeSafe (xL * level);
    // The input adds to the energy only while the level is above 0, so during the ring-out the
    // eight taps alone decide when the tail has gone silent.
    energy += std::abs (xL * level);

    const float preRight = preDelayLines[1].read (preDelaySamples);
    preDelayLines[1].writeSafe (xR * level);
    energy += std::abs (xR * level);

    const std::array<float, 2> diffused { diffuse (0, preLeft), diffuse (1, preRight) };

    for (std::size_t k = 0; k < kLineRows.size(); ++k)
    {
        const auto& row = kLineRows[k];
        const float fedBack = (kMatrixShare * dampedSum - dampingState[k]) * loopGains[k];
        lines[k].writeSafe (fedBack + kInputGain * row.inputSign * diffused[static_cast<std::size_t> (row.inputChannel)]);
    }

    // Even lines make the left sum and odd lines the right; subtracting the second half undoes
    // its inverted input.
    const float a = 0.5f * (taps[1] + taps[3] - taps[5] - taps[7]);
    const float b = 0.5f * (taps[0] + taps[2] - taps[4] - taps[6]);
    const float mid = 0.5f * (a + b);
    // At width 1 the left output is b and the right is a; at width 0 both sides are the mid value
    // (a + b) / 2.
    const float side = 0.5f * (b - a) * settings.width;

    // The dry share shrinks with mix only while the level is on. At level 0 the input passes whole
    // while the wet tail still rings at mix, and mix 0.3 at level 1 leaves 0.7 dry.
    const float dry = 1.0f - settings.mix * level;
    frame.left = dry * xL + settings.mix * (mid + side);
    frame.right = dry * xR + settings.mix * (mid - side);

    return energy;
}
} // namespace kest::fx
