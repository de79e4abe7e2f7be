#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A ring of single-precision samples read at a fractional delay with linear interpolation.
// It counts the samples written since it was last rewound and reads silence where none were
// written yet, so rewinding stands in for clearing the buffer and costs the same at any length.
class DelayLine
{
public:
    // Room kept beyond the longest delay: a read at delay d touches the slots behind
    // ceil(d), and the longest delay is the length minus this.
    static constexpr std::size_t kGuardSamples = 4;
    static constexpr double kShortestDelay = 1.0;

    // [message thread] Allocates maximumDelay + 4 zeros; the only allocating member.
    void setSize (std::size_t samples);

    // [audio thread]
    void rewind() noexcept
    {
        writeIndex = 0;
        filled = 0;
    }

    // [audio thread]
    void write (float x) noexcept
    {
        buffer[writeIndex] = x;
        writeIndex = writeIndex + 1 == buffer.size() ? 0 : writeIndex + 1;
        filled = filled < buffer.size() ? filled + 1 : filled;
    }

    // [audio thread] Writes x made safe for a recirculating line: not finite becomes 0,
    // anything else is held within -32 to 32.
    void writeSafe (float x) noexcept;

    // [audio thread] The sample written delaySamples ago (clamped to 1 .. length - 3), so a
    // delay of 1 is the sample written last; 0 until ceil(delay) samples have been written
    // since the last rewind.
    float read (double delaySamples) const noexcept;

    std::size_t size() const noexcept { return buffer.size(); }
    double longestDelay() const noexcept;
    std::uint64_t samplesWritten() const noexcept { return filled; }

private:
    std::vector<float> buffer;
    std::uint64_t writeIndex = 0;
    std::uint64_t filled = 0;
};
