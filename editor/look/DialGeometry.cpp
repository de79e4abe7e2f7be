/*
 * Works out slider-drawing geometry without painting: the rotary layout, points at an angle, and
 * the modulation arc or marker. Modulation comes only from a Dial whose offset passes the
 * threshold. The offset is added and clamped to the range, then turned into a proportion by the
 * slider itself.
 */
#include "editor/look/DialGeometry.h"

#include "editor/controls/Dial.h"

#include <cmath>

namespace ui
{
namespace
{
constexpr int kRotaryMargin = 5;
constexpr float kKnobInset = 5.0f;
constexpr float kPointerInnerFraction = 0.38f;
constexpr float kPointerOuterFraction = 0.67f;
constexpr float kMarkerHalfLength = 7.0f;

std::optional<double> dialModulatedProportion (juce::Slider& slider)
{
    // Any slider that is not a Dial shows no modulation.
    const auto* dial = dynamic_cast<const Dial*> (&slider);

    if (dial == nullptr || ! showsModulation (dial->modulationOffset))
        return std::nullopt;

    // Clamped first, so the arc never runs past the track's ends. Example: value 0.9, offset 0.3,
    // range 0 to 1 gives 1.0.
    const auto value = modulatedValue (slider.getValue(), dial->modulationOffset, slider.getMinimum(), slider.getMaximum());
    return slider.valueToProportionOfLength (value);
}
} // namespace

RotaryGeometry makeRotaryGeometry (juce::Rectangle<int> area, float sliderPos, float startAngle, float endAngle) noexcept
{
    // The centre of the area reduced by the margin on every side is the area's own centre; taking
    // it directly keeps it right for areas narrower than the margins, where reducing collapses
    // the rectangle against one side.
    const auto usableWidth = (float) juce::jmax (area.getWidth() - 2 * kRotaryMargin, 0);
    const auto usableHeight = (float) juce::jmax (area.getHeight() - 2 * kRotaryMargin, 0);

    RotaryGeometry geometry;
    geometry.centre = area.toFloat().getCentre();
    // Example: a 60 by 40 area leaves 50 by 30, so the radius is 15 around the area's centre.
    geometry.radius = juce::jmin (usableWidth, usableHeight) * 0.5f;
    // sliderPos 0 gives startAngle, 1 gives endAngle, linearly between.
    geometry.angle = startAngle + sliderPos * (endAngle - startAngle);

    // A control too small for a knob gets none rather than a mirrored one.
    const auto knobDiameter = juce::jmax (2.0f * (geometry.radius - kKnobInset), 0.0f);
    // Radius 15 gives a knob of diameter 20 whose square starts 5 in from the circle's bounds; a
    // radius under 5 gives diameter 0.
    geometry.knob = { geometry.centre.x - geometry.radius + kKnobInset, geometry.centre.y - geometry.radius + kKnobInset,
                      knobDiameter, knobDiameter };
    // With radius 15 the pointer runs from 5.7 to 10.05 out from the centre.
    geometry.pointerInner = kPointerInnerFraction * geometry.radius;
    geometry.pointerOuter = kPointerOuterFraction * geometry.radius;
    return geometry;
}

juce::Point<float> pointAtAngle (juce::Point<float> centre, float radius, float angle) noexcept
{
    // y is subtracted because screen y grows downward: angle 0 gives a point straight above the
    // centre, a quarter turn one to its right.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

bool showsModulation (float modulationOffset) noexcept
{
    // Strictly greater, so an offset of exactly the threshold shows nothing.
    return std::abs (modulationOffset) > kModulationDisplayThreshold;
}

double modulatedValue (double value, double offset, double minimum, double maximum) noexcept
{
    return juce::jlimit (minimum, maximum, value + offset);
}

juce::Range<float> modulationArcAngles (float startAngle, float endAngle, float currentAngle, double modulatedProportion) noexcept
{
    const auto modulatedAngle = startAngle + (endAngle - startAngle) * (float) modulatedProportion;
    // Ordered so the range is valid whether modulation pushes the value up or down.
    return { juce::jmin (modulatedAngle, currentAngle), juce::jmax (modulatedAngle, currentAngle) };
}

juce::Line<float> linearModulationMarker (juce::Rectangle<int> area, double modulatedProportion) noexcept
{
    // Proportion 0 lands on the left edge and 1 on the right; the tick is 14 pixels tall, centred
    // vertically.
    const auto x = (float) area.getX() + (float) area.getWidth() * (float) modulatedProportion;
    const auto yc = (float) area.getY() + (float) area.getHeight() * 0.5f;
    return { x, yc - kMarkerHalfLength, x, yc + kMarkerHalfLength };
}

std::optional<juce::Range<float>> dialModulationArc (juce::Slider& slider, float currentAngle, float startAngle, float endAngle)
{
    if (const auto proportion = dialModulatedProportion (slider))
        return modulationArcAngles (startAngle, endAngle, currentAngle, *proportion);

    return std::nullopt;
}

std::optional<juce::Line<float>> dialModulationMarker (juce::Slider& slider, juce::Rectangle<int> area, juce::Slider::SliderStyle style)
{
    // Only horizontal linear sliders get a marker; other styles show none even when modulated.
    if (style != juce::Slider::LinearHorizontal)
        return std::nullopt;

    if (const auto proportion = dialModulatedProportion (slider))
        return linearModulationMarker (area, *proportion);

    return std::nullopt;
}
} // namespace ui
