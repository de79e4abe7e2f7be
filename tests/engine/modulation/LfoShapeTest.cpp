/*
 * Checks the two shape readers against worked values. lfoTableValue reads a wavetable at a phase
 * with linear interpolation, wrapping or holding at the end. contourValue reads a breakpoint
 * contour whose segments bend by their curve. contourOf builds the enabled contours the second
 * test reads, and each test runs a table of cases through one reader.
 */
#include "engine/modulation/LfoShape.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace kest::dsp;

kest::Breakpoints contourOf (std::initializer_list<kest::Breakpoints::Point> points)
{
    kest::Breakpoints contour;
    contour.enabled = true;
    // count is taken from the list's length, so the reader sees exactly the points given.
    contour.count = static_cast<std::int32_t> (points.size());
    int i = 0;
    for (const auto& p : points)
        contour.points[i++] = p;
    return contour;
}
} // namespace

TEST (LfoShape, TableInterpolatesAndWrapsFromTheLastEntryToTheFirst)
{
    // Each entry holds its own index, so a correct reading equals the fractional index; the cases
    // assume 32 entries, e.g. phase 10.25/32 lands a quarter of the way from 10 to 11.
    std::array<float, kLfoTableSize> table {};
    for (int i = 0; i < kLfoTableSize; ++i)
        table[static_cast<size_t> (i)] = static_cast<float> (i);

    struct Case { double phase; bool oneShot; float value; };
    const Case cases[] = {
        { 0.0, false, 0.0f },
        { 1.0 / 64.0, false, 0.5f },
        { 10.25 / 32.0, false, 10.25f },
        { 31.5 / 32.0, false, 15.5f },  // halfway from 31 back to 0
        { 31.5 / 32.0, true, 15.5f },
        { 1.0, true, 31.0f },           // a finished one-shot holds the last point
        { 1.0, false, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (lfoTableValue (table, c.phase, c.oneShot), c.value) << c.phase << (c.oneShot ? " one-shot" : "");
}

TEST (LfoShape, ContourSegmentsBendByTheirCurveAndHoldAtCurveTwo)
{
    // A rising segment from y -1 at x 0 to y 1 at x 1, bent by the first point's curve; e.g. curve
    // 1 at phase 0.5 gives u^4 = 0.0625, so -1 + 2 * 0.0625 = -0.875.
    const auto ramp = [] (float curve) { return contourOf ({ { 0.0f, -1.0f, curve }, { 1.0f, 1.0f, 0.0f } }); };

    struct Case { const char* name; kest::Breakpoints contour; double phase; float value; };
    const Case cases[] = {
        { "straight", ramp (0.0f), 0.25, -0.5f },
        { "curve 0.5 squares", ramp (0.5f), 0.5, -0.5f },          // u^2 = 0.25
        { "curve -0.5 takes the root", ramp (-0.5f), 0.25, 0.0f }, // u^0.5 = 0.5
        { "curve 1 is the fourth power", ramp (1.0f), 0.5, -0.875f },
        { "hold", ramp (2.0f), 0.9, -1.0f },
        { "end", ramp (0.0f), 1.0, 1.0f },
        { "beyond the end", ramp (0.0f), 1.5, 1.0f },
        { "before the start", ramp (0.0f), -0.5, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (contourValue (c.contour, c.phase), c.value, 1.0e-6f) << c.name;

    // Two points at x 0.5 make a vertical jump; the later one wins from 0.5 on.
    const auto jump = contourOf ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    EXPECT_FLOAT_EQ (contourValue (jump, 0.49), 0.0f);
    EXPECT_FLOAT_EQ (contourValue (jump, 0.5), 1.0f);
}
