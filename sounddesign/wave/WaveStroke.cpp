/*
 * Maps between plot coordinates and values or point indices, and fills in the indices a drag
 * skips. The y mapping and its inverse share kValueScale, so a drawn value reads back at the
 * height where it was drawn.
 */
#include "sounddesign/wave/WaveStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wavestroke
{
float yForValue (juce::Rectangle<float> plot, float value) noexcept
{
    // With plot y 0 and height 100, value 1 sits at y 6, value 0 at y 50 and value -1 at y 94.
    return plot.getY() + 0.5f * plot.getHeight() - kValueScale * plot.getHeight() * value;
}

float valueAtY (juce::Rectangle<float> plot, float y) noexcept
{
    const float scale = kValueScale * plot.getHeight();
    // A zero, negative or non-finite height returns 0 instead of dividing by it.
    if (! (scale > 0.0f))
        return 0.0f;
    return std::clamp ((0.5f * plot.getHeight() + plot.getY() - y) / scale, -1.0f, 1.0f);
}

int pointAtX (juce::Rectangle<float> plot, float x, int pointCount, bool cells) noexcept
{
    if (pointCount < 1 || ! (plot.getWidth() > 0.0f))
        return 0;

    // For points, the width holds pointCount - 1 gaps; for cells, it holds pointCount cells,
    // truncated. With width 100 and 5 entries, x 99 gives 3.96, which truncates to point 3, or
    // 4.95, which gives cell 4.
    const float m = static_cast<float> (cells ? pointCount : pointCount - 1);
    const float position = m * (x - plot.getX()) / plot.getWidth();
    if (! std::isfinite (position))
        return 0;
    return static_cast<int> (std::clamp (position, 0.0f, static_cast<float> (pointCount - 1)));
}

void fillDrawnSpan (std::span<float> values, int lastIndex, int index, float value) noexcept
{
    const auto size = static_cast<int> (values.size());
    if (index < 0 || index >= size)
        return;

    if (lastIndex < 0 || lastIndex >= size)
    {
        values[static_cast<size_t> (index)] = value;
        return;
    }

    const float start = values[static_cast<size_t> (lastIndex)];
    const int span = std::abs (index - lastIndex);
    const int direction = index < lastIndex ? -1 : 1;

    // Fills lastIndex up to, but not including, index. For example, with lastIndex 2 holding 0 and
    // a new value 0.9 at index 5, indices 2, 3 and 4 get 0, 0.3 and 0.6.
    for (int k = 0; k < span; ++k)
        values[static_cast<size_t> (lastIndex + direction * k)] = start + (value - start) * static_cast<float> (k) / static_cast<float> (span);

    // Set, not computed: the line's rounding must not move the point under the mouse.
    values[static_cast<size_t> (index)] = value;
}
} // namespace wavestroke
