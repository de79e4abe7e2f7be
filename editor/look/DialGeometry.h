#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The arithmetic behind the look-and-feel's slider drawing, apart from any painting. Angles are
// in radians, 0 pointing up and growing clockwise, as the framework's arcs take them.
namespace ui
{
// Offsets this small are rounding noise from the engine, not modulation worth showing.
inline constexpr float kModulationDisplayThreshold = 0.0001f;

struct RotaryGeometry
{
    juce::Point<float> centre;
    float radius = 0.0f;         // of the track and the value arc
    float angle = 0.0f;          // of the current value
    juce::Rectangle<float> knob; // bounding square of the knob circle
    float pointerInner = 0.0f;   // pointer's extent, as distances from the centre
    float pointerOuter = 0.0f;
};

RotaryGeometry makeRotaryGeometry (juce::Rectangle<int> area, float sliderPos, float startAngle, float endAngle) noexcept;

juce::Point<float> pointAtAngle (juce::Point<float> centre, float radius, float angle) noexcept;

bool showsModulation (float modulationOffset) noexcept;

// The value plus its offset, kept inside the range.
double modulatedValue (double value, double offset, double minimum, double maximum) noexcept;

// The arc between the current angle and the modulated value's angle, lower end first.
juce::Range<float> modulationArcAngles (float startAngle, float endAngle, float currentAngle, double modulatedProportion) noexcept;

// The vertical tick across a horizontal track at the modulated value.
juce::Line<float> linearModulationMarker (juce::Rectangle<int> area, double modulatedProportion) noexcept;

// What a slider shows of its modulation: only a ui::Dial whose offset is large enough shows any.
// Proportions come from the slider itself, so a skewed range is respected.
// [message thread]
std::optional<juce::Range<float>> dialModulationArc (juce::Slider& slider, float currentAngle, float startAngle, float endAngle);
std::optional<juce::Line<float>> dialModulationMarker (juce::Slider& slider, juce::Rectangle<int> area, juce::Slider::SliderStyle style);
} // namespace ui
