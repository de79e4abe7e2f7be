#include "engine/ParameterIds.h"
#include "engine/modulation/RouteMatrix.h"
#include "support/InstructionSets.h"
#include "support/ParameterDefaults.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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

// Eight lanes of LFO 1, LFO 2, velocity, the mod envelope and the sequencer, among them NaN,
// -0 and values that take a destination past either end of its range.
ModulationSourceLanes edgeSourceLanes()
{
    ModulationSourceLanes lanes {};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lfo[] { 0.3f, -1.0f, 1.0f, nan, -0.0f, 0.55f, -0.45f, 0.9f };
    const float other[] { 2.5f, -3.0f, 0.125f, 0.7f, -0.0f, nan, 1.0f, -0.8f };
    for (int lane = 0; lane < kSourceLaneCount; ++lane)
    {
        const auto set = [&lanes, lane] (ModulationSource source, float value) { lanes.values[static_cast<size_t> (source)][lane] = value; };
        set (ModulationSource::lfo1, lfo[lane]);
        set (ModulationSource::lfo2, other[lane]);
        set (ModulationSource::velocity, other[(lane + 3) % kSourceLaneCount]);
        set (ModulationSource::modEnvelope1, lfo[(lane + 5) % kSourceLaneCount] * 4.0f);
        set (ModulationSource::sequencer, 0.1f * static_cast<float> (lane) - 0.3f);
    }
    return lanes;
}

// What each lane's voice gets routed alone by the sparse scalar routing, from the values an
// earlier sample left: the reference the eight-voice routing must match on every set.
std::array<Values, kSourceLaneCount> routedAlone (std::span<const ActiveRoute> active, const ModulationSourceLanes& lanes, const Values& values,
                                                  const Values& earlier)
{
    std::array<Values, kSourceLaneCount> alone {};
    const kest::test::ScopedInstructionSet baseline (kest::dsp::InstructionSet::sse2);
    for (int v = 0; v < kSourceLaneCount; ++v)
    {
        ModulationSourceValues sources {};
        for (size_t source = 0; source < sources.size(); ++source)
            sources[source] = lanes.values[source][v];
        alone[static_cast<size_t> (v)] = earlier;
        applyActiveRoutesSparse (active, sources, values, alone[static_cast<size_t> (v)]);
    }
    return alone;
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

// Voices routed side by side, any number of them on either instruction set, each end bit for bit
// where that voice routed alone on the baseline ends: lanes stay with their voices past the
// first four, a plain route, one that stacks on it, a quantised one and both clamps, a NaN and
// a -0 source. Only the destinations are written, and no voice past count.
TEST (RouteMatrix, VoicesRoutedSideBySideMatchEachVoiceRoutedAlone)
{
    auto values = defaults();
    values[param::seqQuant] = 1.0f;
    setRoute (values, 0, { 1, 0, 0.7f });    // LFO 1 -> aScan
    setRoute (values, 1, { 5, 0, -0.6f });   // LFO 2 -> aScan, on top of it
    setRoute (values, 2, { 13, 15, 0.5f });  // sequencer -> aTune, quantised
    setRoute (values, 3, { 3, 1, 1.0f });    // velocity -> aBend
    setRoute (values, 4, { 2, 7, -1.0f, 0.25f }); // mod envelope -> bBend, muted a quarter
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto routeCount = collectActiveRoutes (values, routes);
    ASSERT_EQ (routeCount, 5);
    ASSERT_TRUE (routes[1].stacks);
    ASSERT_TRUE (routes[2].quantise);
    const std::span<const ActiveRoute> active (routes.data(), static_cast<size_t> (routeCount));

    const ModulationSourceLanes lanes = edgeSourceLanes();

    // A sample before left other values at the destinations.
    Values earlier = values;
    for (const int p : { param::aScan, param::aTune, param::aBend, param::bBend })
        earlier[static_cast<size_t> (p)] = 0.75f;

    const auto alone = routedAlone (active, lanes, values, earlier);
    EXPECT_EQ (alone[0][param::aBend], 1.0f) << "velocity 2.5 clamps aBend high";
    EXPECT_EQ (alone[3][param::bBend], -1.0f) << "the envelope at 4 clamps bBend low";
    EXPECT_TRUE (std::isnan (alone[3][param::aScan])) << "a NaN source passes";

    const auto sameBits = [] (const Values& a, const Values& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), [] (float x, float y) { return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y); });
    };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        for (int count = 1; count <= kSourceLaneCount; ++count)
        {
            SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ", " << count << " voices");
            std::array<Values, kSourceLaneCount> voices;
            voices.fill (earlier);
            float* targets[kSourceLaneCount];
            for (int v = 0; v < kSourceLaneCount; ++v)
                targets[v] = voices[static_cast<size_t> (v)].data();

            applyActiveRoutesToVoices (active, lanes, values, targets, count);

            for (int v = 0; v < kSourceLaneCount; ++v)
                EXPECT_TRUE (sameBits (voices[static_cast<size_t> (v)], v < count ? alone[static_cast<size_t> (v)] : earlier)) << "voice " << v;
        }
    }
}

