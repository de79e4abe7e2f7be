#include "engine/processor/DisplayFeed.h"

#include <gtest/gtest.h>

#include <limits>

// The load is the block's processing time over the time its samples last; a block shorter
// than the smoothing time (0.3 s) moves the figure by its share of that time.
TEST (DisplayFeed, LoadIsSmoothedOverTheLastBlocks)
{
    DisplayFeed feed;
    constexpr double kRate = 48000.0;

    feed.publishBlockFigures (4800, 3, kRate, 0.05); // half of its 0.1 s, weighted a third
    EXPECT_NEAR (feed.cpuLoadPercent.load(), 50.0f / 3.0f, 1.0e-4f);
    EXPECT_EQ (feed.activeVoiceCount.load(), 3);
    EXPECT_EQ (feed.lastBlockSize.load(), 4800);

    feed.publishBlockFigures (4800, 3, kRate, 0.05);
    EXPECT_NEAR (feed.cpuLoadPercent.load(), 50.0f / 3.0f + (50.0f - 50.0f / 3.0f) / 3.0f, 1.0e-4f);

    feed.publishBlockFigures (24000, 1, kRate, 0.125); // longer than the smoothing time: taken whole
    EXPECT_NEAR (feed.cpuLoadPercent.load(), 25.0f, 1.0e-4f);

    // An empty block, a stopped processor or an unusable time leave the load where it was.
    feed.publishBlockFigures (0, 0, kRate, 0.05);
    feed.publishBlockFigures (512, 0, 0.0, 0.05);
    feed.publishBlockFigures (512, 0, kRate, std::numeric_limits<double>::infinity());
    EXPECT_NEAR (feed.cpuLoadPercent.load(), 25.0f, 1.0e-4f);
    EXPECT_EQ (feed.lastBlockSize.load(), 512);

    feed.resetRunningFigures (0.0);
    EXPECT_EQ (feed.cpuLoadPercent.load(), 0.0f);
    EXPECT_EQ (feed.lastBlockSize.load(), 0);
}

TEST (DisplayFeed, MeterKeepsThePeaksAndFlagsClipsPerSide)
{
    struct Case
    {
        const char* name;
        int channels;
        float left, right;
        float peakLeft, peakRight;
        int clips;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "quiet stereo", 2, 0.25f, -0.5f, 0.25f, 0.5f, 0 },
        { "mono feeds both sides", 1, -0.75f, 0.0f, 0.75f, 0.75f, 0 },
        { "full scale clips", 2, 0.5f, -1.0f, 0.5f, 1.0f, 2 },
        { "a missing value counts as full scale", 2, nan, 0.0f, 1.0f, 0.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DisplayFeed feed;
        juce::AudioBuffer<float> buffer (c.channels, 4);
        buffer.clear();
        buffer.setSample (0, 2, c.left);
        if (c.channels > 1)
            buffer.setSample (1, 1, c.right);

        feed.publishMeterAndScope (buffer);
        EXPECT_EQ (feed.peakLevel[0].load(), c.peakLeft);
        EXPECT_EQ (feed.peakLevel[1].load(), c.peakRight);
        EXPECT_EQ (feed.clipFlags.load(), c.clips);
        EXPECT_EQ (feed.scopeFifo.getNumReady(), 4);

        // A quieter block never lowers a peak the meter has not taken yet.
        buffer.clear();
        feed.publishMeterAndScope (buffer);
        EXPECT_EQ (feed.peakLevel[0].load(), c.peakLeft);
    }
}
