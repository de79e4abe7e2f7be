/*
 * Turns a route's four target field values into one parameter index. The highest-ranked non-zero
 * field wins, and the main destination is the fallback.
 */
#include "engine/routing/ModulationDestinations.h"

#include "engine/modulation/ExactValues.h"

#include <algorithm>

int resolveRouteDestination (float destination, float cfDestination, float interactionDestination, float fxDestination) noexcept
{
    using kest::dsp::truncateToInteger;

    // For example, an fxDestination of 3.7 truncates to 3 and reads position 60 - 1 + 3 = 62,
    // which is filter1Drive.
    if (const int fx = std::clamp (truncateToInteger (fxDestination), 0, kMaxFxDestination); fx != 0)
        return modulationDestinations[static_cast<std::size_t> (kFirstFilterFxPosition - 1 + fx)];

    if (const int interaction = std::clamp (truncateToInteger (interactionDestination), 0, kMaxInteractionDestination); interaction != 0)
        return kInteractionParameterBase + interaction;

    if (const int cf = std::clamp (truncateToInteger (cfDestination), 0, kMaxCfDestination); cf != 0)
        return modulationDestinations[static_cast<std::size_t> (kFirstExtraOscillatorPosition - 1 + cf)];

    // The clamp keeps any main value within the first 24 positions.
    const int main = std::clamp (truncateToInteger (destination), 0, kMainDestinationCount - 1);
    return modulationDestinations[static_cast<std::size_t> (main)];
}