// Eight voices whose values are rows of one table take routes to neighbouring destinations
// in runs, each voice's results of a run in one store: runs of four, three, two and one, a
// route that stacks on an earlier one right where it would extend a run, and a quantised one,
// all end as each voice routed alone, bit for bit, on every instruction set.
TEST (RouteMatrix, RunsOfRoutesToNeighbouringDestinationsMatchEachVoiceRoutedAlone)
{
    auto values = defaults();
    values[param::seqQuant] = 1.0f;
    // Destinations 0 to 5 are aScan to aPD, 6 to 11 bScan to bPD, 15 aTune.
    setRoute (values, 0, { 3, 2, 0.9f });           // velocity -> aAsym, alone
    setRoute (values, 1, { 1, 0, 0.7f });           // LFO 1 -> aScan, a run of two
    setRoute (values, 2, { 5, 1, -0.6f });          // LFO 2 -> aBend
    setRoute (values, 3, { 2, 2, 0.4f });           // mod envelope -> aAsym, on top of it
    setRoute (values, 4, { 1, 3, -1.0f });          // LFO 1 -> aSync, a run of three
    setRoute (values, 5, { 5, 4, 0.8f, 0.25f });    // LFO 2 -> aFold, muted a quarter
    setRoute (values, 6, { 3, 5, 0.3f });           // velocity -> aPD
    setRoute (values, 7, { 2, 6, -0.5f });          // mod envelope -> bScan, a run of four
    setRoute (values, 8, { 1, 7, 1.0f });           // LFO 1 -> bBend
    setRoute (values, 9, { 5, 8, -0.9f });          // LFO 2 -> bAsym
    setRoute (values, 10, { 3, 9, 0.2f });          // velocity -> bSync
    setRoute (values, 11, { 13, 15, 0.5f });        // sequencer -> aTune, quantised
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto routeCount = collectActiveRoutes (values, routes);
    ASSERT_EQ (routeCount, kRouteCount);
    ASSERT_TRUE (routes[3].stacks);
    ASSERT_TRUE (routes[11].quantise);
    const std::span<const ActiveRoute> active (routes.data(), static_cast<size_t> (routeCount));

    const ModulationSourceLanes lanes = edgeSourceLanes();

    // A sample before left other values at the destinations.
    Values earlier = values;
    for (const int p : { param::aScan, param::aBend, param::aAsym, param::aSync, param::aFold, param::aPD, param::aTune, param::bScan,
                         param::bBend, param::bAsym, param::bSync })
        earlier[static_cast<size_t> (p)] = 0.75f;

    const auto alone = routedAlone (active, lanes, values, earlier);

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        std::array<Values, kSourceLaneCount> rows;
        rows.fill (earlier);
        float* targets[kSourceLaneCount];
        for (int v = 0; v < kSourceLaneCount; ++v)
            targets[v] = rows[static_cast<size_t> (v)].data();

        applyActiveRoutesToVoices (active, lanes, values, targets, kSourceLaneCount);

        for (int v = 0; v < kSourceLaneCount; ++v)
            for (int p = 0; p < kNumParameters; ++p)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (rows[static_cast<size_t> (v)][static_cast<size_t> (p)]),
                           std::bit_cast<std::uint32_t> (alone[static_cast<size_t> (v)][static_cast<size_t> (p)]))
                    << kest::test::instructionSetName (set) << ", voice " << v << ", parameter " << p;
    }
}

// Eight voices whose values are rows of one table, but not in lane order, still take their
// own lanes: the rows' order is not assumed from their being rows.
TEST (RouteMatrix, EightVoicesInRowsOutOfLaneOrderTakeTheirOwnLanes)
{
    auto values = defaults();
    setRoute (values, 0, { 1, 0, 0.7f }); // LFO 1 -> aScan
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto routeCount = collectActiveRoutes (values, routes);
    const std::span<const ActiveRoute> active (routes.data(), static_cast<size_t> (routeCount));

    ModulationSourceLanes lanes {};
    for (int lane = 0; lane < kSourceLaneCount; ++lane)
        lanes.values[static_cast<size_t> (ModulationSource::lfo1)][lane] = 0.1f * static_cast<float> (lane);

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        SCOPED_TRACE (kest::test::instructionSetName (set));
        std::array<Values, kSourceLaneCount> rows;
        rows.fill (values);
        float* targets[kSourceLaneCount];
        for (int k = 0; k < kSourceLaneCount; ++k)
            targets[k] = rows[static_cast<size_t> (kSourceLaneCount - 1 - k)].data();

        applyActiveRoutesToVoices (active, lanes, values, targets, kSourceLaneCount);

        for (int k = 0; k < kSourceLaneCount; ++k)
        {
            const auto expected = routedValues (values, sourcesWith (ModulationSource::lfo1, lanes.values[static_cast<size_t> (ModulationSource::lfo1)][k]));
            EXPECT_EQ (targets[k][param::aScan], expected[param::aScan]) << "lane " << k;
        }
    }
}

