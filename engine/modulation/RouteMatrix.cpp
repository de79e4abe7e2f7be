/*
 * Builds the per-sample list of active routes from parameter values and applies it to one or many
 * voices' parameter arrays. Each call picks the AVX2 or SSE2 lane kernel from the instruction set
 * the machine runs. collectActiveRoutes fills each ActiveRoute with its destination's range and
 * bounds, plus flags for quantising and stacking. splitHeldRoutes divides such a list into held
 * and moving routes for the split kernels, and the remaining helpers report which sources and LFO
 * rates a list touches. The single-voice paths run the lane kernel with one lane.
 */
#include "engine/modulation/RouteMatrix.h"

#include "engine/dsp/ParameterValues.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/modulation/ExactValues.h"
#include "engine/modulation/ModulationQuantise.h"
#include "engine/modulation/RouteLanesKernel.h"
#include "engine/routing/ModulationDestinations.h"

#include <algorithm>
#include <array>

namespace
{
// A mute this close to 1 silences the route completely, so it leaves the list.
constexpr float kFullMute = 0.999999f;

// A route from the sequencer onto one of these six tune parameters is quantised when the seqQuant
// switch is on.
constexpr std::array<int, 6> kOscillatorTunes { param::aTune, param::bTune, param::cTune,
                                                param::dTune, param::eTune, param::fTune };

constexpr bool isTuneParameter (int parameter) noexcept
{
    return std::find (kOscillatorTunes.begin(), kOscillatorTunes.end(), parameter) != kOscillatorTunes.end();
}

// Reads the parameter that stores the given field of the given route.
float valueOf (std::span<const float, kNumParameters> values, int route, RouteField field) noexcept
{
    return values[static_cast<std::size_t> (routeFieldParameter (route, field))];
}
} // namespace

std::int32_t collectActiveRoutes (std::span<const float, kNumParameters> values,
                                  std::span<ActiveRoute, kRouteCount> routes) noexcept
{
    using kest::dsp::truncateToInteger;

    std::int32_t count = 0;
    const bool quantiseOn = kest::dsp::isSwitchOn (values[param::seqQuant]);

    for (int route = 0; route < kRouteCount; ++route)
    {
        // Truncated to an integer, so a fractional source value selects the source below it.
        const std::int32_t source = truncateToInteger (valueOf (values, route, RouteField::source));
        const float depth = valueOf (values, route, RouteField::depth);
        const float mute = valueOf (values, route, RouteField::mute);

        // Only a depth of exactly 0 drops a route, so a tiny depth still costs a route.
        if (source == 0 || kest::dsp::exactlyEquals (depth, 0.0f) || mute > kFullMute)
            continue;

        const int parameter = resolveRouteDestination (valueOf (values, route, RouteField::destination),
                                                       valueOf (values, route, RouteField::cfDestination),
                                                       valueOf (values, route, RouteField::interactionDestination),
                                                       valueOf (values, route, RouteField::fxDestination));
        const auto& spec = parameterTable[static_cast<std::size_t> (parameter)];
        // Clamping keeps the source index inside the lane rows the kernels read, whatever value
        // the parameter holds.
        const std::int32_t clampedSource = std::clamp (source, 0, kLastRoutableSource);
        const auto listed = routes.first (static_cast<std::size_t> (count));
        // Checked only against routes already listed. If routes 2 and 5 both target one
        // destination, route 2 gets stacks false and starts from currentValues, and route 5 gets
        // stacks true and adds to route 2's clamped result.
        const bool stacks = std::any_of (listed.begin(), listed.end(), [parameter] (const ActiveRoute& r) { return r.parameter == parameter; });

        // Range is maxValue - minValue and gain is 1 - mute. A mute of 0.25 scales the route by
        // 0.75.
        routes[static_cast<std::size_t> (count++)] = {
            clampedSource,
            parameter,
            depth,
            spec.maxValue - spec.minValue,
            1.0f - mute,
            spec.minValue,
            spec.maxValue,
            clampedSource == static_cast<std::int32_t> (ModulationSource::sequencer) && isTuneParameter (parameter) && quantiseOn,
            stacks
        };
    }

    return count;
}

void applyActiveRoutes (std::span<const ActiveRoute> routes, const ModulationSourceValues& sources,
                        std::span<const float, kNumParameters> currentValues,
                        std::span<float, kNumParameters> voiceValues) noexcept
{
    // Every parameter is copied first, so the sparse path's precondition holds: only routed
    // destinations differ from currentValues.
    std::copy (currentValues.begin(), currentValues.end(), voiceValues.begin());
    applyActiveRoutesSparse (routes, sources, currentValues, voiceValues);
}

void applyActiveRoutesSparse (std::span<const ActiveRoute> routes, const ModulationSourceValues& sources,
                              std::span<const float, kNumParameters> currentValues,
                              std::span<float, kNumParameters> voiceValues) noexcept
{
    // Only lane 0 of each source row is filled, matching the count of 1 passed below. The other
    // lanes stay zero.
    ModulationSourceLanes lanes {};

    for (std::size_t source = 0; source < sources.size(); ++source)
        lanes.values[source][0] = sources[source];

    // A one-element pointer array makes voiceValues lane 0's destination.
    float* const values[] { voiceValues.data() };
    applyActiveRoutesToVoices (routes, lanes, currentValues, values, 1);
}

