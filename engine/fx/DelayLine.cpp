#include "engine/fx/DelayLine.h"

#include "engine/dsp/FxMaths.h"

#include <algorithm>
#include <cmath>

void DelayLine::setSize (std::size_t samples)
{
    buffer.assign (samples + kGuardSamples, 0.0f);
    rewind();
}

void DelayLine::writeSafe (float x) noexcept
{
    write (kest::dsp::safeLineSample (x));
}

double DelayLine::longestDelay() const noexcept
{
    return static_cast<double> (buffer.size()) - static_cast<double> (kGuardSamples - 1);
}

float DelayLine::read (double delaySamples) const noexcept
{
    if (buffer.size() < kGuardSamples)
        return 0.0f;

    // Written so that a delay that is not a number reads the shortest delay instead of
    // indexing with it.
    double delay = delaySamples >= kShortestDelay ? delaySamples : kShortestDelay;
    delay = std::min (delay, longestDelay());

    if (std::ceil (delay) > static_cast<double> (filled))
        return 0.0f;

    const auto length = static_cast<double> (buffer.size());
    double position = static_cast<double> (writeIndex) - delay;

    if (position < 0.0)
        position += length;

    auto index = static_cast<std::size_t> (position);
    const auto fraction = static_cast<float> (position - static_cast<double> (index));

    // A delay a hair above the write index rounds position + length up to length itself.
    if (index >= buffer.size())
        index -= buffer.size();

    const auto next = index + 1 == buffer.size() ? 0 : index + 1;
    return buffer[index] + (buffer[next] - buffer[index]) * fraction;
}
