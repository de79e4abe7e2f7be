/*
 * Tests the free functions that lay out dials: makeRotaryGeometry's sizing from a control's
 * bounds, pointAtAngle's angle convention, and the modulation arc and horizontal marker derived
 * from a ui::Dial's value plus its modulationOffset. angleAt maps a proportion of the range
 * linearly onto the sweep between kStart and kEnd. setUp applies a DialCase to a fresh dial, and
 * arcOf feeds the dial's current angle into dialModulationArc, the same way a draw would.
 */
#include "editor/controls/Dial.h"
#include "editor/look/DialGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// A sweep in radians, symmetric about 0, which points straight up.
constexpr float kStart = -2.4f;
constexpr float kEnd = 2.4f;
constexpr float kTolerance = 1.0e-4f;

// Proportion 0 gives -2.4, 0.5 gives 0 and 0.25 gives -1.2.
float angleAt (double proportion)
{
    return kStart + (kEnd - kStart) * (float) proportion;
}

// A dial over [minimum, maximum] at a value, with a modulation offset.
struct DialCase
{
    double minimum, maximum, value;
    float offset;
};

std::optional<juce::Range<float>> arcOf (ui::Dial& dial)
{
    // The proportion comes from the dial, so any skew on its range is honoured.
    const auto current = angleAt (dial.valueToProportionOfLength (dial.getValue()));
    return ui::dialModulationArc (dial, current, kStart, kEnd);
}

void setUp (ui::Dial& dial, const DialCase& c)
{
    // The range is set before the value so the value is not clamped to the slider's default range.
    dial.setRange (c.minimum, c.maximum);
    dial.setValue (c.value, juce::dontSendNotification);
    dial.modulationOffset = c.offset;
}
} // namespace

TEST (RotaryGeometry, SizesFollowTheSmallerSide)
{
    struct Case
    {
        juce::Rectangle<int> area;
        float radius;
        juce::Point<float> centre;
        float knob;
    };

    // Every case fits radius = half the smaller side minus 5 and knob width = 2 × (radius − 5),
    // both floored at zero. For 16×40 that gives radius 3 and no knob. For 8×40 it gives -1, held
    // at 0. The centre is always the area's centre.
    const Case cases[] {
        { { 0, 0, 70, 70 }, 30.0f, { 35.0f, 35.0f }, 50.0f },
        { { 10, 20, 100, 60 }, 25.0f, { 60.0f, 50.0f }, 40.0f },
        { { 0, 0, 16, 40 }, 3.0f, { 8.0f, 20.0f }, 0.0f }, // too small for a knob
        { { 0, 0, 8, 40 }, 0.0f, { 4.0f, 20.0f }, 0.0f },  // narrower than the margins
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        const auto geometry = ui::makeRotaryGeometry (c.area, 0.5f, kStart, kEnd);
        EXPECT_NEAR (geometry.radius, c.radius, kTolerance);
        EXPECT_NEAR (geometry.centre.x, c.centre.x, kTolerance);
        EXPECT_NEAR (geometry.centre.y, c.centre.y, kTolerance);
        EXPECT_NEAR (geometry.knob.getWidth(), c.knob, kTolerance);
    }
}

TEST (RotaryGeometry, ASeventyPixelControl)
{
    const auto geometry = ui::makeRotaryGeometry ({ 0, 0, 70, 70 }, 0.25f, kStart, kEnd);

    EXPECT_NEAR (geometry.radius, 30.0f, kTolerance);
    EXPECT_NEAR (geometry.knob.getWidth(), 50.0f, kTolerance);
    EXPECT_NEAR (geometry.knob.getHeight(), 50.0f, kTolerance);
    // The 50-pixel knob is centred on (35, 35), so its corner sits at 35 − 25 = 10.
    EXPECT_NEAR (geometry.knob.getX(), 10.0f, kTolerance);
    EXPECT_NEAR (geometry.knob.getY(), 10.0f, kTolerance);
    EXPECT_NEAR (geometry.pointerInner, 11.4f, kTolerance);
    EXPECT_NEAR (geometry.pointerOuter, 20.1f, kTolerance);
    EXPECT_NEAR (geometry.angle, angleAt (0.25), kTolerance);
}

// Screen y grows downwards, so angle 0 lands 10 pixels above the centre and half pi lands 10 to
// the right.
TEST (RotaryGeometry, AnglesStartUpAndTurnClockwise)
{
    const juce::Point<float> centre (35.0f, 35.0f);
    const auto up = ui::pointAtAngle (centre, 10.0f, 0.0f);
    const auto right = ui::pointAtAngle (centre, 10.0f, juce::MathConstants<float>::halfPi);

    EXPECT_NEAR (up.x, 35.0f, kTolerance);
    EXPECT_NEAR (up.y, 25.0f, kTolerance);
    EXPECT_NEAR (right.x, 45.0f, kTolerance);
    EXPECT_NEAR (right.y, 35.0f, kTolerance);
}

