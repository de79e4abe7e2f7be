/*
 * Drives the output meter from a real processor by writing the processor's peak and clip atomics
 * and calling the timer by hand, with a clock the fixture advances. Each tick takes the published
 * values, leaving zeros behind, then moves the bars, peak markers, clip light and readout by the
 * elapsed time. Tests cover the fall and hold, the dB mapping with its -60 floor, clamped and
 * backward clock steps, resets by mouse and keys, painting and the accessibility value.
 */
#include "editor/monitor/OutputMeter.h"
#include "editor/theme/ThemeState.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/MousePress.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One timer tick at 30 Hz.
constexpr double kTick = 1.0 / 30.0;

// A meter on a real processor whose clock the test moves.
class OutputMeterTest : public ::testing::Test
{
protected:
    void tickAfter (double seconds)
    {
        // Moves the injected clock before the callback, so the meter sees exactly the given step,
        // which may be negative.
        nowMs += seconds * 1000.0;
        meter.timerCallback();
    }

    void feed (float left, float right, int clip = 0)
    {
        // Writes what the audio thread would publish; the next tick takes it.
        processor.peakLevel[0] = left;
        processor.peakLevel[1] = right;
        processor.clipFlags = clip;
    }

    const ScopedThemeReset themeReset;
    double nowMs = 5000.0;
    KestProcessor processor;
    // Declared after processor and nowMs, so both exist when the meter is built; the clock is read
    // through the lambda on each tick.
    OutputMeter meter { processor, [this] { return nowMs; } };
};
} // namespace

TEST_F (OutputMeterTest, FullScaleJumpsAtOnceThenBarFallsAndMarkerHoldsOneSecond)
{
    feed (1.0f, 0.0f, 1);
    tickAfter (kTick);
    EXPECT_EQ (meter.getLevelDb (0), 0.0f);
    EXPECT_EQ (meter.getLevelDb (1), -60.0f);
    EXPECT_EQ (meter.getReadoutText(), "0.0");
    EXPECT_TRUE (meter.isClipLatched());
    EXPECT_EQ (processor.clipFlags.load(), 0) << "the flags are taken, not read";
    EXPECT_EQ (processor.peakLevel[0].load(), 0.0f);

    double heldFor = 0.0;
    for (int tick = 0; tick < 30; ++tick)
    {
        tickAfter (kTick);
        if (juce::exactlyEqual (meter.getPeakDb (0), 0.0f))
            heldFor += kTick;
    }
    // Thirty ticks are one second, in which the bar falls about 30 dB from full scale.
    EXPECT_NEAR (meter.getLevelDb (0), -30.0f, 1.0f);
    // heldFor adds a tick for each one on which the marker is still exactly 0 dB; the tolerance
    // allows one tick either way.
    EXPECT_NEAR (heldFor, 1.0, kTick + 1e-9);
    EXPECT_TRUE (meter.isClipLatched()) << "the light stays until a reset";

    // Then the marker falls at 18 dB/s, never below the bar.
    const float before = meter.getPeakDb (0);
    for (int tick = 0; tick < 15; ++tick)
        tickAfter (kTick);
    // Fifteen ticks are half a second, so at 18 dB/s the marker drops 9 dB.
    EXPECT_NEAR (meter.getPeakDb (0), before - 9.0f, 0.5f);
    EXPECT_GE (meter.getPeakDb (0), meter.getLevelDb (0));
}

