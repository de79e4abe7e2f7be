#pragma once

#include "engine/fx/DelayLine.h"

#include <array>

namespace kest::fx
{
// A stereo delay line whose delay an oscillator sweeps around a centre, with tanh-bounded
// feedback of its own previous output: the chorus (18 ms +- 9 ms) and the flanger
// (3 ms +- 2.7 ms) differ only in their times.
class SweptDelay
{
public:
    struct Times
    {
        double centreSeconds;
        double sweepSeconds;  // at full depth
    };

    static constexpr Times chorusTimes { 0.018, 0.009 };
    static constexpr Times flangerTimes { 0.003, 0.0027 };

    // Room for the longest swept delay of either effect.
    static constexpr double kLineSeconds = 0.06;

    explicit SweptDelay (Times sweptTimes) noexcept : times (sweptTimes) {}

    // [message thread]
    void prepare (double newSampleRate);

    // [audio thread]
    void reset() noexcept;

    // [audio thread] The channel's tap at the swept delay; then writes x plus the fed-back
    // previous output. sweep is the oscillator value -1 to 1 for this channel.
    float process (int channel, float x, float sweep, float depth, float feedback) noexcept;

private:
    Times times;
    double sampleRate = 48000.0;
    std::array<DelayLine, 2> lines;
    std::array<float, 2> lastOutput {};
};
} // namespace kest::fx