TEST (ModulationArc, ShownOnlyAboveTheNoiseThreshold)
{
    struct Case
    {
        float offset;
        bool shown;
    };

    // On a 0–1 range, offsets of magnitude 0.00005 are hidden and 0.0002 shown, in either
    // direction. The arc and the marker agree on this.
    const Case cases[] { { 0.0f, false }, { 0.00005f, false }, { -0.00005f, false }, { 0.0002f, true }, { -0.0002f, true } };

    for (const auto& c : cases)
    {
        ui::Dial dial;
        setUp (dial, { 0.0, 1.0, 0.5, c.offset });
        EXPECT_EQ (arcOf (dial).has_value(), c.shown) << "offset " << c.offset;
        EXPECT_EQ (ui::dialModulationMarker (dial, { 0, 0, 100, 20 }, juce::Slider::LinearHorizontal).has_value(), c.shown)
            << "offset " << c.offset;
    }
}

TEST (ModulationArc, RunsBetweenTheValueAndTheClampedModulatedValue)
{
    struct Case
    {
        const char* name;
        DialCase dial;
        double from, to; // as proportions of the range
    };

    // The arc spans from the lower to the higher angle whatever the offset's sign. For 50 − 20 =
    // 30 on 0–200 it runs 0.15 to 0.25. A modulated value beyond either end is clamped, so an arc
    // of zero length still exists. -0.5 − 2 clamps to -1, giving 0.0 to 0.25.
    const Case cases[] {
        { "a tenth of the range down from a quarter", { 0.0, 200.0, 50.0, -20.0f }, 0.15, 0.25 },
        { "up from a quarter", { 0.0, 200.0, 50.0, 30.0f }, 0.25, 0.40 },
        { "at the maximum, pushed further up", { 0.0, 200.0, 200.0, 40.0f }, 1.0, 1.0 },
        { "at the minimum, pushed further down", { -1.0, 1.0, -1.0, -0.5f }, 0.0, 0.0 },
        { "past the minimum", { -1.0, 1.0, -0.5, -2.0f }, 0.0, 0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ui::Dial dial;
        setUp (dial, c.dial);

        const auto arc = arcOf (dial);
        ASSERT_TRUE (arc.has_value());
        EXPECT_NEAR (arc->getStart(), angleAt (c.from), kTolerance);
        EXPECT_NEAR (arc->getEnd(), angleAt (c.to), kTolerance);
    }
}

TEST (ModulationArc, FollowsTheSkewOfTheRange)
{
    ui::Dial dial;
    // With the skew's midpoint at 1000, that value sits at proportion 0.5, and the arc runs up to
    // wherever the dial places 2000.
    dial.setRange (20.0, 20000.0);
    dial.setSkewFactorFromMidPoint (1000.0);
    dial.setValue (1000.0, juce::dontSendNotification);
    dial.modulationOffset = 1000.0f;

    const auto arc = arcOf (dial);
    ASSERT_TRUE (arc.has_value());
    EXPECT_NEAR (arc->getStart(), angleAt (0.5), kTolerance);
    EXPECT_NEAR (arc->getEnd(), angleAt (dial.valueToProportionOfLength (2000.0)), kTolerance);
    EXPECT_GT (arc->getEnd(), angleAt (0.57)) << "a linear reading would stop at 0.55";
}

TEST (ModulationMarker, OnlyHorizontalDialsGetOne)
{
    ui::Dial dial;
    setUp (dial, { 0.0, 100.0, 50.0, -25.0f });

    // 50 − 25 = 25 is proportion 0.25, so x = 10 + 200 × 0.25 = 60. The marker is a vertical
    // stroke from 7 above to 7 below the bounds' centre line at y = 35.
    const auto marker = ui::dialModulationMarker (dial, { 10, 20, 200, 30 }, juce::Slider::LinearHorizontal);
    ASSERT_TRUE (marker.has_value());
    EXPECT_NEAR (marker->getStartX(), 10.0f + 200.0f * 0.25f, kTolerance);
    EXPECT_NEAR (marker->getEndX(), marker->getStartX(), kTolerance);
    EXPECT_NEAR (marker->getStartY(), 35.0f - 7.0f, kTolerance);
    EXPECT_NEAR (marker->getEndY(), 35.0f + 7.0f, kTolerance);

    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::TwoValueHorizontal })
        EXPECT_FALSE (ui::dialModulationMarker (dial, { 10, 20, 200, 30 }, style).has_value()) << "style " << (int) style;

    juce::Slider plain;
    plain.setRange (0.0, 100.0);
    EXPECT_FALSE (ui::dialModulationArc (plain, 0.0f, kStart, kEnd).has_value()) << "only a dial has an offset to show";
}
