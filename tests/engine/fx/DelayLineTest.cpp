#include "engine/fx/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr std::size_t kRequested = 2880;  // 0.06 s at 48000 Hz

// Reads at delay before each write of the impulse response; out[t] is the read at time t.
std::vector<float> impulseThrough (DelayLine& line, double delay, int length)
{
    std::vector<float> out;

    for (int t = 0; t < length; ++t)
    {
        out.push_back (line.read (delay));
        line.write (t == 0 ? 1.0f : 0.0f);
    }

    return out;
}
} // namespace

TEST (DelayLine, HoldsTheRequestedDelayPlusGuard)
{
    DelayLine line;
    line.setSize (kRequested);

    EXPECT_EQ (line.size(), kRequested + 4);
    EXPECT_DOUBLE_EQ (line.longestDelay(), static_cast<double> (kRequested + 1));
    EXPECT_EQ (line.samplesWritten(), 0u);
}

TEST (DelayLine, ImpulseLandsOnItsSample)
{
    for (const int delay : { 1, 10, static_cast<int> (kRequested) + 1 })
    {
        SCOPED_TRACE (delay);
        DelayLine line;
        line.setSize (kRequested);
        const auto out = impulseThrough (line, delay, delay + 10);

        for (int t = 0; t < static_cast<int> (out.size()); ++t)
            EXPECT_EQ (out[static_cast<std::size_t> (t)], t == delay ? 1.0f : 0.0f) << "t = " << t;
    }
}

TEST (DelayLine, FractionalDelayInterpolatesLinearly)
{
    DelayLine line;
    line.setSize (kRequested);

    // Both neighbours of a fractional read must have been written since the rewind.
    for (int t = 0; t < 10; ++t)
        line.write (0.0f);

    const auto out = impulseThrough (line, 3.25, 8);

    EXPECT_FLOAT_EQ (out[3], 0.75f);
    EXPECT_FLOAT_EQ (out[4], 0.25f);
    EXPECT_EQ (out[2], 0.0f);
    EXPECT_EQ (out[5], 0.0f);
}

TEST (DelayLine, DelayIsClampedToTheLine)
{
    struct Case
    {
        double requested;
        int landsAt;
    };

    const int longest = static_cast<int> (kRequested) + 1;
    const Case cases[] = {
        { 0.4, 1 },
        { -5.0, 1 },
        { std::numeric_limits<double>::quiet_NaN(), 1 },
        { 1.0e9, longest },
        { std::numeric_limits<double>::infinity(), longest },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        DelayLine line;
        line.setSize (kRequested);
        const auto out = impulseThrough (line, c.requested, longest + 2);

        EXPECT_EQ (out[static_cast<std::size_t> (c.landsAt)], 1.0f);
    }
}

TEST (DelayLine, RewindReadsSilenceUntilEnoughNewSamples)
{
    DelayLine line;
    line.setSize (kRequested);

    for (int t = 0; t < 100; ++t)
        line.write (1.0f);

    line.rewind();
    EXPECT_EQ (line.samplesWritten(), 0u);

    // The old samples are still in the ring, but a read never reaches behind the rewind.
    for (int t = 1; t <= 10; ++t)
    {
        EXPECT_EQ (line.read (10.0), 0.0f) << "after " << t - 1 << " writes";
        line.write (0.5f);
    }

    EXPECT_EQ (line.read (10.0), 0.5f);
    EXPECT_EQ (line.read (9.5), 0.5f);
    EXPECT_EQ (line.read (10.5), 0.0f);
}

// After a rewind, the longest delay reads silence until that many samples were written, not
// what the ring still holds from before, through every count up to the line's length and past
// it, where a full line no longer looks at the count: then, and ever after, the sample written
// that long ago.
TEST (DelayLine, TheLongestDelayReadsSilenceUntilWrittenThatFarThenItsSample)
{
    DelayLine line;
    line.setSize (kRequested);

    for (std::size_t t = 0; t < line.size(); ++t)
        line.write (-1.0f);

    line.rewind();
    const double longest = line.longestDelay();
    const auto reached = static_cast<std::size_t> (longest);
    ASSERT_EQ (static_cast<double> (reached), longest);

    // Write t + 1 is 1 + t: after t writes, the one longest ago holds t - longest + 1.
    for (std::size_t t = 0; t < 2 * line.size(); ++t)
    {
        const float expected = t >= reached ? static_cast<float> (t - reached + 1) : 0.0f;
        ASSERT_EQ (line.read (longest), expected) << "after " << t << " writes";
        line.write (static_cast<float> (t + 1));
    }
}

TEST (DelayLine, SafeWriteZeroesNonFiniteAndClamps)
{
    struct Case
    {
        float written;
        float stored;
    };

    const Case cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
        { 100.0f, 32.0f },
        { -100.0f, -32.0f },
        { 31.5f, 31.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        DelayLine line;
        line.setSize (kRequested);
        line.writeSafe (c.written);

        EXPECT_EQ (line.read (1.0), c.stored);
    }
}

TEST (DelayLine, DelayJustAboveTheWriteIndexWrapsInsteadOfOverrunning)
{
    DelayLine line;
    line.setSize (kRequested);
    const auto length = static_cast<int> (line.size());

    // Second lap: the write index is 5 and slot 0 holds the sample written 5 writes ago.
    for (int t = 0; t < length + 5; ++t)
        line.write (t == length ? 7.0f : 1.0f);

    // 5 + 1e-13 makes the read position round up to the length itself.
    EXPECT_EQ (line.read (5.0 + 1.0e-13), 7.0f);
}
