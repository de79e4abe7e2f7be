#include "engine/fx/DelayLine.h"

#include "engine/dsp/FxMaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// A size, place or count of a line as a double. They stay far below 2^63, so they convert as
// signed numbers, in one instruction, where an unsigned one takes a test of its top bit and a
// second way round; the values are the same.
double asDouble (std::uint64_t n) noexcept
{
    return static_cast<double> (static_cast<std::int64_t> (n));
}
} // namespace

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
    return asDouble (buffer.size()) - static_cast<double> (kGuardSamples - 1);
}

float DelayLine::read (double delaySamples) const noexcept
{
    const std::size_t length = buffer.size();

    if (length < kGuardSamples)
        return 0.0f;

    // Written so that a delay that is not a number reads the shortest delay instead of
    // indexing with it.
    double delay = delaySamples >= kShortestDelay ? delaySamples : kShortestDelay;
    delay = std::min (delay, longestDelay());

    // A full line holds every delay it may be asked for: the count is looked at only before.
    if (filled < length && std::ceil (delay) > static_cast<double> (filled))
        return 0.0f;

    double position = asDouble (writeIndex) - delay;
    if (position < 0.0)
        position += asDouble (length);

    auto index = static_cast<std::size_t> (static_cast<std::int64_t> (position));
    const auto fraction = static_cast<float> (position - asDouble (index));

    // A delay a hair above the write index rounds position + length up to length itself.
    if (index >= length)
        index -= length;

    const auto next = index + 1 == length ? 0 : index + 1;
    return buffer[index] + (buffer[next] - buffer[index]) * fraction;
}
