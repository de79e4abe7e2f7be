#pragma once

#include "engine/routing/ModulationSource.h"

#include <cstdint>

// The held sources a voice's lane takes when the voice takes the lane, and keeps until
// another takes it: all but the random hold, which a step of the voice draws.
inline constexpr std::uint32_t kStandingSources = modulationSourceBit (ModulationSource::velocity)
                                                | modulationSourceBit (ModulationSource::keyTracking)
                                                | modulationSourceBit (ModulationSource::modWheel)
                                                | modulationSourceBit (ModulationSource::pressure)
                                                | modulationSourceBit (ModulationSource::macro1)
                                                | modulationSourceBit (ModulationSource::macro2);

// The held sources' values and the voices that the held routes were last routed for, lane
// by lane: lane k routed into targets[k], a voice's values.
struct HeldRouteLanes
{
    alignas (16) float values[kModulationSourceCount][kSourceLaneCount] {};
    const float* targets[kSourceLaneCount] {};
    std::int32_t count = -1; // -1: nothing routed since the values were last copied

    // The lanes last compared, and their count of standing writes then.
    const ModulationSourceLanes* sources {};
    std::uint32_t standingWritesSeen {};

    // Whether the voices last compared keep their values as the rows of one table, in lane
    // order: taken with the voices, and standing while they do.
    bool targetsInOneTable {};
};
