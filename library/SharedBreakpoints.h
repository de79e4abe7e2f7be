#pragma once

#include "engine/Breakpoints.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

// The enabled contour of these points, in order.
inline kest::Breakpoints enabledContour (std::span<const kest::Breakpoints::Point> points) noexcept
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = static_cast<std::int32_t> (points.size());
    std::copy (points.begin(), points.end(), contour.points);
    return contour;
}

// A new immutable copy of a contour for a factory record to share by reference count, so
// copies of the record share one contour instead of copying 65 points each.
inline std::shared_ptr<const kest::Breakpoints> copyBreakpointsShared (const kest::Breakpoints& contour)
{
    return std::make_shared<const kest::Breakpoints> (contour);
}
