#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// The curve of a cable or wire: it leaves its start upwards and enters its end from below, both
// control points shifted sideways by fan so the wires of one route page spread apart.
inline juce::Path makeCableCurve (juce::Point<float> start, juce::Point<float> end, float fan)
{
    constexpr float kBendShare = 0.4f;
    constexpr float kSmallestBend = 45.0f;
    const float bend = std::max (kBendShare * std::abs (end.y - start.y), kSmallestBend);

    juce::Path path;
    path.startNewSubPath (start);
    path.cubicTo (start.x + fan, start.y - bend, end.x + fan, end.y + bend, end.x, end.y);
    return path;
}