void applyActiveRoutesToVoices (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources,
                                std::span<const float, kNumParameters> currentValues,
                                float* const* voiceValues, int count) noexcept
{
    // The instruction set is asked on every call. Split routing can instead fetch the function
    // once through splitRouteLanesForMachine.
    if (kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2)
        route_lane_kernels::routeAvx2 (routes, sources, currentValues.data(), voiceValues, count);
    else
        route_lane_kernels::routeSse2 (routes, sources, currentValues.data(), voiceValues, count);
}

// The first route on a destination starts from its unrouted value, whatever an earlier sample
// left there; a later one on the same destination adds to the clamped result, so two routes on
// one destination stack.
void route_lane_kernels::routeVoicesOneByOne (const ActiveRoute& route, const ModulationSourceLanes& sources, const float* currentValues,
                                              float* const* voiceValues, int count) noexcept
{
    const auto parameter = static_cast<std::size_t> (route.parameter);
    const float* const lanes = sources.values[static_cast<std::size_t> (route.source)];
    const float seqQuant = currentValues[param::seqQuant];

    for (int v = 0; v < count; ++v)
    {
        // For example, lane 0.5, depth 0.8, range 2 and gain 0.75 give an amount of 0.6 in the
        // destination's units.
        float amount = lanes[v] * route.depth * route.range * route.gain;
        if (route.quantise)
            amount = kest::dsp::quantiseSemitones (amount, seqQuant);

        const float from = route.stacks ? voiceValues[v][parameter] : currentValues[parameter];
        // Clamping after each route is why a stacked route starts from a value already held inside
        // minValue .. maxValue.
        voiceValues[v][parameter] = std::clamp (from + amount, route.minValue, route.maxValue);
    }
}

std::int32_t splitHeldRoutes (std::span<const ActiveRoute> routes, std::span<ActiveRoute, kRouteCount> moving,
                              std::span<ActiveRoute, kRouteCount> held) noexcept
{
    std::int32_t heldCount = 0;
    std::size_t movingCount = 0;

    for (const auto& route : routes)
    {
        // Held means the route's source bit is among kHeldSources.
        const bool fromHeldSource = (modulationSourceBit (static_cast<ModulationSource> (route.source)) & kHeldSources) != 0u;
        // The whole list is scanned for each route, so both routes on a shared destination go to
        // moving, keeping their relative order and stacking.
        const bool sharesDestination = std::count_if (routes.begin(), routes.end(), [&route] (const ActiveRoute& r) { return r.parameter == route.parameter; }) > 1;

        // Quantised routes also stay moving.
        if (fromHeldSource && ! sharesDestination && ! route.quantise)
            held[static_cast<std::size_t> (heldCount++)] = route;
        else
            moving[movingCount++] = route;
    }

    // The number of moving routes is not returned; it is routes.size() minus the held count.
    return heldCount;
}

bool applySplitRoutesToVoices (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads,
                               HeldRouteLanes& heldRecord, const ModulationSourceLanes& sources,
                               std::span<const float, kNumParameters> currentValues, float* const* voiceValues, int count) noexcept
{
    // The instruction set is looked up on each call through splitRouteLanesForMachine.
    return splitRouteLanesForMachine() (moving, held, heldReads, heldRecord, sources, currentValues.data(), voiceValues, count);
}

SplitRouteLanes splitRouteLanesForMachine() noexcept
{
    return kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2 ? route_lane_kernels::routeSplitAvx2
                                                                               : route_lane_kernels::routeSplitSse2;
}

std::uint32_t sourcesReadBy (std::span<const ActiveRoute> routes) noexcept
{
    std::uint32_t reads = 0;

    // Duplicate sources set the same bit once, and an empty list answers 0.
    for (const auto& route : routes)
        reads |= modulationSourceBit (static_cast<ModulationSource> (route.source));

    return reads;
}

bool routesReachLfoRates (std::span<const ActiveRoute> routes) noexcept
{
    return std::any_of (routes.begin(), routes.end(), [] (const ActiveRoute& route)
    {
        // A single route onto any LFO's rate parameter is enough.
        return std::find (lfoRateParameters.begin(), lfoRateParameters.end(), route.parameter) != lfoRateParameters.end();
    });
}

void takeLfoRateOffsets (const float* values, const float* currentValues, float (&offsets)[kest::kLfoCount]) noexcept
{
    for (int lfo = 0; lfo < kest::kLfoCount; ++lfo)
    {
        const auto rateParameter = static_cast<std::size_t> (lfoRateParameters[static_cast<std::size_t> (lfo)]);
        // Here values is a routed copy, so each offset is what the routes added to that rate after
        // clamping, and 0 where no route reached it.
        offsets[lfo] = values[rateParameter] - currentValues[rateParameter];
    }
}
