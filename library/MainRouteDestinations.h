#pragma once

#include "engine/routing/ModulationDestinations.h"

#include <cstdint>

// Main route destinations by the parameter they reach: the value a route's destination field
// stores, which is the parameter's position in the route model.
namespace main_route
{
enum Destination : std::int32_t
{
    toAScan = modulationDestinationPosition (param::aScan),
    toABend = modulationDestinationPosition (param::aBend),
    toAAsym = modulationDestinationPosition (param::aAsym),
    toASync = modulationDestinationPosition (param::aSync),
    toAFold = modulationDestinationPosition (param::aFold),
    toAPD = modulationDestinationPosition (param::aPD),
    toBScan = modulationDestinationPosition (param::bScan),
    toBAsym = modulationDestinationPosition (param::bAsym),
    toBPD = modulationDestinationPosition (param::bPD),
    toPM = modulationDestinationPosition (param::pm),
    toFM = modulationDestinationPosition (param::fm),
    toRing = modulationDestinationPosition (param::ring),
    toATune = modulationDestinationPosition (param::aTune),
    toBTune = modulationDestinationPosition (param::bTune),
    toALevel = modulationDestinationPosition (param::aLevel),
    toBLevel = modulationDestinationPosition (param::bLevel),
    toNoise = modulationDestinationPosition (param::noise),
};
} // namespace main_route
