/*
 * Runs one stereo sample through the echo. It glides the delay time, reads both lines at that
 * delay and filters each tap through a low-cut and then a high-cut one-pole. It then writes the
 * input, plus the filtered repeats limited by tanh (crossed when ping-ponging), back into the
 * lines. prepare must run before process, since it sizes the lines that read and write index into.
 */
#include "engine/fx/EchoDelay.h"

#include "engine/dsp/FxMaths.h"

#include <cmath>

namespace kest::fx
{
void EchoDelay::prepare (double newSampleRate, float newSmoothingCoefficient, float timeSeconds)
{
    sampleRate = newSampleRate;
    smoothingCoefficient = newSmoothingCoefficient;
    currentTime = timeSeconds;
    takenLowCut.forget();
    takenHighCut.forget();

    // The size truncates sampleRate * 8 to whole samples, e.g. 384000 at 48 kHz, so the lines can
    // hold the longest echo time.
    for (auto& line : lines)
        line.setSize (static_cast<std::size_t> (sampleRate * kLineSeconds));
}

void EchoDelay::reset() noexcept
{
    for (auto& line : lines)
        line.rewind();

    // The glide state currentTime is deliberately left alone, so a reset does not jump the echo
    // time.
    lowCutState = {};
    highCutState = {};
}

// The low cut subtracts a one-pole low-pass of the tap from the tap, giving a high-pass. The high
// cut is a second one-pole low-pass on that result. Both states are per channel.
float EchoDelay::filterRepeat (int channel, float tap, float lowCoefficient, float highCoefficient) noexcept
{
    const auto c = static_cast<std::size_t> (channel);
    lowCutState[c] += (tap - lowCutState[c]) * lowCoefficient;
    const float highPassed = tap - lowCutState[c];
    highCutState[c] += (highPassed - highCutState[c]) * highCoefficient;
    return highCutState[c];
}

void EchoDelay::takeCoefficients (const Settings& settings) noexcept
{
    if (takenLowCut.moved ({ settings.lowCutHz }))
        lowCutCoefficient = dsp::lowPassCoefficient (static_cast<double> (settings.lowCutHz), sampleRate);

    if (takenHighCut.moved ({ settings.highCutHz }))
        highCutCoefficient = dsp::lowPassCoefficient (dsp::limitCorner (static_cast<double> (settings.highCutHz), sampleRate), sampleRate);
}

float EchoDelay::process (StereoFrame& frame, const Settings& settings) noexcept
{
    // The time glides a second time after the parameter smoothing, also when clocked.
    const float target = dsp::echoTargetSeconds (settings.clock, settings.timeSeconds, settings.tempo);
    // A one-pole glide with the chain's smoothing coefficient: each sample closes that fraction of
    // the gap to the target.
    currentTime += (target - currentTime) * smoothingCoefficient;

    // read clamps this to 1 .. longestDelay and returns 0 until enough samples were written since
    // the last rewind.
    const double delaySamples = static_cast<double> (currentTime) * sampleRate;
    const float tapLeft = lines[0].read (delaySamples);
    const float tapRight = lines[1].read (delaySamples);

    // Coefficients are brought up to date before filtering, so a moved cut applies from this very
    // sample.
    takeCoefficients (settings);
    const float filteredLeft = filterRepeat (0, tapLeft, lowCutCoefficient, highCutCoefficient);
    const float filteredRight = filterRepeat (1, tapRight, lowCutCoefficient, highCutCoefficient);

    // Ping-pong feeds the mono input into the left line only and crosses the two lines'
    // repeats, so successive echoes alternate sides.
    const float ping = settings.pingPong;
    const float level = settings.level;
    const float xL = frame.left;
    const float xR = frame.right;

    // At ping 0 each line takes its own filtered repeat and its own input times level. At ping 1
    // the left line takes the right repeat plus the mono input, and the right line takes only the
    // left repeat. writeSafe zeroes non-finite sums and holds the rest within -32 to 32.
    lines[0].writeSafe (settings.feedback * std::tanh (ping * filteredRight + (1.0f - ping) * filteredLeft)
                        + (1.0f - ping) * level * xL + ping * level * (xL + xR) * 0.5f);
    lines[1].writeSafe (settings.feedback * std::tanh (ping * filteredLeft + (1.0f - ping) * filteredRight)
                        + (1.0f - ping) * level * xR);

    // The output uses the unfiltered taps, so only later repeats are filtered. Example: mix 0.5,
    // level 1 gives dry 0.5.
    const float dry = 1.0f - settings.mix * level;
    frame.left = dry * xL + settings.mix * tapLeft;
    frame.right = dry * xR + settings.mix * tapRight;

    // The chain hands this sum to the delay tail's measure, together with the level.
    return std::abs (tapLeft) + std::abs (xL * level) + std::abs (tapRight) + std::abs (xR * level);
}
} // namespace kest::fx
