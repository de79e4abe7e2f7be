/*
 * Compares two contours on the stored bits of each field rather than with ==, over all kMaxPoints
 * points, so unused points past count must match too.
 */
#pragma once

#include "engine/Breakpoints.h"

#include <bit>
#include <cstdint>

namespace kest::test
{
// The same contour bit for bit, unused points included.
inline bool sameContour (const kest::Breakpoints& a, const kest::Breakpoints& b)
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;

    for (int i = 0; i < kest::Breakpoints::kMaxPoints; ++i)
        for (const auto field : { &kest::Breakpoints::Point::x, &kest::Breakpoints::Point::y, &kest::Breakpoints::Point::curve })
            if (std::bit_cast<std::uint32_t> (a.points[i].*field) != std::bit_cast<std::uint32_t> (b.points[i].*field))
                return false;

    return true;
}
} // namespace kest::test
