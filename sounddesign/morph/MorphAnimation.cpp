/*
 * Plans a morph animation. It reads each modulation route through a value callback, decides
 * whether the position is already modulated, and picks a free route and a free LFO. It then builds
 * the ordered parameter writes that turn the chosen route on. The survey reads parameters only
 * through the callbacks in the readings it is given.
 */
#include "sounddesign/morph/MorphAnimation.h"

#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/wave/WaveSource.h"

#include <cmath>
#include <numbers>

namespace
{
float field (const std::function<float (int)>& value, int route, RouteField which)
{
    return value (routeFieldParameter (route, which));
}
} // namespace

MorphRouteTarget readRouteTarget (const std::function<float (int)>& value, int route)
{
    const float source = field (value, route, RouteField::source);
    // A NaN or infinite source becomes 0, which the survey treats as an Off route, before the
    // truncating cast.
    return { std::isfinite (source) ? static_cast<int> (source) : 0,
             resolveRouteDestination (field (value, route, RouteField::destination), field (value, route, RouteField::cfDestination),
                                      field (value, route, RouteField::interactionDestination), field (value, route, RouteField::fxDestination)) };
}

MorphAnimationChoice chooseMorphAnimation (const MorphSurveyReadings& readings, int positionParameter)
{
    MorphAnimationChoice choice;
    // LFOs already playing their contour start out marked used, so they are never offered.
    std::array<bool, 3> used = readings.contourEnabled;

    for (int route = 0; route < kRouteCount; ++route)
    {
        const auto [source, destination] = readRouteTarget (readings.value, route);
        // A route with any source is in use. It either already moves the position, which ends the
        // survey at once with route and lfo still -1, or it marks the LFOs it reads from or whose
        // rate it drives.
        if (source != 0)
        {
            // A depth within kSilentDepth of zero does not count, so a route parked at depth 0 on
            // the position is passed over and the survey goes on.
            if (destination == positionParameter && std::abs (field (readings.value, route, RouteField::depth)) > kSilentDepth)
            {
                choice.positionModulated = true;
                return choice;
            }

            for (size_t k = 0; k < morphLfos.size(); ++k)
                if (source == static_cast<int> (morphLfos[k].source) || destination == morphLfos[k].rate)
                    used[k] = true;
            continue;
        }

        // Only the first suitable Off route is kept; later Off routes are skipped.
        if (choice.route >= 0)
            continue;

        bool mapped = false;
        // If any field of the route has a controller, the route is passed over. For example, if
        // route 0 is Off but its depth is mapped, route 1 is tried next.
        for (int f = 0; f < kRouteFieldCount; ++f)
            mapped = mapped || readings.isMidiMapped (routeFieldParameter (route, static_cast<RouteField> (f)));
        if (! mapped)
            choice.route = route;
    }

    // LFOs are tried in morphLfos order, so LFO 1 wins when several are free. One with a
    // controller on its rate, clock, mode or phase is skipped.
    for (size_t k = 0; k < morphLfos.size(); ++k)
    {
        const auto& lfo = morphLfos[k];
        if (! used[k] && ! readings.isMidiMapped (lfo.rate) && ! readings.isMidiMapped (lfo.clock)
            && ! readings.isMidiMapped (lfo.mode) && ! readings.isMidiMapped (lfo.phase))
        {
            choice.lfo = static_cast<int> (k);
            break;
        }
    }
    return choice;
}

ShapeTable morphLfoTable() noexcept
{
    ShapeTable table {};
    for (int j = 0; j < kShapeTableSize; ++j)
        table[static_cast<size_t> (j)] = static_cast<float> (std::sin (2.0 * std::numbers::pi * j / kShapeTableSize));
    return table;
}

std::vector<MorphRouteWrite> morphRouteWrites (int route, int oscillator, float depth, ModulationSource source)
{
    const auto at = [route] (RouteField f) { return routeFieldParameter (route, f); };
    // A's and B's positions are main destinations; C to F reach theirs through the C-F field.
    const auto fields = routeTargetFieldsFor (modulationDestinationPosition (wavesource::firstParameter (oscillator)));

    // Depth is zeroed and the route unmuted before the destination fields change, so the route has
    // no depth while it is being retargeted.
    std::vector<MorphRouteWrite> writes { { at (RouteField::depth), 0.0f },
                                          { at (RouteField::mute), 0.0f },
                                          { at (RouteField::interactionDestination), static_cast<float> (fields.interactionDestination) },
                                          { at (RouteField::fxDestination), static_cast<float> (fields.fxDestination) },
                                          { at (RouteField::cfDestination), static_cast<float> (fields.cfDestination) } };
    // C to F leave the main destination as it is: the C-F field outranks it.
    if (fields.destination)
        writes.push_back ({ at (RouteField::destination), static_cast<float> (*fields.destination) });
    // The real depth comes only after the destinations are set. The source goes last because a
    // non-zero source is what takes the route out of Off.
    writes.push_back ({ at (RouteField::depth), depth });
    writes.push_back ({ at (RouteField::source), static_cast<float> (source) });
    return writes;
}