// The held routes are routed again only when what they read moved: a held source's bits in any
// lane (-0 is not +0, a NaN that stays is the same), the voices in the lanes or their number.
// Whenever routed, every voice ends as routing all the routes at once leaves it; while they
// stand, their destinations keep what is there.
TEST (RouteMatrix, HeldRoutesAreRoutedAgainOnlyWhenTheirSourcesOrVoicesMove)
{
    auto values = defaults();
    setRoute (values, 0, { 1, 0, 0.7f });  // LFO 1 -> aScan: moving
    setRoute (values, 1, { 3, 1, 0.5f });  // velocity -> aBend: held
    setRoute (values, 2, { 11, 7, -0.5f }); // macro 1 -> bBend: held
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto routeCount = collectActiveRoutes (values, routes);
    const std::span<const ActiveRoute> active (routes.data(), static_cast<size_t> (routeCount));
    std::array<ActiveRoute, kRouteCount> moving {};
    std::array<ActiveRoute, kRouteCount> held {};
    const auto heldCount = splitHeldRoutes (active, moving, held);
    ASSERT_EQ (heldCount, 2);
    const std::span<const ActiveRoute> movingRoutes (moving.data(), static_cast<size_t> (routeCount - heldCount));
    const std::span<const ActiveRoute> heldRoutes (held.data(), static_cast<size_t> (heldCount));
    const auto heldReads = sourcesReadBy (heldRoutes);

    constexpr auto kVelocity = static_cast<size_t> (ModulationSource::velocity);
    constexpr auto kLfo1 = static_cast<size_t> (ModulationSource::lfo1);
    ModulationSourceLanes standing {};
    for (int lane = 0; lane < kSourceLaneCount; ++lane)
    {
        standing.values[kLfo1][lane] = 0.1f * static_cast<float> (lane);
        standing.values[kVelocity][lane] = 0.125f * static_cast<float> (lane);
        standing.values[static_cast<size_t> (ModulationSource::macro1)][lane] = 0.25f;
    }
    standing.values[kVelocity][7] = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        void (*move) (ModulationSourceLanes&, std::array<int, kSourceLaneCount>&, int&);
        bool routed;
    };
    const Case cases[] = {
        { "nothing moves", [] (ModulationSourceLanes&, std::array<int, kSourceLaneCount>&, int&) {}, false },
        { "a moving source moves", [] (ModulationSourceLanes& s, std::array<int, kSourceLaneCount>&, int&) { s.values[kLfo1][2] = 0.9f; }, false },
        { "a held source moves in the last lane", [] (ModulationSourceLanes& s, std::array<int, kSourceLaneCount>&, int&) { s.values[kVelocity][6] = 0.5f; }, true },
        { "+0 turns -0", [] (ModulationSourceLanes& s, std::array<int, kSourceLaneCount>&, int&) { s.values[kVelocity][0] = -0.0f; }, true },
        { "two voices swap lanes", [] (ModulationSourceLanes&, std::array<int, kSourceLaneCount>& voiceOf, int&) { std::swap (voiceOf[1], voiceOf[4]); }, true },
        { "a voice stops", [] (ModulationSourceLanes&, std::array<int, kSourceLaneCount>&, int& count) { --count; }, true },
    };

    const auto sameBits = [] (float x, float y) { return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y); };
    constexpr float kLeftThere = 9.0f;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ": " << c.name);
            std::array<Values, kSourceLaneCount> voices;
            voices.fill (values);
            std::array<int, kSourceLaneCount> voiceOf { 0, 1, 2, 3, 4, 5, 6, 7 };
            int count = 7;
            float* targets[kSourceLaneCount];
            const auto aim = [&] { for (int k = 0; k < kSourceLaneCount; ++k) targets[k] = voices[static_cast<size_t> (voiceOf[static_cast<size_t> (k)])].data(); };
            aim();
            HeldRouteLanes record;
            ASSERT_TRUE (applySplitRoutesToVoices (movingRoutes, heldRoutes, heldReads, record, standing, values, targets, count));
            ASSERT_FALSE (applySplitRoutesToVoices (movingRoutes, heldRoutes, heldReads, record, standing, values, targets, count));

            for (auto& voice : voices)
                voice[param::aBend] = kLeftThere;
            auto sources = standing;
            c.move (sources, voiceOf, count);
            aim();
            EXPECT_EQ (applySplitRoutesToVoices (movingRoutes, heldRoutes, heldReads, record, sources, values, targets, count), c.routed);

            for (int k = 0; k < count; ++k)
            {
                Values all = values;
                float* const one[] { all.data() };
                ModulationSourceLanes lane {};
                for (size_t source = 0; source < kModulationSourceCount; ++source)
                    lane.values[source][0] = sources.values[source][k];
                applyActiveRoutesToVoices (active, lane, values, one, 1);
                const auto& voice = voices[static_cast<size_t> (voiceOf[static_cast<size_t> (k)])];
                EXPECT_TRUE (sameBits (voice[param::aScan], all[param::aScan])) << "lane " << k;
                EXPECT_TRUE (sameBits (voice[param::aBend], c.routed ? all[param::aBend] : kLeftThere)) << "lane " << k;
            }
        }
    }
}

