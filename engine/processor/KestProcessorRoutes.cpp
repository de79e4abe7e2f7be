// Route operations; their undo history is RouteHistory's. Everything here runs on the message
// thread; the audio thread sees routes only through the parameter snapshot.

#include "engine/processor/KestProcessor.h"

#include "engine/ParameterIds.h"
#include "engine/modulation/ExactValues.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"
#include "engine/dsp/ParameterValues.h"
#include "engine/dsp/TempoClock.h"

#include <array>
#include <cmath>

namespace
{
using kest::dsp::truncateToInteger;

// The depth a new connection starts with: audible at once, small enough not to swamp the
// destination, and easy to see on the route's controls.
constexpr float kNewRouteDepth = 0.15f;

// An LFO whose clock is a tempo clock runs on the host tempo, so its rate parameter does
// nothing and is no useful destination.
constexpr std::array<int, 3> kLfoClockParameters { param::lfo1Clock, param::lfo2Clock, param::lfo3Clock };

// A route index is valid from 0 to kRouteCount - 1.
bool isRoute (std::int32_t route) noexcept
{
    return route >= 0 && route < kRouteCount;
}
} // namespace

RouteSnapshot KestProcessor::captureRouteSnapshot() const
{
    return routeHistory.capture();
}

float KestProcessor::routeParameterValue (std::int32_t parameter) const
{
    return rawParameterValues[static_cast<std::size_t> (parameter)]->load();
}

void KestProcessor::setRouteParameterWithGesture (std::int32_t parameter, float value)
{
    setParameterWithGesture (parameter, value);
}

// The same revision serves as the generation that routeStillMatches compares, so any sound or
// route publication invalidates a caller's earlier reading.
std::int32_t KestProcessor::soundRevision() const
{
    return shapeRevision.load();
}

