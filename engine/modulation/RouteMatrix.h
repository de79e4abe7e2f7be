#pragma once

#include "engine/ParameterTable.h"
#include "engine/modulation/ActiveRoute.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"

#include <cstdint>
#include <span>

// The routes that act on this output sample, in route order, from a set of parameter values
// (the engine's smoothed currentValues). A route acts when its source is not "Off", its depth
// is not 0 and its mute is not all the way up. Answers how many were written.
// [audio thread]
std::int32_t collectActiveRoutes (std::span<const float, kNumParameters> values,
                                  std::span<ActiveRoute, kRouteCount> routes) noexcept;

// voiceValues := currentValues, then each route in order adds source x depth x range x gain
// (quantised when the route asks for it) to its destination and clamps the destination to its
// parameter's range, so a second route on the same destination starts from the clamped sum.
// [audio thread]
void applyActiveRoutes (std::span<const ActiveRoute> routes, const ModulationSourceValues& sources,
                        std::span<const float, kNumParameters> currentValues,
                        std::span<float, kNumParameters> voiceValues) noexcept;

// The same result as applyActiveRoutes for a voiceValues that already equals currentValues
// everywhere except at the routes' destinations: those are routed from currentValues, the
// rest is left alone. The render keeps one such copy per engine and output sample, so a voice costs
// its routes and not a copy of every parameter.
// [audio thread]
void applyActiveRoutesSparse (std::span<const ActiveRoute> routes, const ModulationSourceValues& sources,
                              std::span<const float, kNumParameters> currentValues,
                              std::span<float, kNumParameters> voiceValues) noexcept;

// The same for count voices side by side (at most kSourceLaneCount): voice v routed by lane v
// of sources into voiceValues[v], each voice's destinations taking exactly the steps
// applyActiveRoutesSparse gives it. A route's fields are read once for all voices.
// [audio thread]
void applyActiveRoutesToVoices (std::span<const ActiveRoute> routes, const ModulationSourceLanes& sources,
                                std::span<const float, kNumParameters> currentValues,
                                float* const* voiceValues, int count) noexcept;

// The sources the routes read, as modulationSourceBit bits.
// [audio thread]
std::uint32_t sourcesReadBy (std::span<const ActiveRoute> routes) noexcept;

// Whether a route's destination is an LFO's rate parameter. Without one, a voice's routed
// values hold every rate as currentValues does, and the offsets below are all +0.
// [audio thread]
bool routesReachLfoRates (std::span<const ActiveRoute> routes) noexcept;

// How far the routes moved each LFO's rate parameter in values from currentValues.
// [audio thread]
void takeLfoRateOffsets (const float* values, const float* currentValues, float (&offsets)[kest::kLfoCount]) noexcept;
