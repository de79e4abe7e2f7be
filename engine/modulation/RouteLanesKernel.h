#pragma once

// Included by code compiled for different instruction sets: everything stays private to the
// including file, so that a copy built for AVX2 can never stand in for the baseline one.
#include "engine/ParameterIds.h"
#include "engine/modulation/ActiveRoute.h"
#include "engine/modulation/HeldRouteLanes.h"
#include "engine/routing/ModulationSource.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace route_lane_kernels
{
// Routes up to kSourceLaneCount voices side by side: voice v by lane v of sources into
// voiceValues[v], each destination as applyActiveRoutesSparse takes it.
void routeSse2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept;
void routeAvx2 (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                float* const* voiceValues, int count) noexcept;

// The same for the moving routes, and for the held routes unless their results still stand as
// the record holds them; answers whether the held routes were routed.
bool routeSplitSse2 (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                     const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept;
bool routeSplitAvx2 (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                     const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept;

// A route that quantises or stacks on an earlier one, voice after voice. Baseline code that
// both instruction sets call, so that its rounding is the same in either.
void routeVoicesOneByOne (const ActiveRoute& route, const ModulationSourceLanes& sources, const float* currentValues,
                          float* const* voiceValues, int count) noexcept;

namespace
{
// Over L, lanes of floats kWidth wide with min and max, and a mask I of eight lanes' bits. A plain route is routed for all eight
// lanes at once: unrouted + source x depth x range x gain, in that order (nothing fuses), then
// max (lo, x) and min (hi, x), which keep std::clamp's answers: max (lo, x) is lo only where
// x < lo, min (hi, t) hi only where hi < t, and a NaN passes as it is. The lanes past count
// are routed too and their results dropped.
//
// L also puts the eight lanes of two or four routes into rows of one table, lane k into the
// row k rows on, the routes' results side by side: storeTwoColumns and storeFourColumns take
// each route's groups of lanes as routeGroups leaves them.
template <typename L>
struct RouteLanesKernel : L
{
    using F = typename L::F;

    static_assert (kSourceLaneCount % L::kWidth == 0);
    static constexpr int kGroups = kSourceLaneCount / L::kWidth;
    using Groups = F[static_cast<std::size_t> (kGroups)];

    // What one route takes for every lane, and the lanes of its source.
    struct RouteTerms
    {
        const float* lanes;
        F unrouted;
        F depth;
        F range;
        F gain;
        F lo;
        F hi;
    };

    // Whether a route quantises or stacks on an earlier one: its two flags side by side, read and
    // tested as one rather than one after the other for every route routed. A member, so that a
    // file that includes this header for the declarations alone holds no copy it never calls.
    static bool routesOneByOne (const ActiveRoute& r) noexcept
    {
        static_assert (sizeof (bool) == 1 && offsetof (ActiveRoute, stacks) == offsetof (ActiveRoute, quantise) + 1);
        std::uint16_t flags;
        __builtin_memcpy (&flags, &r.quantise, sizeof (flags));
        return flags != 0u;
    }

    static RouteTerms termsOf (const ActiveRoute& r, const ModulationSourceLanes& sources, const float* currentValues) noexcept
    {
        return { sources.values[static_cast<std::size_t> (r.source)], L::setF (currentValues[static_cast<std::size_t> (r.parameter)]),
                 L::setF (r.depth), L::setF (r.range), L::setF (r.gain), L::setF (r.minValue), L::setF (r.maxValue) };
    }

    // The route's lanes from lane on, one group.
    static F routeGroup (const RouteTerms& t, int lane) noexcept
    {
        const F amount = L::mulF (L::mulF (L::mulF (L::loadF (t.lanes + lane), t.depth), t.range), t.gain);
        return L::minF (t.hi, L::maxF (t.lo, L::addF (t.unrouted, amount)));
    }

    // Routes one route for all eight lanes into routed; the lanes past count are routed too.
    static void routeLanes (const ActiveRoute& r, const ModulationSourceLanes& sources, const float* currentValues, int count,
                            float (&routed)[kSourceLaneCount]) noexcept
    {
        const RouteTerms terms = termsOf (r, sources, currentValues);

        for (int group = 0; group < kGroups; ++group)
        {
            const int lane = group * L::kWidth;

            if (lane > 0 && lane >= count)
                break;

            L::storeF (routed + lane, routeGroup (terms, lane));
        }
    }

    // The same for every lane, its groups kept in registers.
    static void routeGroups (const ActiveRoute& r, const ModulationSourceLanes& sources, const float* currentValues, Groups& routed) noexcept
    {
        const RouteTerms terms = termsOf (r, sources, currentValues);

        for (int group = 0; group < kGroups; ++group)
            routed[static_cast<std::size_t> (group)] = routeGroup (terms, group * L::kWidth);
    }

    // Plain routes whose destinations follow one another, in the list's order, up to four: in
    // rows of one table each voice's results of such a run lie side by side, and go there in
    // one store a voice, where a store for each route and voice would take as many stores as
    // results, on which the routing's time went. None of a run's routes reads what another
    // writes: each reads its own destination's unrouted value, and a route that stacks on an
    // earlier one ends the run.
    static constexpr int kLongestRun = 4;
    static constexpr std::size_t kRowFloats = static_cast<std::size_t> (param::count);

    static int runFrom (const ActiveRoute* next, const ActiveRoute* end) noexcept
    {
        int run = 1;

        while (run < kLongestRun && next + run != end && ! routesOneByOne (next[run]) && next[run].parameter == next->parameter + run)
            ++run;

        return run;
    }

    // The run from next, of run routes, into the rows of one table from at.
    static void routeRun (const ActiveRoute* next, int run, const ModulationSourceLanes& sources, const float* currentValues, float* at) noexcept
    {
        Groups routed[kLongestRun];
        const auto take = [&] (int j) { routeGroups (next[j], sources, currentValues, routed[j]); };

        switch (run)
        {
            case 4:
                take (0);
                take (1);
                take (2);
                take (3);
                L::storeFourColumns (at, kRowFloats, routed[0], routed[1], routed[2], routed[3]);
                break;
            case 3:
                take (0);
                take (1);
                take (2);
                L::storeTwoColumns (at, kRowFloats, routed[0], routed[1]);
                storeColumn (at + 2, routed[2]);
                break;
            case 2:
                take (0);
                take (1);
                L::storeTwoColumns (at, kRowFloats, routed[0], routed[1]);
                break;
            default:
                take (0);
                storeColumn (at, routed[0]);
                break;
        }
    }

    // Lane k of one route's groups into the row k rows past at.
    static void storeColumn (float* at, const Groups& routed) noexcept
    {
        alignas (32) float lanes[kSourceLaneCount];

        for (int group = 0; group < kGroups; ++group)
            L::storeF (lanes + group * L::kWidth, routed[static_cast<std::size_t> (group)]);

        for (int k = 0; k < kSourceLaneCount; ++k)
            at[static_cast<std::size_t> (k) * kRowFloats] = lanes[k];
    }

    // A voice's values are one row of every parameter. When the eight lanes' voices are the
    // rows of one table in lane order, as they are while every voice sounds, voice k's
    // destination lies k rows past voice 0's: no look-up of each voice's row, and no jump on
    // the count. Compared as addresses, so that nothing is assumed of rows that are not.
    static constexpr std::uintptr_t kRowBytes = static_cast<std::uintptr_t> (param::count) * sizeof (float);

    static bool rowsOfOneTable (float* const* voiceValues, int count) noexcept
    {
        if (count != kSourceLaneCount)
            return false;

        const auto first = __builtin_bit_cast (std::uintptr_t, voiceValues[0]);
        std::uintptr_t differing = 0;

        for (int k = 1; k < kSourceLaneCount; ++k)
            differing |= __builtin_bit_cast (std::uintptr_t, voiceValues[k]) ^ (first + static_cast<std::uintptr_t> (k) * kRowBytes);

        return differing == 0;
    }

    static void route (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                       float* const* voiceValues, int count) noexcept
    {
        route (routes, sources, currentValues, voiceValues, count, rowsOfOneTable (voiceValues, count));
    }

    // oneTable: rowsOfOneTable's answer for voiceValues and count.
    static void route (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources, const float* currentValues,
                       float* const* voiceValues, int count, bool oneTable) noexcept
    {
        static_assert (kSourceLaneCount == 8, "one store per lane below");

        if (oneTable)
        {
            float* const rows = voiceValues[0];
            const ActiveRoute* const end = routes.data() + routes.size();

            for (const ActiveRoute* next = routes.data(); next != end;)
            {
                if (routesOneByOne (*next))
                {
                    routeVoicesOneByOne (*next, sources, currentValues, voiceValues, count);
                    ++next;
                    continue;
                }

                const int run = runFrom (next, end);
                routeRun (next, run, sources, currentValues, rows + next->parameter);
                next += run;
            }

            return;
        }

        for (const ActiveRoute* next = routes.data(); next != routes.data() + routes.size(); ++next)
        {
            const ActiveRoute& r = *next;

            if (routesOneByOne (r))
            {
                routeVoicesOneByOne (r, sources, currentValues, voiceValues, count);
                continue;
            }

            const auto parameter = static_cast<std::size_t> (r.parameter);
            alignas (32) float routed[kSourceLaneCount];
            routeLanes (r, sources, currentValues, count, routed);

            // One jump into the stores of the voices there are, rather than a test per voice.
            switch (count)
            {
                case 8: voiceValues[7][parameter] = routed[7]; [[fallthrough]];
                case 7: voiceValues[6][parameter] = routed[6]; [[fallthrough]];
                case 6: voiceValues[5][parameter] = routed[5]; [[fallthrough]];
                case 5: voiceValues[4][parameter] = routed[4]; [[fallthrough]];
                case 4: voiceValues[3][parameter] = routed[3]; [[fallthrough]];
                case 3: voiceValues[2][parameter] = routed[2]; [[fallthrough]];
                case 2: voiceValues[1][parameter] = routed[1]; [[fallthrough]];
                case 1: voiceValues[0][parameter] = routed[0]; [[fallthrough]];
                default: break;
            }
        }
    }

    // Each voice has its own values, so the same targets are the same voices. Bits, not values:
    // a NaN that stands is still the same source, and -0 is not +0. Lanes past count are
    // compared too; one that moved only costs a routing. One pass, without a branch per lane or
    // source: they nearly always stand.
    // Lanes that count their standing writes and wrote none since the record compared them
    // still hold the voices and standing sources it holds: only the random hold is compared,
    // and whether the voices' values are rows of one table is the record's answer.
    static bool heldRoutesStand (const ModulationSourceLanes& sources, float* const* targets, int count, std::uint32_t read,
                                 HeldRouteLanes& record) noexcept
    {
        const bool standingKept = sources.standingWrites != 0u && sources.standingWrites == record.standingWritesSeen
                               && &sources == record.sources && count == record.count;
        record.sources = &sources;
        record.standingWritesSeen = sources.standingWrites;

        std::uintptr_t differing = 0;

        if (! standingKept)
        {
            for (int k = 0; k < count; ++k)
                differing |= __builtin_bit_cast (std::uintptr_t, targets[k]) ^ __builtin_bit_cast (std::uintptr_t, record.targets[k]);

            record.targetsInOneTable = rowsOfOneTable (targets, count);
        }

        typename L::I same = L::allOnesI();
        const std::uint32_t compared = standingKept ? read & ~kStandingSources : read;

        for (std::uint32_t left = compared; left != 0u; left &= left - 1u)
        {
            const auto source = static_cast<std::size_t> (__builtin_ctz (left));
            same = L::andSameBits (same, sources.values[source], record.values[source]);
        }

        const bool stand = count == record.count && differing == 0 && L::allSetI (same);

        if (! stand)
        {
            for (std::uint32_t left = read; left != 0u; left &= left - 1u)
            {
                const auto source = static_cast<std::size_t> (__builtin_ctz (left));
                __builtin_memcpy (record.values[source], sources.values[source], sizeof (record.values[source]));
            }

            __builtin_memcpy (record.targets, targets, sizeof (targets[0]) * static_cast<std::size_t> (count));
            record.count = count;
        }

        return stand;
    }

    static bool routeSplit (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads, HeldRouteLanes& record,
                            const ModulationSourceLanes& sources, const float* currentValues, float* const* voiceValues, int count) noexcept
    {
        if (held.empty())
        {
            route (moving, sources, currentValues, voiceValues, count);
            return false;
        }

        const bool heldDue = ! heldRoutesStand (sources, voiceValues, count, heldReads, record);
        route (moving, sources, currentValues, voiceValues, count, record.targetsInOneTable);

        if (heldDue)
            route (held, sources, currentValues, voiceValues, count, record.targetsInOneTable);

        return heldDue;
    }
};
} // namespace
} // namespace route_lane_kernels
