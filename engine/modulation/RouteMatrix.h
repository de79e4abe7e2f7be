#pragma once

#include "engine/ParameterTable.h"
#include "engine/modulation/ActiveRoute.h"
#include "engine/modulation/HeldRouteLanes.h"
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

// The sources whose value stands for many internal samples at a time: a voice's note and
// velocity, its channel's wheel and pressure, the macros, and the random hold between draws.
// [audio thread]
inline constexpr std::uint32_t kHeldSources = modulationSourceBit (ModulationSource::velocity)
                                            | modulationSourceBit (ModulationSource::keyTracking)
                                            | modulationSourceBit (ModulationSource::randomHold)
                                            | modulationSourceBit (ModulationSource::modWheel)
                                            | modulationSourceBit (ModulationSource::pressure)
                                            | modulationSourceBit (ModulationSource::macro1)
                                            | modulationSourceBit (ModulationSource::macro2);

static_assert (kStandingSources == (kHeldSources & ~modulationSourceBit (ModulationSource::randomHold)),
               "a held source is either standing or drawn by a voice's step");

// Splits routes, in order, into those whose result holds while their source does (a held
// source, and a destination no other route shares, so nothing else writes it) and the rest.
// Routed in either order the two lists give what the whole list gives. Answers how many
// held routes were written; the rest went to moving.
// [audio thread]
std::int32_t splitHeldRoutes (std::span<const ActiveRoute> routes, std::span<ActiveRoute, kRouteCount> moving,
                              std::span<ActiveRoute, kRouteCount> held) noexcept;

// The sounding voices' routes, split by splitHeldRoutes, routed side by side as
// applyActiveRoutesToVoices routes them: the moving routes always, the held ones unless their
// results still stand as last routed. They stand while the same voices sit in the same lanes
// (lane k routes into voiceValues[k], a voice's values) and every source of heldReads keeps
// its bits; when they do not, the record takes the new lanes and the held routes are routed.
// Lanes that count their standing writes (sources.standingWrites not 0) and are the ones the
// record last compared, with no standing write and no change of count since, keep their
// standing sources and voices without a comparison: a caller that counts its writes puts a
// voice into a lane only along with its standing sources. Answers whether they were routed.
// [audio thread]
bool applySplitRoutesToVoices (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads,
                               HeldRouteLanes& heldRecord, const ModulationSourceLanes& sources,
                               std::span<const float, kNumParameters> currentValues, float* const* voiceValues, int count) noexcept;

// applySplitRoutesToVoices on the instruction set the machine runs now, currentValues as a
// pointer. The render takes it once per output sample rather than asking on every internal one.
// [audio thread]
using SplitRouteLanes = bool (*) (std::span<const ActiveRoute> moving, std::span<const ActiveRoute> held, std::uint32_t heldReads,
                                  HeldRouteLanes& heldRecord, const ModulationSourceLanes& sources, const float* currentValues,
                                  float* const* voiceValues, int count) noexcept;
SplitRouteLanes splitRouteLanesForMachine() noexcept;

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
