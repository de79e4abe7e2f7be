/*
 * Checks the wavestroke helpers that turn mouse positions over a plot rectangle into point indexes
 * and values, and that fill the points a drag passes over. The fixed plot runs from x 12 to 112
 * and from y 27 to 77, so each case below can be checked by hand.
 */
#include "sounddesign/wave/WaveStroke.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
const juce::Rectangle<float> plot { 12.0f, 27.0f, 100.0f, 50.0f };
} // namespace

TEST (WaveStroke, PointsSitOnTheWidthsEndsAndCellsDivideIt)
{
    struct Case
    {
        float x;
        int pointCount;
        bool cells;
        int expected;
    };

    // In point mode the index is (x - 12) / 100 × (count - 1), truncated and clamped, so 111.9
    // gives 30.969, read as 30. In cell mode the width is divided into count cells of 12.5 each,
    // and the right edge stays in the last cell.
    const Case cases[] {
        { 12.0f, 32, false, 0 },      // left edge
        { 111.9f, 32, false, 30 },    // the last point only at the right edge
        { 112.0f, 32, false, 31 },
        { 400.0f, 32, false, 31 },    // beyond the plot: clamped
        { -50.0f, 32, false, 0 },
        { 12.0f + 12.49f, 8, true, 0 }, // eight cells of 12.5
        { 12.0f + 12.5f, 8, true, 1 },
        { 111.99f, 8, true, 7 },
        { 112.0f, 8, true, 7 },
        { 62.0f, 1024, false, 511 },  // 1023 * 0.5 truncated
    };

    for (const auto& c : cases)
        EXPECT_EQ (wavestroke::pointAtX (plot, c.x, c.pointCount, c.cells), c.expected) << "x " << c.x << ", " << c.pointCount << " points";
}

TEST (WaveStroke, HeightsMapToValuesAndBackWithinFullScale)
{
    for (const float value : { -1.0f, -0.5f, 0.0f, 0.25f, 1.0f })
        EXPECT_NEAR (wavestroke::valueAtY (plot, wavestroke::yForValue (plot, value)), value, 1e-6f);

    // A value of 0 sits at the plot's vertical centre, 27 + 25 = 52; heights outside the plot
    // clamp to ±1, and a zero-height plot gives 0.
    EXPECT_FLOAT_EQ (wavestroke::yForValue (plot, 0.0f), 52.0f);
    EXPECT_EQ (wavestroke::valueAtY (plot, -100.0f), 1.0f);
    EXPECT_EQ (wavestroke::valueAtY (plot, 500.0f), -1.0f);
    EXPECT_EQ (wavestroke::valueAtY ({ 0.0f, 0.0f, 10.0f, 0.0f }, 3.0f), 0.0f);
}

TEST (WaveStroke, ADragStepDrawsAStraightLineEndingOnTheNewValue)
{
    std::array<float, 8> values {};
    values.fill (0.5f);

    // A previous index of -1 means there is no earlier point, so only index 2 is written.
    wavestroke::fillDrawnSpan (values, -1, 2, 1.0f);
    EXPECT_EQ (values, (std::array<float, 8> { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }));

    // From the value already at index 2 down to -1 at index 6, then back leftwards to index 0.
    wavestroke::fillDrawnSpan (values, 2, 6, -1.0f);
    EXPECT_EQ (values, (std::array<float, 8> { 0.5f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, 0.5f }));
    // Going leftwards from -1 at index 6 to 0.25 at index 4 puts the midpoint -0.375 on index 5.
    wavestroke::fillDrawnSpan (values, 6, 4, 0.25f);
    EXPECT_EQ (values[4], 0.25f);
    EXPECT_FLOAT_EQ (values[5], -0.375f);

    // The same index again only rewrites that point.
    wavestroke::fillDrawnSpan (values, 4, 4, 0.75f);
    EXPECT_EQ (values[4], 0.75f);
    EXPECT_FLOAT_EQ (values[5], -0.375f);
}
