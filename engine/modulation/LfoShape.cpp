/*
 * Reads an LFO table at phases the inline fast path rejects, wrapping them into one cycle or
 * holding a one-shot's end, and reads a breakpoint contour at a clamped phase.
 */
#include "engine/modulation/LfoShape.h"

#include "engine/modulation/ExactValues.h"

#include <algorithm>

namespace kest::dsp
{
float lfoTableValueOutsideCycle (std::span<const float, kLfoTableSize> table, double phase, bool oneShot) noexcept
{
    constexpr auto kLast = static_cast<std::size_t> (kLfoTableSize - 1);

    if (oneShot && phase >= 1.0)
        return table[kLast];

    const auto x = static_cast<float> (phase * kLfoTableSize);

    // An infinite or NaN scaled phase has no entry to wrap to, so it reads entry 0.
    if (! std::isfinite (x))
        return table[0];

    const float whole = std::floor (x);
    // % keeps a negative sign: x = -0.5 floors to -1, wraps to 31, and interpolates halfway toward
    // entry 0.
    const auto wrapped = static_cast<int> (whole) % kLfoTableSize;
    const auto i = static_cast<std::size_t> (wrapped < 0 ? wrapped + kLfoTableSize : wrapped);
    const auto next = (i + 1) % static_cast<std::size_t> (kLfoTableSize);
    return table[i] + (x - whole) * (table[next] - table[i]);
}

float contourValue (const kest::Breakpoints& contour, double phase) noexcept
{
    constexpr float kMinSegmentWidth = 1.0e-9f;

    const auto t = static_cast<float> (std::clamp (phase, 0.0, 1.0));
    const int count = std::clamp (contour.count, 1, kest::Breakpoints::kMaxPoints);

    int g = 1;
    // Stops at the first point strictly past t, so a point exactly at t starts the segment.
    while (g < count && ! (contour.points[g].x > t))
        ++g;

    if (g >= count)
        return contour.points[count - 1].y;

    const auto& from = contour.points[g - 1];
    const auto& to = contour.points[g];

    if (exactlyEquals (from.curve, kest::Breakpoints::kHoldCurve))
        return from.y;

    float u = std::clamp ((t - from.x) / std::max (to.x - from.x, kMinSegmentWidth), 0.0f, 1.0f);
    // Curve 0.5 gives exponent 2: u = 0.5 becomes 0.25.
    if (! exactlyEquals (from.curve, 0.0f))
        u = std::pow (u, std::exp2 (2.0f * from.curve));

    return from.y + (to.y - from.y) * u;
}
} // namespace kest::dsp
