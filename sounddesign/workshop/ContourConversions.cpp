/*
 * Converts between the workshop's two forms of an LFO cycle. sampleBreakpoints reads a contour at
 * 32 evenly spaced times through the engine's contourValue, and breakpointsFromDrawing builds a
 * straight-segment contour back from those samples. breakpointsEqual compares two contours slot by
 * slot, so a caller can tell whether a conversion changed anything.
 */
#include "sounddesign/workshop/ContourConversions.h"

#include "engine/modulation/ExactValues.h"
#include "engine/modulation/LfoShape.h"

#include <algorithm>

namespace
{
// One point per sample plus the closing point at time 1: with 32 samples, 33 points.
constexpr int kDrawingPointCount = kShapeTableSize + 1;
constexpr double kSampleSpacing = 1.0 / kShapeTableSize;
} // namespace

ShapeTable sampleBreakpoints (const kest::Breakpoints& contour) noexcept
{
    ShapeTable samples {};
    for (int i = 0; i < kShapeTableSize; ++i)
        samples[static_cast<size_t> (i)] = kest::dsp::contourValue (contour, std::clamp (i * kSampleSpacing, 0.0, 1.0));

    return samples;
}

kest::Breakpoints breakpointsFromDrawing (const ShapeTable& drawing, bool oneShot) noexcept
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = kDrawingPointCount;

    for (int i = 0; i < kShapeTableSize; ++i)
        contour.points[i] = { static_cast<float> (i * kSampleSpacing), drawing[static_cast<size_t> (i)], 0.0f };

    contour.points[kShapeTableSize] = { 1.0f, oneShot ? drawing.back() : drawing.front(), 0.0f };

    // Every slot past the used points is zeroed, so the result compares equal under
    // breakpointsEqual to any contour built the same way.
    for (int i = kDrawingPointCount; i < kest::Breakpoints::kMaxPoints; ++i)
        contour.points[i] = {};

    return contour;
}

bool breakpointsEqual (const kest::Breakpoints& a, const kest::Breakpoints& b) noexcept
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;

    return std::equal (std::begin (a.points), std::end (a.points), std::begin (b.points),
                       [] (const auto& p, const auto& q)
                       {
                           using kest::dsp::exactlyEquals;
                           return exactlyEquals (p.x, q.x) && exactlyEquals (p.y, q.y) && exactlyEquals (p.curve, q.curve);
                       });
}