TEST_F (OutputMeterTest, PeaksMapOntoTheScale)
{
    struct Case
    {
        float peak;
        float levelDb;
        const char* readout;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.5 is 20·log10(0.5) ≈ -6.02 dB; 0.0005 is about -66 dB and 4.0 about +12 dB, which are held
    // at the -60 floor (read out as "-inf") and at 0 dB; NaN also lands on the floor.
    for (const auto& c : { Case { 0.0f, -60.0f, "-inf" }, Case { 0.0005f, -60.0f, "-inf" },
                           Case { 0.5f, -6.0206f, "-6.0" }, Case { 4.0f, 0.0f, "0.0" },
                           Case { nan, -60.0f, "-inf" } })
    {
        SCOPED_TRACE (c.peak);
        // A new meter for each case, so no hold or fall from an earlier case carries over; it
        // shares the fixture's processor and clock.
        OutputMeter fresh (processor, [this] { return nowMs; });
        feed (c.peak, 0.0f);
        nowMs += kTick * 1000.0;
        fresh.timerCallback();
        EXPECT_NEAR (fresh.getLevelDb (0), c.levelDb, 1e-3f);
        EXPECT_EQ (fresh.getReadoutText(), c.readout);
    }
}

TEST_F (OutputMeterTest, ALongStallCountsAsTwoSecondsAndABackwardClockAsNone)
{
    feed (1.0f, 1.0f);
    tickAfter (kTick);
    tickAfter (5.0);
    EXPECT_EQ (meter.getLevelDb (0), -60.0f);
    // The marker held one of the two seconds and fell for the other at 18 dB/s (5 s would have
    // taken it to the floor).
    EXPECT_NEAR (meter.getPeakDb (0), -36.0f, 1e-4f);

    feed (0.5f, 0.5f);
    tickAfter (kTick);
    const float level = meter.getLevelDb (0);
    // A negative step moves nothing: the bar stays where the last tick left it.
    tickAfter (-3.0);
    EXPECT_EQ (meter.getLevelDb (0), level);
}

TEST_F (OutputMeterTest, PeaksCollectedBeforeTheMeterExistedAreDropped)
{
    // Both clip flags and full scale are published before any meter exists; the constructor clears
    // them all.
    feed (1.0f, 1.0f, 3);
    OutputMeter fresh (processor, [this] { return nowMs; });
    EXPECT_EQ (processor.peakLevel[0].load(), 0.0f);
    EXPECT_EQ (processor.peakLevel[1].load(), 0.0f);
    EXPECT_EQ (processor.clipFlags.load(), 0);
    nowMs += kTick * 1000.0;
    fresh.timerCallback();
    EXPECT_EQ (fresh.getReadoutText(), "-inf");
    EXPECT_FALSE (fresh.isClipLatched());
}

TEST_F (OutputMeterTest, ClickReturnAndSpaceResetMarkersToTheBarsAndClearTheLight)
{
    const std::function<void()> resets[] {
        [this] { meter.mouseDown (leftPressAt (meter, { 10.0f, 10.0f })); },
        [this] { EXPECT_TRUE (meter.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); },
        [this] { EXPECT_TRUE (meter.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))); },
    };
    for (size_t way = 0; way < std::size (resets); ++way)
    {
        SCOPED_TRACE (way);
        // Each way starts from the same state: full scale left, half scale right, both clip flags,
        // then 0.2 s so the bars fall below the held markers.
        feed (1.0f, 0.5f, 3);
        tickAfter (kTick);
        tickAfter (0.2);
        // A flag raised after the last tick, which the reset must clear as well.
        processor.clipFlags = 2;
        ASSERT_EQ (meter.getPeakDb (0), 0.0f);

        resets[way]();
        EXPECT_EQ (meter.getPeakDb (0), meter.getLevelDb (0));
        EXPECT_EQ (meter.getPeakDb (1), meter.getLevelDb (1));
        EXPECT_GT (meter.getLevelDb (0), -60.0f) << "the markers go to the bars, not to the floor";
        EXPECT_FALSE (meter.isClipLatched());
        EXPECT_EQ (processor.clipFlags.load(), 0);

        // The reset markers fall with their bars at once: no hold is left.
        tickAfter (kTick);
        EXPECT_LT (meter.getPeakDb (0), 0.0f);
    }
    EXPECT_FALSE (meter.keyPressed (juce::KeyPress ('a')));
}

TEST_F (OutputMeterTest, PaintsTheBarInItsThreeZonesWithMarkerAndClipLight)
{
    meter.setBounds (0, 0, 110, 51);
    // 20·log10(0.0316) ≈ -30 dB.
    feed (1.0f, 0.0316f, 1); // right -30 dBFS
    tickAfter (kTick);

    const ComponentSnapshot shot (meter);
    const juce::Colour amber (0xffd79524), red (0xffe64d59);
    // Row 22 crosses the left bar and row 36 the right; along row 22 the colour changes zone as x
    // rises towards the scale's end.
    EXPECT_TRUE (shot.pixelIs (30, 22, palette::accent4));
    EXPECT_TRUE (shot.pixelIs (95, 22, amber));
    EXPECT_TRUE (shot.pixelIs (101, 22, red));
    EXPECT_TRUE (shot.pixelIs (103, 22, palette::text)) << "the marker at the scale's end";
    EXPECT_TRUE (shot.pixelIs (40, 36, palette::accent4));
    EXPECT_TRUE (shot.pixelIs (80, 36, palette::background)) << "the right bar ends at -30 dBFS";

    bool clipIsRed = false;
    // Searches a small region at the top right for any pixel within 24 of red, rather than one
    // exact pixel.
    for (int x = 80; x < 105 && ! clipIsRed; ++x)
        for (int y = 3; y < 12 && ! clipIsRed; ++y)
            clipIsRed = shot.pixelIs (x, y, red, 24);
    EXPECT_TRUE (clipIsRed);
}

TEST_F (OutputMeterTest, AssistiveTechnologyReadsTheReadout)
{
    meter.setBounds (0, 0, 110, 51);
    // Put on the desktop before the handler is asked for, and taken off again at the end of the
    // test.
    meter.addToDesktop (0);
    auto* handler = meter.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getTitle(), "Stereo output level");
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_TRUE (value->isReadOnly());
    EXPECT_EQ (value->getCurrentValueAsString(), "Peak -inf dBFS");

    feed (1.0f, 0.0f, 1);
    tickAfter (kTick);
    EXPECT_EQ (value->getCurrentValueAsString(), "Peak 0.0 dBFS, clipped");
    meter.removeFromDesktop();
}
