/*
 * Checks the fixed route tables. One maps each route and field to a parameter table index and to a
 * flat route value index and back. Another orders the modulation destinations and gives each one's
 * position. resolveRouteDestination picks one destination parameter from a route's main, CF,
 * interaction and Filter FX fields.
 */
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <string>

// Every field's parameter ID is its field prefix followed by the route number.
TEST (RouteModel, FieldMapNamesEachRoutesSevenParameters)
{
    // Listed in RouteField order, so field index 2 takes the prefix "depth".
    constexpr std::array<const char*, kRouteFieldCount> prefixes { "src", "dst", "depth", "extDst", "depthDst", "mute", "fxDst" };

    std::set<int> seen;
    for (int route = 0; route < kRouteCount; ++route)
    {
        EXPECT_EQ (routeFieldParameter (route, RouteField::source), routeSourceParameters[static_cast<size_t> (route)]);

        for (int field = 0; field < kRouteFieldCount; ++field)
        {
            const int parameter = routeFieldParameter (route, static_cast<RouteField> (field));
            EXPECT_EQ (std::string (parameterTable[static_cast<size_t> (parameter)].id), prefixes[static_cast<size_t> (field)] + std::to_string (route + 1));
            // Flat index is route * kRouteFieldCount + field; route index 1, field depth gives 1 *
            // 7 + 2 = 9.
            EXPECT_EQ (routeValueIndex (parameter), route * kRouteFieldCount + field);
            EXPECT_EQ (routeValueParameter (route * kRouteFieldCount + field), parameter);
            seen.insert (parameter);
        }
    }
    // As many distinct parameters as route values, so no two fields share a parameter.
    EXPECT_EQ (seen.size(), static_cast<size_t> (kRouteValueCount));

    // Route 1 and route 12 as numbered parameters.
    EXPECT_EQ (routeFieldParameters[0], (std::array<int, 7> { 31, 32, 33, 133, 151, 163, 331 }));
    EXPECT_EQ (routeFieldParameters[11], (std::array<int, 7> { 72, 73, 74, 144, 162, 174, 342 }));

    // Parameters beside or between the route blocks have no flat route value index and give -1.
    for (const int other : { 0, 30, 43, 50, 132, 145, 146, 175, 330 })
        EXPECT_EQ (routeValueIndex (other), -1) << other;
}

TEST (RouteModel, DestinationsAreEightyDistinctParametersInPositionOrder)
{
    const std::set<int> distinct (modulationDestinations.begin(), modulationDestinations.end());
    EXPECT_EQ (distinct.size(), 80u);

    struct Case { int position; int parameter; };
    const Case cases[] = {
        { 0, 0 }, { 5, 5 }, { 6, 8 }, { 12, 17 }, { 14, 19 }, { 15, 6 }, { 16, 14 }, { 17, 7 }, { 18, 15 },
        { 19, 20 }, { 20, 21 }, { 21, 30 }, { 22, 44 }, { 23, 45 }, { 24, 97 }, { 31, 104 }, { 32, 106 },
        { 39, 113 }, { 40, 115 }, { 48, 124 }, { 55, 131 }, { 56, 147 }, { 59, 150 }, { 60, 290 }, { 63, 293 },
        { 64, 297 }, { 67, 300 }, { 68, 305 }, { 71, 310 }, { 72, 312 }, { 73, 315 }, { 74, 318 }, { 76, 323 },
        { 77, 325 }, { 79, 330 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (modulationDestinations[static_cast<size_t> (c.position)], c.parameter) << c.position;
        // Position lookup is the inverse of the list, so each sampled parameter maps back to its
        // position.
        EXPECT_EQ (modulationDestinationPosition (c.parameter), c.position) << c.parameter;
    }

    // The enable switches of C to F and parameters outside the list are no destinations.
    for (const int parameter : { 105, 114, 123, 132, 16, 43, 146, 151, 288, 331, -1, 343 })
        EXPECT_EQ (modulationDestinationPosition (parameter), -1) << parameter;
}

// A Filter FX field of at least 1 wins over interaction, interaction wins over CF, and CF wins
// over main. Values below 1 and NaN count as unset, and selectors past their range clamp. The main
// field is truncated and clamped to positions 0 to 23, so 5.9 becomes position 5 and gives
// parameter 5, while 40 gives position 23 (parameter 45).
TEST (RouteModel, ResolveLetsFilterFxOutrankInteractionOutrankCfOutrankMain)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float destination, cf, interaction, fx; int parameter; };
    const Case cases[] = {
        { 5, 3, 0, 0, 99 },      // "cAsym"
        { 5, 3, 4, 0, 150 },     // "bExtraFM"
        { 5, 3, 4, 20, 330 },    // "verbMix"
        { 5, 0, 0, 0, 5 },
        { 0, 0, 0, 1, 290 },
        { 0, 32, 0, 0, 131 },
        { 0, 0, 1, 0, 147 },
        { 21, 0, 0, 0, 30 },
        { 5.9f, 0, 0, 0, 5 },    // truncated, not rounded
        { 5, 0.99f, 0.99f, 0.99f, 5 },
        { 40, 0, 0, 0, 45 },     // clamped to the last main position
        { -3, 0, 0, 0, 0 },
        { 0, 50, 0, 0, 131 },
        { 0, 0, 9, 0, 150 },
        { 0, 0, 0, 99, 330 },
        { 7, nan, nan, nan, 9 },
        { nan, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (resolveRouteDestination (c.destination, c.cf, c.interaction, c.fx), c.parameter)
            << c.destination << " " << c.cf << " " << c.interaction << " " << c.fx;
}
