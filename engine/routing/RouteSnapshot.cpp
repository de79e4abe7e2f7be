#include "engine/routing/RouteSnapshot.h"

#include <functional>

bool sameRouteValue (float a, float b) noexcept
{
    return std::equal_to<float>() (a, b);
}

bool sameRouteValues (const RouteSnapshot& a, const RouteSnapshot& b) noexcept
{
    for (int i = 0; i < kRouteValueCount; ++i)
        if (! sameRouteValue (a.values[static_cast<std::size_t> (i)], b.values[static_cast<std::size_t> (i)]))
            return false;

    return true;
}

bool sameRoute (const RouteSnapshot& a, const RouteSnapshot& b, int route) noexcept
{
    for (int field = 0; field < kRouteFieldCount; ++field)
    {
        const auto i = static_cast<std::size_t> (route * kRouteFieldCount + field);
        if (! sameRouteValue (a.values[i], b.values[i]))
            return false;
    }

    return true;
}
