#pragma once

#include <juce_graphics/juce_graphics.h>

#include <span>

// The geometry of a wave view's plot and of a stroke drawn into it. A value v of -1..1 sits
// at 44 % of the plot height above (v > 0) or below the centre line, so a full-scale wave keeps
// a small margin. Pure functions of their arguments. [message thread]
namespace wavestroke
{
inline constexpr float kValueScale = 0.44f;

// Where a value is drawn.
float yForValue (juce::Rectangle<float> plot, float value) noexcept;

// The value a mouse height stands for: the inverse of yForValue, clamped to -1..1.
float valueAtY (juce::Rectangle<float> plot, float y) noexcept;

// The point a mouse position writes, 0..pointCount - 1. Cells divide the width into equal steps
// (the sequencer); otherwise the points sit on the width's ends and between, and the last one
// is reached only at the right edge.
int pointAtX (juce::Rectangle<float> plot, float x, int pointCount, bool cells) noexcept;

// One drag step: writes value at index and, when the previous step's index is known (not -1),
// a straight line from the value already at that index to the new one, so a fast drag leaves
// no gaps. Indices outside values are ignored.
void fillDrawnSpan (std::span<float> values, int lastIndex, int index, float value) noexcept;
} // namespace wavestroke
