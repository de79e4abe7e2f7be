/*
 * Checks the conversions between a breakpoint contour and a sampled table, and the equality tests
 * for contours and workshop snapshots. contourOf builds contours from point lists and
 * randomDrawing gives seeded drawings. sampleBreakpoints turns a contour into samples at x = i/32,
 * and breakpointsFromDrawing turns a drawing back into straight points; the round-trip test ties
 * the two together. The equality tests check that every field and every slot counts, and that a
 * NaN makes two values unequal, as float == does.
 */
#include "sounddesign/workshop/ContourConversions.h"
#include "sounddesign/workshop/WorkshopSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// Points fill the first slots in order and count is their number; slots beyond count keep whatever
// a default Breakpoints holds.
kest::Breakpoints contourOf (std::initializer_list<kest::Breakpoints::Point> points)
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = static_cast<std::int32_t> (points.size());
    int i = 0;
    for (const auto& point : points)
        contour.points[i++] = point;
    return contour;
}

// The fixed seed makes each drawing the same on every run, so a failure repeats; values lie in
// [-1, 1).
ShapeTable randomDrawing (unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    ShapeTable drawing {};
    for (auto& sample : drawing)
        sample = value (random);
    return drawing;
}
} // namespace

TEST (ContourConversions, HeldStepAfterALinearRise)
{
    // A curve of 2 on the middle point holds its y for the whole segment after it. The first
    // segment, with curve 0, rises linearly: sample i sits at x = i/32, so t = i/16 and y = -1 +
    // 2i/16, and sample 8 gives 0.
    const auto samples = sampleBreakpoints (contourOf ({ { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } }));

    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (samples[static_cast<size_t> (i)], -1.0f + 2.0f * (float) i / 16.0f) << "sample " << i;
    // Sample 15 is the last of the rise, one step short of the top: -1 + 2*15/16 = 0.875.
    EXPECT_FLOAT_EQ (samples[15], 0.875f);
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ (samples[static_cast<size_t> (i)], 1.0f) << "sample " << i << " lies in the held step";
}

TEST (ContourConversions, CurveOfOneIsTheFourthPower)
{
    // With curve 1 the fraction along the segment is raised to the fourth power: at sample 16, t =
    // 0.5, so y = 0.5 - 0.0625 = 0.4375.
    const auto samples = sampleBreakpoints (contourOf ({ { 0.0f, 0.5f, 1.0f }, { 1.0f, -0.5f, 0.0f } }));

    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (samples[static_cast<size_t> (i)], 0.5 - std::pow (i / 32.0, 4.0), 1.0e-6) << "sample " << i;
}

TEST (ContourConversions, CoincidentPointsEvaluateWithoutDividingByZero)
{
    // Two points share x = 0.5, a segment of zero width; at x = 0.5 the later point's y of 1 is
    // the one sampled.
    const auto samples = sampleBreakpoints (contourOf ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } }));

    for (const float sample : samples)
        EXPECT_TRUE (std::isfinite (sample));
    EXPECT_EQ (samples[16], 1.0f);
}

TEST (ContourConversions, DrawingBecomesThirtyThreeStraightPoints)
{
    const auto drawing = randomDrawing (7);

    for (const bool oneShot : { false, true })
    {
        SCOPED_TRACE (oneShot ? "one shot" : "looping");
        const auto contour = breakpointsFromDrawing (drawing, oneShot);

        EXPECT_TRUE (contour.enabled);
        ASSERT_EQ (contour.count, 33);
        EXPECT_TRUE (validateBreakpoints (contour));
        for (int i = 0; i < 32; ++i)
        {
            // Point i sits exactly on sample i's x, so sampling there returns the drawn value
            // unchanged.
            EXPECT_EQ (contour.points[i].x, (float) i / 32.0f);
            EXPECT_EQ (contour.points[i].y, drawing[static_cast<size_t> (i)]);
            EXPECT_EQ (contour.points[i].curve, 0.0f);
        }
        // The closing point at x = 1 repeats the last sample for a one-shot, holding it. For a
        // looping cycle it repeats the first sample, so the wrap back to the start is continuous.
        EXPECT_EQ (contour.points[32].x, 1.0f);
        EXPECT_EQ (contour.points[32].y, oneShot ? drawing[31] : drawing[0]) << "a looping cycle closes on its first sample";
        // Unused slots come back zeroed, and breakpointsEqual compares them too, so two
        // conversions of one drawing compare equal.
        for (int i = 33; i < kest::Breakpoints::kMaxPoints; ++i)
        {
            EXPECT_EQ (contour.points[i].x, 0.0f) << "slot " << i;
            EXPECT_EQ (contour.points[i].y, 0.0f) << "slot " << i;
            EXPECT_EQ (contour.points[i].curve, 0.0f) << "slot " << i;
        }
    }
}