// An out-of-range index is ignored. The begin and end gestures wrap a single write, so the host
// records it as one change. The value is in plain units and is normalised by the parameter itself.
void KestProcessor::setParameterWithGesture (std::int32_t index, float value)
{
    if (index < 0 || index >= kNumParameters)
        return;

    auto* parameter = parameterObjects[static_cast<std::size_t> (index)];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

std::int32_t KestProcessor::connectModulation (std::int32_t source, std::int32_t destination)
{
    if (source < kFirstRoutableSource || source > kLastRoutableSource)
        return kRouteRefused;

    const int position = modulationDestinationPosition (destination);
    if (position < 0)
        return kRouteRefused;

    // lfoRateParameters and kLfoClockParameters are paired by position, so entry 1 of each belongs
    // to the same LFO.
    for (std::size_t lfo = 0; lfo < lfoRateParameters.size(); ++lfo)
        if (destination == lfoRateParameters[lfo] && kest::dsp::isTempoClock (rawParameterValues[static_cast<std::size_t> (kLfoClockParameters[lfo])]->load()))
            return kRouteRefused;

    // One snapshot is scanned for both the duplicate check and the free slot, so later writes
    // cannot change the answer mid-scan.
    const auto snapshot = captureRouteSnapshot();
    std::int32_t freeRoute = kAllRoutesUsed;

    for (int route = 0; route < kRouteCount; ++route)
    {
        const auto field = [&] (RouteField f) { return snapshot.values[routeSnapshotIndex (route, f)]; };
        const int routeSource = truncateToInteger (field (RouteField::source));

        // An existing route with the same source and resolved destination is returned as it
        // stands, without writes. Connecting the same pair twice therefore yields the same route.
        if (routeSource == source
            && resolveRouteDestination (field (RouteField::destination), field (RouteField::cfDestination),
                                        field (RouteField::interactionDestination), field (RouteField::fxDestination)) == destination)
            return route;

        // Source 0 marks an unused route. The first one found is kept, so with routes 0 and 1 in
        // use and route 2 free, route 2 is chosen.
        if (routeSource == 0 && freeRoute == kAllRoutesUsed)
            freeRoute = route;
    }

    if (freeRoute == kAllRoutesUsed)
        return kAllRoutesUsed;

    const auto write = [this, freeRoute] (RouteField field, float value) { setParameterWithGesture (routeFieldParameter (freeRoute, field), value); };
    const auto fields = routeTargetFieldsFor (position);

    // The depth is 0 while the targets change and the source is written last, so the route
    // never acts on a half-written target.
    beginRouteEdit (-1);
    write (RouteField::depth, 0.0f);
    write (RouteField::mute, 0.0f);
    write (RouteField::fxDestination, static_cast<float> (fields.fxDestination));
    write (RouteField::interactionDestination, static_cast<float> (fields.interactionDestination));
    write (RouteField::cfDestination, static_cast<float> (fields.cfDestination));
    // Only some destination positions carry a main destination value; otherwise that field keeps
    // whatever it held.
    if (fields.destination)
        write (RouteField::destination, static_cast<float> (*fields.destination));
    write (RouteField::depth, kNewRouteDepth);
    write (RouteField::source, static_cast<float> (source));
    commitRouteEdit();

    return freeRoute;
}

// A route matches only while its live source and resolved destination still equal the caller's
// pair and no revision has passed since the caller read them. A source of 0 or less never matches,
// since it means an empty route.
bool KestProcessor::routeStillMatches (std::int32_t route, std::int32_t source, std::int32_t destination, std::int32_t generation) const
{
    if (! isRoute (route) || source <= 0 || generation != shapeRevision.load())
        return false;

    const auto value = [this, route] (RouteField field) { return rawParameterValues[static_cast<std::size_t> (routeFieldParameter (route, field))]->load(); };

    return truncateToInteger (value (RouteField::source)) == source
           && resolveRouteDestination (value (RouteField::destination), value (RouteField::cfDestination),
                                       value (RouteField::interactionDestination), value (RouteField::fxDestination)) == destination;
}

bool KestProcessor::removeRouteIfUnchanged (std::int32_t route, std::int32_t source, std::int32_t destination, std::int32_t generation)
{
    if (! routeStillMatches (route, source, destination, generation))
        return false;

    // Setting the source to 0 frees the route, and connectModulation will reuse it.
    setRouteParameter (routeFieldParameter (route, RouteField::source), 0.0f);
    return true;
}

bool KestProcessor::setRouteMuteChecked (std::int32_t route, bool mute, std::int32_t source, std::int32_t destination, std::int32_t generation)
{
    if (! routeStillMatches (route, source, destination, generation))
        return false;

    setRouteParameter (routeFieldParameter (route, RouteField::mute), mute ? 1.0f : 0.0f);
    return true;
}

bool KestProcessor::setRouteDepthChecked (std::int32_t route, float depth, std::int32_t source, std::int32_t destination, std::int32_t generation)
{
    if (! routeStillMatches (route, source, destination, generation))
        return false;

    // A depth outside -1 to 1 or a non-finite depth is refused rather than clamped.
    if (! std::isfinite (depth) || depth < -1.0f || depth > 1.0f)
        return false;

    setRouteParameter (routeFieldParameter (route, RouteField::depth), depth);
    return true;
}

void KestProcessor::setRouteParameter (std::int32_t index, float value)
{
    // Indices that are not route fields are rejected, and out-of-range values are dropped rather
    // than clamped.
    if (routeValueIndex (index) < 0 || ! std::isfinite (value))
        return;

    const auto& spec = parameterTable[static_cast<std::size_t> (index)];
    if (value < spec.minValue || value > spec.maxValue)
        return;

    beginRouteEdit (index);
    setParameterWithGesture (index, value);
    commitRouteEdit();
}

void KestProcessor::beginRouteEdit (std::int32_t parameter)
{
    routeHistory.begin (parameter);
}

void KestProcessor::commitRouteEdit()
{
    routeHistory.commit();
}

bool KestProcessor::syncRouteHistory()
{
    return routeHistory.sync();
}

bool KestProcessor::canUndoRouteEdit()
{
    return routeHistory.canUndo();
}

bool KestProcessor::canRedoRouteEdit()
{
    return routeHistory.canRedo();
}

bool KestProcessor::undoRouteEdit()
{
    return routeHistory.undo();
}

bool KestProcessor::redoRouteEdit()
{
    return routeHistory.redo();
}

void KestProcessor::applyRouteSnapshot (const RouteSnapshot& snapshot)
{
    routeHistory.apply (snapshot);
}