// Lanes that count their standing writes compare only the random hold while none was written:
// any other held source, their voices and their number are compared again after a write, in
// lanes of another object, or once the number of voices changes.
TEST (RouteMatrix, CountedLanesCompareTheirStandingSourcesAgainOnlyAfterAWrite)
{
    auto values = defaults();
    setRoute (values, 0, { 3, 1, 0.5f });  // velocity -> aBend: held, standing
    setRoute (values, 1, { 7, 7, -0.5f }); // random hold -> bBend: held, drawn by the voice
    std::array<ActiveRoute, kRouteCount> routes {};
    const auto routeCount = collectActiveRoutes (values, routes);
    std::array<ActiveRoute, kRouteCount> moving {};
    std::array<ActiveRoute, kRouteCount> held {};
    const auto heldCount = splitHeldRoutes (std::span<const ActiveRoute> (routes.data(), static_cast<size_t> (routeCount)), moving, held);
    ASSERT_EQ (heldCount, 2);
    const std::span<const ActiveRoute> noRoutes;
    const std::span<const ActiveRoute> heldRoutes (held.data(), static_cast<size_t> (heldCount));
    const auto heldReads = sourcesReadBy (heldRoutes);

    constexpr auto kVelocity = static_cast<size_t> (ModulationSource::velocity);
    constexpr auto kRandomHold = static_cast<size_t> (ModulationSource::randomHold);

    struct Case
    {
        const char* name;
        void (*move) (ModulationSourceLanes&, int&);
        bool otherLanes; // the same values in lanes of another object
        bool routed;
    };
    const Case cases[] = {
        { "nothing moves", [] (ModulationSourceLanes&, int&) {}, false, false },
        { "the random hold moves, nothing written", [] (ModulationSourceLanes& s, int&) { s.values[kRandomHold][5] = 0.75f; }, false, true },
        { "a velocity written", [] (ModulationSourceLanes& s, int&) { s.values[kVelocity][3] = 0.5f; ++s.standingWrites; }, false, true },
        { "the same velocity written", [] (ModulationSourceLanes& s, int&) { ++s.standingWrites; }, false, false },
        { "another velocity in other lanes", [] (ModulationSourceLanes& s, int&) { s.values[kVelocity][0] = 0.5f; }, true, true },
        { "a voice stops", [] (ModulationSourceLanes&, int& count) { --count; }, false, true },
    };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ": " << c.name);
            std::array<Values, kSourceLaneCount> voices;
            voices.fill (values);
            float* targets[kSourceLaneCount];
            for (int k = 0; k < kSourceLaneCount; ++k)
                targets[k] = voices[static_cast<size_t> (k)].data();

            ModulationSourceLanes lanes {};
            for (int lane = 0; lane < kSourceLaneCount; ++lane)
            {
                lanes.values[kVelocity][lane] = 0.125f * static_cast<float> (lane);
                lanes.values[kRandomHold][lane] = -0.25f;
            }
            lanes.standingWrites = 1;
            int count = kSourceLaneCount;

            HeldRouteLanes record;
            ASSERT_TRUE (applySplitRoutesToVoices (noRoutes, heldRoutes, heldReads, record, lanes, values, targets, count));
            ASSERT_FALSE (applySplitRoutesToVoices (noRoutes, heldRoutes, heldReads, record, lanes, values, targets, count));

            ModulationSourceLanes other = lanes;
            ModulationSourceLanes& moved = c.otherLanes ? other : lanes;
            c.move (moved, count);
            EXPECT_EQ (applySplitRoutesToVoices (noRoutes, heldRoutes, heldReads, record, moved, values, targets, count), c.routed);
            EXPECT_FALSE (applySplitRoutesToVoices (noRoutes, heldRoutes, heldReads, record, moved, values, targets, count)) << "stands once routed";
        }
    }
}
