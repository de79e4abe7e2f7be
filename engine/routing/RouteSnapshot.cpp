/*
 * Compares route snapshots value by value with exactlyEquals, either all values or one route's
 * slice, which starts at route × kRouteFieldCount.
 */
#include "engine/routing/RouteSnapshot.h"

#include "engine/modulation/ExactValues.h"

#include <algorithm>

bool sameRouteValues (const RouteSnapshot& a, const RouteSnapshot& b) noexcept
{
    return std::equal (a.values.begin(), a.values.end(), b.values.begin(), kest::dsp::exactlyEquals);
}

bool sameRoute (const RouteSnapshot& a, const RouteSnapshot& b, int route) noexcept
{
    // route must lie within the snapshot's routes; with seven fields per route, route 2 covers
    // values 14 to 20.
    const auto first = static_cast<std::ptrdiff_t> (route * kRouteFieldCount);
    return std::equal (a.values.begin() + first, a.values.begin() + first + kRouteFieldCount, b.values.begin() + first, kest::dsp::exactlyEquals);
}
