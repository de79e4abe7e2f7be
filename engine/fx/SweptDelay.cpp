/*
 * Runs one channel of a chorus or flanger per call. It reads the tap at the swept delay, then
 * writes the input plus the tanh of the previous tap times the feedback, so the returned part
 * always stays smaller than the feedback amount.
 */
#include "engine/fx/SweptDelay.h"

#include "engine/dsp/FxMaths.h"

#include <cmath>

namespace kest::fx
{
void SweptDelay::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& line : lines)
        line.setSize (static_cast<std::size_t> (sampleRate * kLineSeconds));
}

void SweptDelay::reset() noexcept
{
    for (auto& line : lines)
        line.rewind();

    lastOutput = {};
}

float SweptDelay::process (int channel, float x, float sweep, float depth, float feedback) noexcept
{
    const auto c = static_cast<std::size_t> (channel);
    const float tap = lines[c].read (dsp::sweptDelaySamples (times.centreSeconds, times.sweepSeconds, depth, sweep, sampleRate));

    // The fed-back value is the output one sample older than the tap just read.
    lines[c].writeSafe (x + std::tanh (lastOutput[c]) * feedback);
    lastOutput[c] = tap;
    return tap;
}
} // namespace kest::fx