TEST (ContourConversions, SamplingTheConvertedDrawingGivesItBackExactly)
{
    for (const unsigned seed : { 1u, 2u, 3u })
        for (const bool oneShot : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "seed " << seed << (oneShot ? ", one shot" : ", looping"));
            const auto drawing = randomDrawing (seed);
            // Equality is exact because every sample lands on a breakpoint, where a straight
            // segment gives its start y with no interpolation.
            EXPECT_EQ (sampleBreakpoints (breakpointsFromDrawing (drawing, oneShot)), drawing);
        }
}

TEST (ContourConversions, ContoursCompareEverySlot)
{
    const auto base = contourOf ({ { 0.0f, 0.2f, 0.0f }, { 0.4f, -0.3f, 2.0f }, { 1.0f, 0.1f, -0.5f } });
    EXPECT_TRUE (breakpointsEqual (base, base));

    struct Case
    {
        const char* name;
        void (*change) (kest::Breakpoints&);
    };
    // Each case changes one thing in a copy of base. Slots 40 and 50 lie beyond count 3, so unused
    // slots take part in the comparison as well.
    const Case cases[] = {
        { "enabled flag", [] (kest::Breakpoints& c) { c.enabled = false; } },
        { "count", [] (kest::Breakpoints& c) { c.count = 2; } },
        { "curve of a point in use", [] (kest::Breakpoints& c) { c.points[1].curve = 1.0f; } },
        { "slot beyond the count", [] (kest::Breakpoints& c) { c.points[40].y = 0.5f; } },
        { "a NaN, equal to nothing", [] (kest::Breakpoints& c) { c.points[50].x = std::numeric_limits<float>::quiet_NaN(); } },
    };
    for (const auto& c : cases)
    {
        auto other = base;
        c.change (other);
        EXPECT_FALSE (breakpointsEqual (base, other)) << c.name;
    }

    auto nan = base;
    nan.points[0].y = std::numeric_limits<float>::quiet_NaN();
    // The comparison uses float equality, so a NaN in the same slot of both sides makes a contour
    // unequal even to itself.
    EXPECT_FALSE (breakpointsEqual (nan, nan)) << "a NaN never equals, even itself";
}

TEST (WorkshopSnapshot, EqualOnlyWhenEveryPartIsEqual)
{
    WorkshopSnapshot base;
    base.values = { 0.5f, 2.0f, 1.0f };
    base.drawing = randomDrawing (4);
    base.breakpoints = breakpointsFromDrawing (base.drawing, false);
    EXPECT_TRUE (snapshotsEqual (base, base));

    // Each copy differs from base in one part: the number of values, one value, the last drawing
    // sample, a contour slot beyond count, or a NaN.
    auto shorter = base;
    shorter.values.pop_back();
    auto value = base;
    value.values[1] = 2.5f;
    auto drawing = base;
    drawing.drawing[31] += 0.25f;
    auto contour = base;
    contour.breakpoints.points[60].curve = 0.5f;
    auto notANumber = base;
    notANumber.values[0] = std::numeric_limits<float>::quiet_NaN();

    EXPECT_FALSE (snapshotsEqual (base, shorter));
    EXPECT_FALSE (snapshotsEqual (base, value));
    EXPECT_FALSE (snapshotsEqual (base, drawing));
    EXPECT_FALSE (snapshotsEqual (base, contour));
    EXPECT_FALSE (snapshotsEqual (notANumber, notANumber));
}
