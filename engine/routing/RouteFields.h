#pragma once

#include "engine/ParameterIds.h"

#include <array>

// Each of the 12 routes lives entirely in seven automatable parameters, so a route is saved,
// restored, automated and loaded with a sound like any other parameter.
inline constexpr int kRouteCount = 12;
inline constexpr int kRouteFieldCount = 7;
inline constexpr int kRouteValueCount = kRouteCount * kRouteFieldCount;

// The order is that of a route snapshot and of the columns below.
enum class RouteField : int
{
    source = 0,                 // a ModulationSource; 0 marks a free route
    destination = 1,            // main destination, position 0 to 23
    depth = 2,                  // -1 to 1
    cfDestination = 3,          // 0 none, n is position 23 + n (oscillators C to F)
    interactionDestination = 4, // 0 none, n is parameter 146 + n (extra PM and FM of A and B)
    mute = 5,                   // 0 to 1; the route acts with 1 - mute
    fxDestination = 6           // 0 none, n is position 59 + n (filters and effects)
};

// Parameter index of every field of every route, a route per row.
inline constexpr std::array<std::array<int, kRouteFieldCount>, kRouteCount> routeFieldParameters { {
    { param::src1,  param::dst1,  param::depth1,  param::extDst1,  param::depthDst1,  param::mute1,  param::fxDst1 },
    { param::src2,  param::dst2,  param::depth2,  param::extDst2,  param::depthDst2,  param::mute2,  param::fxDst2 },
    { param::src3,  param::dst3,  param::depth3,  param::extDst3,  param::depthDst3,  param::mute3,  param::fxDst3 },
    { param::src4,  param::dst4,  param::depth4,  param::extDst4,  param::depthDst4,  param::mute4,  param::fxDst4 },
    { param::src5,  param::dst5,  param::depth5,  param::extDst5,  param::depthDst5,  param::mute5,  param::fxDst5 },
    { param::src6,  param::dst6,  param::depth6,  param::extDst6,  param::depthDst6,  param::mute6,  param::fxDst6 },
    { param::src7,  param::dst7,  param::depth7,  param::extDst7,  param::depthDst7,  param::mute7,  param::fxDst7 },
    { param::src8,  param::dst8,  param::depth8,  param::extDst8,  param::depthDst8,  param::mute8,  param::fxDst8 },
    { param::src9,  param::dst9,  param::depth9,  param::extDst9,  param::depthDst9,  param::mute9,  param::fxDst9 },
    { param::src10, param::dst10, param::depth10, param::extDst10, param::depthDst10, param::mute10, param::fxDst10 },
    { param::src11, param::dst11, param::depth11, param::extDst11, param::depthDst11, param::mute11, param::fxDst11 },
    { param::src12, param::dst12, param::depth12, param::extDst12, param::depthDst12, param::mute12, param::fxDst12 },
} };

constexpr int routeFieldParameter (int route, RouteField field) noexcept
{
    return routeFieldParameters[static_cast<std::size_t> (route)][static_cast<std::size_t> (field)];
}

// Position of a route's field in a route snapshot.
constexpr std::size_t routeSnapshotIndex (int route, RouteField field) noexcept
{
    return static_cast<std::size_t> (route * kRouteFieldCount + static_cast<int> (field));
}

// Position of a parameter in a route snapshot (route x 7 + field), or -1 when the parameter
// belongs to no route.
constexpr int routeValueIndex (int parameter) noexcept
{
    for (int route = 0; route < kRouteCount; ++route)
        for (int field = 0; field < kRouteFieldCount; ++field)
            if (routeFieldParameters[static_cast<std::size_t> (route)][static_cast<std::size_t> (field)] == parameter)
                return route * kRouteFieldCount + field;

    return -1;
}

constexpr int routeValueParameter (int valueIndex) noexcept
{
    return routeFieldParameter (valueIndex / kRouteFieldCount, static_cast<RouteField> (valueIndex % kRouteFieldCount));
}
