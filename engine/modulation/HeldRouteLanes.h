#pragma once

#include "engine/routing/ModulationSource.h"

#include <cstdint>

// The held sources' values and the voices that the held routes were last routed for, lane
// by lane: lane k routed into targets[k], a voice's values.
struct HeldRouteLanes
{
    alignas (16) float values[kModulationSourceCount][kSourceLaneCount] {};
    const float* targets[kSourceLaneCount] {};
    std::int32_t count = -1; // -1: nothing routed since the values were last copied
};
