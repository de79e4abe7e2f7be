#include "engine/modulation/RouteMatrix.h"

#include "engine/modulation/ExactValues.h"
#include "engine/modulation/ModulationQuantise.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <array>

namespace
{
// A mute this close to 1 silences the route completely, so it leaves the list.
constexpr float kFullMute = 0.999999f;

constexpr std::array<int, 6> kOscillatorTunes { param::aTune, param::bTune, param::cTune,
                                                param::dTune, param::eTune, param::fTune };

constexpr bool isTuneParameter (int parameter) noexcept
{
    return std::find (kOscillatorTunes.begin(), kOscillatorTunes.end(), parameter) != kOscillatorTunes.end();
}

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
        const std::int32_t source = truncateToInteger (valueOf (values, route, RouteField::source));
        const float depth = valueOf (values, route, RouteField::depth);
        const float mute = valueOf (values, route, RouteField::mute);

        if (source == 0 || kest::dsp::exactlyEquals (depth, 0.0f) || mute > kFullMute)
            continue;

        const int parameter = resolveRouteDestination (valueOf (values, route, RouteField::destination),
                                                       valueOf (values, route, RouteField::cfDestination),
                                                       valueOf (values, route, RouteField::interactionDestination),
                                                       valueOf (values, route, RouteField::fxDestination));
        const auto& spec = parameterTable[static_cast<std::size_t> (parameter)];
        const std::int32_t clampedSource = std::clamp (source, 0, kLastRoutableSource);
        const auto listed = routes.first (static_cast<std::size_t> (count));
        const bool stacks = std::any_of (listed.begin(), listed.end(), [parameter] (const ActiveRoute& r) { return r.parameter == parameter; });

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
    std::copy (currentValues.begin(), currentValues.end(), voiceValues.begin());
    applyActiveRoutesSparse (routes, sources, currentValues, voiceValues);
}

void applyActiveRoutesSparse (std::span<const ActiveRoute> routes, const ModulationSourceValues& sources,
                              std::span<const float, kNumParameters> currentValues,
                              std::span<float, kNumParameters> voiceValues) noexcept
{
    float* const values[] { voiceValues.data() };
    applyActiveRoutesToVoices (routes, &sources, currentValues, values, 1);
}

void applyActiveRoutesToVoices (std::span<const ActiveRoute> routes, const ModulationSourceValues* sources,
                                std::span<const float, kNumParameters> currentValues,
                                float* const* voiceValues, int count) noexcept
{
    const float seqQuant = currentValues[param::seqQuant];

    // The first route on a destination starts from its unrouted value, whatever an earlier
    // sample left there; a later one on the same destination adds to the clamped result, so
    // two routes on one destination stack.
    for (const auto& route : routes)
    {
        const auto source = static_cast<std::size_t> (route.source);
        const auto parameter = static_cast<std::size_t> (route.parameter);
        const float depth = route.depth;
        const float range = route.range;
        const float gain = route.gain;
        const float minValue = route.minValue;
        const float maxValue = route.maxValue;

        if (! route.quantise && ! route.stacks)
        {
            const float unrouted = currentValues[parameter];

            for (int v = 0; v < count; ++v)
                voiceValues[v][parameter] = std::clamp (unrouted + sources[v][source] * depth * range * gain, minValue, maxValue);

            continue;
        }

        for (int v = 0; v < count; ++v)
        {
            float amount = sources[v][source] * depth * range * gain;
            if (route.quantise)
                amount = kest::dsp::quantiseSemitones (amount, seqQuant);

            const float from = route.stacks ? voiceValues[v][parameter] : currentValues[parameter];
            voiceValues[v][parameter] = std::clamp (from + amount, minValue, maxValue);
        }
    }
}

void takeLfoRateOffsets (const float* values, const float* currentValues, float (&offsets)[kest::kLfoCount]) noexcept
{
    for (int lfo = 0; lfo < kest::kLfoCount; ++lfo)
    {
        const auto rateParameter = static_cast<std::size_t> (lfoRateParameters[static_cast<std::size_t> (lfo)]);
        offsets[lfo] = values[rateParameter] - currentValues[rateParameter];
    }
}
