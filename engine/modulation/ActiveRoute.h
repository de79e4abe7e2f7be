#pragma once

#include <cstdint>

// One route that acts during one output sample, taken from the smoothed parameter values.
struct ActiveRoute
{
    std::int32_t source {};    // ModulationSource 1 to 14
    std::int32_t parameter {}; // destination parameter index, one of modulationDestinations
    float depth {};            // -1 to 1
    float range {};            // maximum - minimum of the destination parameter
    float gain {};             // 1 - the route's mute
    float minValue {};         // the destination parameter's range, which the routed value keeps to
    float maxValue {};
    bool quantise {};          // a sequencer route to a tune parameter with "seqQuant" on
    bool stacks {};            // an earlier route of the list has the same destination: adds to its result
};
