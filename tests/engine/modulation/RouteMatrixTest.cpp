#include "engine/ParameterIds.h"
#include "engine/modulation/RouteMatrix.h"
#include "support/ParameterDefaults.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Values = std::array<float, kNumParameters>;

Values defaults()
{
    return kest::test::defaultParameterValues();
}

struct RouteSetting
{
    float source;
    float destination;
    float depth;
    float mute = 0.0f;
    float cf = 0.0f;
};

void setRoute (Values& values, int route, const RouteSetting& s)
{
    values[static_cast<size_t> (routeFieldParameter (route, RouteField::source))] = s.source;
    values[static_cast<size_t> (routeFieldParameter (route, RouteField::destination))] = s.destination;
    values[static_cast<size_t> (routeFieldParameter (route, RouteField::depth))] = s.depth;
    values[static_cast<size_t> (routeFieldParameter (route, RouteField::mute))] = s.mute;
    values[static_cast<size_t> (routeFieldParameter (route, RouteField::cfDestination))] = s.cf;
}

ModulationSourceValues sourcesWith (ModulationSource source, float value)
{
    ModulationSourceValues sources {};
    sources[static_cast<size_t> (source)] = value;
    return sources;
}

// One route's result on one voice, from the given values.
Values routedValues (const Values& values, const ModulationSourceValues& sources)
{
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto count = collectActiveRoutes (values, routes);
    Values voice {};
    applyActiveRoutes (std::span<const ActiveRoute> (routes.data(), static_cast<size_t> (count)), sources, values, voice);
    return voice;
}
} // namespace

TEST (RouteMatrix, RouteActsOnlyWithASourceADepthAndAnOpenMute)
{
    std::array<ActiveRoute, kRouteCount> routes {};
    EXPECT_EQ (collectActiveRoutes (defaults(), routes), 0) << "the default routes have depth 0";

    struct Case { const char* name; RouteSetting setting; int count; int source; float gain; };
    const Case cases[] = {
        { "acting", { 3, 17, 0.5f }, 1, 3, 1.0f },
        { "half muted", { 3, 17, 0.5f, 0.5f }, 1, 3, 0.5f },
        { "muted", { 3, 17, 0.5f, 1.0f }, 0, 0, 0.0f },
        { "off", { 0, 17, 0.5f }, 0, 0, 0.0f },
        { "source truncated to off", { 0.9f, 17, 0.5f }, 0, 0, 0.0f },
        { "no depth", { 3, 17, 0.0f }, 0, 0, 0.0f },
        { "source clamped", { 20, 17, 0.5f }, 1, 14, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = defaults();
        setRoute (values, 4, c.setting);
        ASSERT_EQ (collectActiveRoutes (values, routes), c.count);
        if (c.count == 1)
        {
            EXPECT_EQ (routes[0].source, c.source);
            EXPECT_EQ (routes[0].parameter, param::aLevel);
            EXPECT_EQ (routes[0].depth, 0.5f);
            EXPECT_EQ (routes[0].range, 1.0f);
            EXPECT_EQ (routes[0].gain, c.gain);
            EXPECT_FALSE (routes[0].quantise);
        }
    }

    // Several routes stay in route order; the C-F destination outranks the main one.
    auto values = defaults();
    setRoute (values, 9, { 1, 0, 0.25f });
    setRoute (values, 2, { 5, 0, -0.25f, 0.0f, 6 });
    ASSERT_EQ (collectActiveRoutes (values, routes), 2);
    EXPECT_EQ (routes[0].parameter, param::cPD);
    EXPECT_EQ (routes[0].range, 2.0f);
    EXPECT_EQ (routes[1].parameter, param::aScan);
}

TEST (RouteMatrix, MuteScalesTheRouteAndEachRouteClampsItsDestination)
{
    auto values = defaults();
    setRoute (values, 2, { 3, 0, 0.5f });                // velocity -> "aScan"
    EXPECT_FLOAT_EQ (routedValues (values, sourcesWith (ModulationSource::velocity, 0.8f))[param::aScan], 0.4f);

    setRoute (values, 2, { 3, 0, 0.5f, 0.5f });
    EXPECT_FLOAT_EQ (routedValues (values, sourcesWith (ModulationSource::velocity, 0.8f))[param::aScan], 0.2f) << "a mute of 0.5 halves";

    // Two depth-1 routes on "aBend" (-1..1, at 0.5): +2 clamps to 1, then -2 gives -1. Clamping
    // only the sum would have left 0.5.
    values = defaults();
    values[param::aBend] = 0.5f;
    setRoute (values, 3, { 1, 1, 1.0f });
    setRoute (values, 4, { 5, 1, 1.0f });
    auto sources = sourcesWith (ModulationSource::lfo1, 1.0f);
    sources[static_cast<size_t> (ModulationSource::lfo2)] = -1.0f;
    const auto voice = routedValues (values, sources);
    EXPECT_EQ (voice[param::aBend], -1.0f);
    EXPECT_EQ (voice[param::bBend], values[param::bBend]) << "other parameters are copied";

    // Routed again over its own result, as the render routes a voice sample after sample,
    // the first route starts from the unrouted value rather than the last sample's.
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto count = collectActiveRoutes (values, routes);
    auto again = voice;
    sources[static_cast<size_t> (ModulationSource::lfo1)] = 0.1f;
    sources[static_cast<size_t> (ModulationSource::lfo2)] = -0.25f;
    applyActiveRoutesSparse (std::span<const ActiveRoute> (routes.data(), static_cast<size_t> (count)), sources, values, again);
    EXPECT_FLOAT_EQ (again[param::aBend], 0.2f) << "0.5 + 0.2 - 0.5, not from the -1 left there";
}

TEST (RouteMatrix, SequencerRouteToATuneIsQuantisedWhenAsked)
{
    // depth 0.5 x range 48 x step value 0.3125 = 7.5 semitones, halfway between 7 and 8.
    struct Case { const char* name; float source; float destination; float cf; float seqQuant; int parameter; float value; };
    const Case cases[] = {
        { "continuous", 13, 15, 0, 0, param::aTune, 7.5f },
        { "semitones", 13, 15, 0, 1, param::aTune, 8.0f },
        { "minor scale", 13, 15, 0, 2, param::aTune, 7.0f },
        { "C tune", 13, 0, 7, 1, param::cTune, 8.0f },
        { "not the sequencer", 1, 15, 0, 1, param::aTune, 7.5f },
        { "not a tune", 13, 0, 0, 1, param::aScan, 0.15625f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = defaults();
        values[param::seqQuant] = c.seqQuant;
        setRoute (values, 0, { c.source, c.destination, 0.5f, 0.0f, c.cf });
        auto sources = sourcesWith (ModulationSource::sequencer, 0.3125f);
        sources[static_cast<size_t> (ModulationSource::lfo1)] = 0.3125f;
        EXPECT_EQ (routedValues (values, sources)[static_cast<size_t> (c.parameter)], c.value);
    }
}
