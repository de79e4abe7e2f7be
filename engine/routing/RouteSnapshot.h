#pragma once

#include "engine/routing/RouteFields.h"

#include <array>

// The 84 route values, route by route, each route's fields in RouteField order, as the
// parameters held them (in their own ranges) when the snapshot was taken.
struct RouteSnapshot
{
    std::array<float, kRouteValueCount> values {};
};

// Exact comparisons: a history must never be replayed onto values that moved even slightly.
// A NaN counts as unequal to everything, itself included.
bool sameRouteValues (const RouteSnapshot& a, const RouteSnapshot& b) noexcept;

// The seven values of one route are equal in both snapshots.
bool sameRoute (const RouteSnapshot& a, const RouteSnapshot& b, int route) noexcept;
