/*
 * Tests the Filter FX family of factory presets that addFilterFxPresets builds. It checks that the
 * family is appended in catalogue order and that its first preset holds an exact override list,
 * routes, tables and description. It also checks that every preset keeps shared rules on override
 * order, route grouping, enabled blocks, untouched defaults and drawn tables. Helpers in the
 * anonymous namespace get the built family, look presets up by name, count routes in use and map a
 * Filter FX destination to its block's enable. Expected table points come from a 32-point sine and
 * a falling ramp computed here.
 */
#include "library/FactoryCatalogue.h"
#include "library/FilterFxPresets.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using kest::test::findPreset;
using kest::test::storedRoute;

namespace
{
// Catalogue position of the first Filter FX preset. The family's k-th preset must carry the name
// of factoryCatalogue entry 418 + k.
constexpr int kFirstFilterFxIndex = 418;

// Every test reads presets from this list, which the shared helper builds by running
// addFilterFxPresets.
const FactoryPresetList& filterFxPresets()
{
    return kest::test::builtFamily<addFilterFxPresets>();
}

const FactoryPreset& filterFxPreset (const char* name)
{
    const auto* found = findPreset (filterFxPresets(), name);
    // A name that findPreset does not find falls back to the first preset rather than
    // dereferencing null, so the caller's values are then checked against that preset.
    return found != nullptr ? *found : filterFxPresets().front();
}

int routesInUse (const FactoryPreset& p)
{
    int n = 0;
    // Counts leading routes whose stored source is above zero, stopping at the first empty slot or
    // at 12. For example, sources 2, 1, 11, 11, 11, 12, 0 give 6. Routes after a gap are not
    // counted, and the common-rules test then requires them to be at defaults.
    while (n < 12 && storedRoute (p, n).source > 0.0f)
        ++n;
    return n;
}

// The parameters of each filter and effect, its enable first.
const std::map<std::string, std::vector<int>> blocks {
    { "filter 1", { param::filter1On, param::filter1Type, param::filter1Cutoff, param::filter1Res, param::filter1Drive, param::filter1Mix, param::filter1Key } },
    { "filter 2", { param::filter2On, param::filter2Type, param::filter2Cutoff, param::filter2Res, param::filter2Drive, param::filter2Mix, param::filter2Key } },
    { "distortion", { param::distOn, param::distMode, param::distDrive, param::distTone, param::distMix } },
    { "mod effect", { param::modFxOn, param::modFxMode, param::modFxRate, param::modFxClock, param::modFxDepth, param::modFxFeedback, param::modFxStereo, param::modFxMix } },
    { "delay", { param::delayOn, param::delayClock, param::delayTime, param::delayFeedback, param::delayPing, param::delayLow, param::delayHigh, param::delayMix } },
    { "reverb", { param::verbOn, param::verbSize, param::verbDecay, param::verbPre, param::verbDamp, param::verbWidth, param::verbMix } },
};

// The enable of the filter or effect that Filter FX destination 1 to 20 belongs to.
int enableOfFilterFxDestination (int destination)
{
    // Destinations come in contiguous runs: 1 to 4 belong to filter 1, 5 to 8 to filter 2, 9 to 11
    // to distortion, 12 to 14 to the mod effect, 15 to 17 to the delay and 18 upward to the
    // reverb. For example, destination 9 maps to distOn.
    if (destination <= 4)  return param::filter1On;
    if (destination <= 8)  return param::filter2On;
    if (destination <= 11) return param::distOn;
    if (destination <= 14) return param::modFxOn;
    if (destination <= 17) return param::delayOn;
    return param::verbOn;
}

// Point i of one sine cycle over 32 points: i = 8 gives sin(pi/2) = 1, and i = 24 gives -1.
float sineStep (int i) { return static_cast<float> (std::sin (2.0 * std::numbers::pi * i / 32.0)); }
// Falls from 1 at i = 0 by 1/16 per point, so i = 16 gives 0 and i = 31 gives -0.9375.
float fallingRampStep (int i) { return static_cast<float> (1.0 - 2.0 * i / 32.0); }
} // namespace

TEST (FilterFxPresets, AppendThirtyAfterWhatTheListHoldsInCatalogueOrder)
{
    // Starting from two existing entries shows that the family is appended after what the list
    // holds rather than replacing it.
    FactoryPresetList list (2);
    addFilterFxPresets (list);

    ASSERT_EQ (list.size(), 2u + static_cast<size_t> (kNumFilterFxPresets));

    // List index 2 + k is paired with catalogue index 418 + k, so order is checked as well as
    // names.
    for (int k = 0; k < kNumFilterFxPresets; ++k)
        EXPECT_STREQ (list[static_cast<size_t> (2 + k)].name, factoryCatalogue[static_cast<size_t> (kFirstFilterFxIndex + k)].name) << k;
}

// The override list the library gives in full: 33 pairs, then six routes of six fields
// (source, depth, main destination, C-F destination, interaction destination, Filter FX
// destination).
TEST (FilterFxPresets, PressureVesselHoldsExactlyItsOverridesAndRoutes)
{
    std::vector<ParameterOverride> expected {
        { param::gain, -6.27943f }, { param::aLevel, 0.8f }, { param::attack, 0.004f }, { param::decay, 0.3f },
        { param::sustain, 0.8f }, { param::release, 0.12f }, { param::voiceMode, 1.0f }, { param::sub, 0.18f },
        { param::filterRouting, 1.0f }, { param::aScan, 0.31f }, { param::aFold, 0.65f }, { param::bTune, 19.0f },
        { param::fm, 0.48f }, { param::modDecay, 0.24f }, { param::distOn, 1.0f }, { param::distMode, 0.0f },
        { param::distDrive, 11.0f }, { param::distMix, 0.42f }, { param::distTone, 5500.0f }, { param::filter1On, 1.0f },
        { param::filter1Type, 1.0f }, { param::filter1Cutoff, 530.0f }, { param::filter1Res, 0.24f }, { param::filter1Drive, 4.0f },
        { param::filter1Key, 0.2f }, { param::filter1Mix, 1.0f }, { param::filter2On, 1.0f }, { param::filter2Type, 4.0f },
        { param::filter2Cutoff, 1100.0f }, { param::filter2Res, 0.4f }, { param::filter2Drive, 7.0f }, { param::filter2Key, 0.2f },
        { param::filter2Mix, 1.0f },
    };
    // Stops the table above from gaining or losing a pair unnoticed.
    ASSERT_EQ (expected.size(), 33u);

    // The six ids name one route's slots in declaration order, while fields holds the expected
    // values in override order: source, depth, main destination, C-F, interaction, Filter FX.
    struct Route
    {
        int source, destination, depth, cf, interaction, filterFx;
        float fields[6];
    };

    const Route routes[] {
        { param::src1, param::dst1, param::depth1, param::extDst1, param::depthDst1, param::fxDst1, { 2, 0.065f, 0, 0, 0, 5 } },
        { param::src2, param::dst2, param::depth2, param::extDst2, param::depthDst2, param::fxDst2, { 1, 0.035f, 13, 0, 0, 0 } },
        { param::src3, param::dst3, param::depth3, param::extDst3, param::depthDst3, param::fxDst3, { 11, 0.45f, 0, 0, 0, 9 } },
        { param::src4, param::dst4, param::depth4, param::extDst4, param::depthDst4, param::fxDst4, { 11, 0.32f, 0, 0, 0, 7 } },
        { param::src5, param::dst5, param::depth5, param::extDst5, param::depthDst5, param::fxDst5, { 11, 0.3f, 0, 0, 0, 11 } },
        { param::src6, param::dst6, param::depth6, param::extDst6, param::depthDst6, param::fxDst6, { 12, 0.075f, 0, 0, 0, 5 } },
    };

    // Appends six pairs per route after the 33 pairs, giving 33 + 6 × 6 = 69 pairs, with each id
    // matched to its field in override order.
    for (const auto& r : routes)
        expected.insert (expected.end(), { { r.source, r.fields[0] }, { r.depth, r.fields[1] }, { r.destination, r.fields[2] },
                                           { r.cf, r.fields[3] }, { r.interaction, r.fields[4] }, { r.filterFx, r.fields[5] } });

    kest::test::expectSameOverrides (filterFxPresetOverrides (0), expected);

    const auto& vessel = filterFxPresets().front();
    EXPECT_STREQ (vessel.name, "Pressure Vessel");
    // The stored values must equal what makePresetParameters yields for this same list, so no
    // parameter outside the overrides may differ.
    EXPECT_EQ (vessel.values, makePresetParameters (expected));
    EXPECT_EQ (vessel.bankTypeA, 203);
    EXPECT_EQ (vessel.bankTypeB, 3);
    EXPECT_STREQ (vessel.description,
                  "Parallel low body and driven metallic band; restrained mono distortion. Macro 1: Pressure. Macro 2: Throat.");

    // All three drawn tables of this preset keep the plain shapes: sine, sine and falling ramp.
    for (int i = 0; i < 32; ++i)
    {
        const auto p = static_cast<size_t> (i);
        EXPECT_EQ (vessel.customTables[0][p], sineStep (i)) << i;
        EXPECT_EQ (vessel.customTables[1][p], sineStep (i)) << i;
        EXPECT_EQ (vessel.customTables[2][p], fallingRampStep (i)) << i;
    }

    // This preset has no step pattern, so its step table must equal an empty table.
    EXPECT_EQ (vessel.stepTable, FactoryPreset::Table {});
}

TEST (FilterFxPresets, EveryPresetKeepsTheCommonRules)
{
    for (int k = 0; k < kNumFilterFxPresets; ++k)
    {
        const auto& p = filterFxPresets()[static_cast<size_t> (k)];
        SCOPED_TRACE (p.name);

        const auto overrides = filterFxPresetOverrides (k);
        kest::test::expectNoIndexTwice (overrides);
        kest::test::expectValuesInRange (p);

        // Guarantees the nine leading pairs exist before the head check indexes them.
        ASSERT_GE (overrides.size(), 9u);
        const int head[] { param::gain, param::aLevel, param::attack, param::decay, param::sustain,
                           param::release, param::voiceMode, param::sub, param::filterRouting };

        for (size_t i = 0; i < std::size (head); ++i)
            EXPECT_EQ (overrides[i].index, head[i]) << "pair " << i;

        // The stored gain must be the value of the first override pair.
        EXPECT_EQ (p.values[param::gain], overrides.front().value);

        // Routes 1 to n: motion routes, then every Macro 1 route, then every Macro 2 route.
        const int n = routesInUse (p);
        EXPECT_GE (n, 5);
        EXPECT_LE (n, 8);

        // run only rises, so a route whose kind is below the current run fails. For example,
        // sources 2, 11, 12, 11 fail at the fourth route, where kind 1 is below run 2.
        int run = 0; // 0 motion, 1 Macro 1, 2 Macro 2
        int macroRoutes[3] {};

        for (int r = 0; r < n; ++r)
        {
            SCOPED_TRACE (testing::Message() << "route " << r + 1);
            const auto route = storedRoute (p, r);
            const int source = static_cast<int> (route.source);
            // Source 11 counts as Macro 1 and source 12 as Macro 2; every other source counts as a
            // motion route.
            const int kind = source == 11 ? 1 : source == 12 ? 2 : 0;

            EXPECT_GE (kind, run);
            run = std::max (run, kind);
            ++macroRoutes[kind];

            EXPECT_EQ (route.cfDestination, 0.0f);
            EXPECT_EQ (route.interactionDestination, 0.0f);
            EXPECT_EQ (route.mute, 0.0f);

            // A route to a filter or effect parameter drives a filter or effect that is on.
            if (route.filterFxDestination > 0.0f)
            {
                EXPECT_EQ (route.destination, 0.0f);
                // The destination number picks the block's enable parameter through the helper,
                // and that enable must be exactly 1.
                EXPECT_EQ (p.values[static_cast<size_t> (enableOfFilterFxDestination (static_cast<int> (route.filterFxDestination)))], 1.0f);
            }
        }

        // Each preset needs at least one route for each macro.
        EXPECT_GE (macroRoutes[1], 1);
        EXPECT_GE (macroRoutes[2], 1);

        // Slots from n up to 12 must all be at defaults.
        for (int r = n; r < 12; ++r)
            EXPECT_TRUE (kest::test::routeAtDefaults (p, r)) << "route " << r + 1;

        // A filter or effect left off is not written at all.
        for (const auto& [block, ids] : blocks)
        {
            // A block whose enable is above zero is on and may hold any values. For a block that
            // is off, every parameter, the enable included, must equal its parameterTable default.
            if (p.values[static_cast<size_t> (ids.front())] > 0.0f)
                continue;

            for (const auto id : ids)
                EXPECT_EQ (p.values[static_cast<size_t> (id)], parameterTable[static_cast<size_t> (id)].defaultValue) << block << " " << parameterTable[static_cast<size_t> (id)].id;
        }

        // If either filter is not fully on, routing must be 0, which is serial.
        if (p.values[param::filter1On] < 1.0f || p.values[param::filter2On] < 1.0f)
        {
            EXPECT_EQ (p.values[param::filterRouting], 0.0f) << "one filter off runs serial";
        }

        // The members every preset sets alike.
        if (p.values[param::distOn] > 0.0f)
        {
            // Gravel Bed is the only preset with distortion on whose tone is 3800 rather than
            // 5500.
            EXPECT_EQ (p.values[param::distTone], std::string (p.name) == "Gravel Bed" ? 3800.0f : 5500.0f);
        }

        if (p.values[param::modFxOn] > 0.0f)
        {
            EXPECT_EQ (p.values[param::modFxFeedback], 0.12f);
            // Only Clock Divider sets mod clock to 6; every other preset with the mod effect on
            // leaves it at 0.
            EXPECT_EQ (p.values[param::modFxClock], std::string (p.name) == "Clock Divider" ? 6.0f : 0.0f);
        }

        if (p.values[param::delayOn] > 0.0f)
        {
            EXPECT_EQ (p.values[param::delayLow], 250.0f);
            EXPECT_EQ (p.values[param::delayHigh], 6500.0f);
        }

        if (p.values[param::verbOn] > 0.0f)
        {
            EXPECT_EQ (p.values[param::verbPre], 24.0f);
            EXPECT_EQ (p.values[param::verbDamp], 0.55f);
        }

        // Table type 0 for table 1 and -1 for the other two, with step and custom tables flagged
        // present, no extra bank types and every contour null.
        EXPECT_EQ (p.tableType1, 0);
        EXPECT_EQ (p.tableType2, -1);
        EXPECT_EQ (p.tableType3, -1);
        EXPECT_TRUE (p.hasStepTable);
        EXPECT_TRUE (p.hasCustomTables);
        EXPECT_EQ (p.extraBankTypes, (std::array<std::int32_t, 4> {}));

        for (const auto& contour : p.contours)
            EXPECT_EQ (contour, nullptr);
    }
}

TEST (FilterFxPresets, ElevenPresetsStoreGainZero)
{
    // These eleven presets store gain at or above zero. The set comparison also fails if any other
    // preset does so, or if one of these stores a negative gain.
    const std::set<std::string> expected { "Shunt", "Arc Fault", "Black Plate", "Voice Box", "Narrow Throat", "Deadblow",
                                           "High Water", "Cold Front", "Clock Divider", "Empty Platform", "Pressure Vent" };
    std::set<std::string> atZero;

    for (const auto& p : filterFxPresets())
        if (p.values[param::gain] >= 0.0f)
            atZero.insert (p.name);

    EXPECT_EQ (atZero, expected);
}

TEST (FilterFxPresets, PresetsSetTheFilterTypesRoutingAndEffectsTheirSoundRestsOn)
{
    struct Case
    {
        const char* name;
        int parameter;
        float value;
    };

    // Each case names a preset, one parameter and the exact value that preset must store for it.
    const Case cases[] {
        // Noise at full level through a high-pass 24 and a band-pass in series, hard clip and reverb.
        { "Pressure Vent", param::noise, 1.0f },
        { "Pressure Vent", param::filterRouting, 0.0f },
        { "Pressure Vent", param::filter1Type, 3.0f },
        { "Pressure Vent", param::filter1Mix, 0.55f },
        { "Pressure Vent", param::filter2Type, 4.0f },
        { "Pressure Vent", param::filter2Mix, 0.55f },
        { "Pressure Vent", param::distMode, 1.0f },
        { "Pressure Vent", param::verbOn, 1.0f },
        { "Pressure Vent", param::delayOn, 0.0f },
        // Filter 2 alone in serial routing, chorus and distortion on, no delay or reverb.
        { "Night Shift", param::filter1On, 0.0f },
        { "Night Shift", param::filter2On, 1.0f },
        { "Night Shift", param::filterRouting, 0.0f },
        { "Night Shift", param::modFxOn, 1.0f },
        { "Night Shift", param::modFxMode, 0.0f },
        { "Night Shift", param::distOn, 1.0f },
        { "Night Shift", param::delayOn, 0.0f },
        { "Night Shift", param::verbOn, 0.0f },
        { "Slipstream", param::distOn, 0.0f },
        { "Slipstream", param::delayOn, 0.0f },
        { "Slipstream", param::verbOn, 0.0f },
        { "Slipstream", param::modFxMode, 2.0f },
        { "Copper Felt", param::filter1Cutoff, 700.0f },
        { "Linen Field", param::delayClock, 2.0f },
        { "Linen Field", param::delayPing, 1.0f },
        { "Glass Cutter", param::filter2Key, 0.4f },
        // Velocity opens filter 1 on route 2.
        { "Copper Felt", param::src2, 3.0f },
        { "Copper Felt", param::fxDst2, 1.0f },
    };

    // Each case looks its preset up by name. An unknown name would be checked against the first
    // preset through filterFxPreset.
    for (const auto& c : cases)
        EXPECT_EQ (filterFxPreset (c.name).values[static_cast<size_t> (c.parameter)], c.value) << c.name << " " << parameterTable[static_cast<size_t> (c.parameter)].id;
}

TEST (FilterFxPresets, DrawnTablesAndStepPatterns)
{
    struct Steps
    {
        std::vector<float> pattern;
        bool repeats;
        float seqSteps;
    };

    // A repeating pattern tiles all 32 steps, while a non-repeating one fills its own length and
    // leaves the remaining steps at 0. In every entry, seqSteps equals the pattern length.
    const std::map<std::string, Steps> patterns {
        { "Ratchet Strap", { { -0.7f, 0.3f, -0.4f, 0.9f, -0.6f, -0.1f, 0.6f, -0.3f }, true, 8.0f } },
        { "Switch Matrix", { { -0.6f, 0.6f, -0.3f, 0.1f, 0.9f, -0.5f, 0.3f, -0.1f }, true, 8.0f } },
        { "Skipping Stone", { { 0.0f, 0.25f, 0.5f, 0.125f, 0.375f }, false, 5.0f } },
        { "Clock Divider", { { -0.6f, 0.5f, -0.2f, 0.8f, 0.0f, -0.4f, 0.2f }, false, 7.0f } },
    };

    for (const auto& p : filterFxPresets())
    {
        SCOPED_TRACE (p.name);
        const std::string name = p.name;

        for (int i = 0; i < 32; ++i)
        {
            const auto point = static_cast<size_t> (i);
            // Two presets redraw LFO 1: Camshaft uses the falling ramp, and Skipping Stone a
            // square that is 1 for points 0 to 11 and -1 for 12 to 31. All others keep the sine.
            const float lfo1 = name == "Camshaft" ? fallingRampStep (i) : name == "Skipping Stone" ? (i < 12 ? 1.0f : -1.0f) : sineStep (i);

            EXPECT_EQ (p.customTables[0][point], lfo1) << "LFO 1 point " << i;
            EXPECT_EQ (p.customTables[1][point], sineStep (i)) << "LFO 2 point " << i;
            EXPECT_EQ (p.customTables[2][point], fallingRampStep (i)) << "LFO 3 point " << i;
        }

        const auto found = patterns.find (name);

        // Presets without a listed pattern must leave the step table empty.
        if (found == patterns.end())
        {
            EXPECT_EQ (p.stepTable, FactoryPreset::Table {});
            continue;
        }

        const auto& steps = found->second;
        EXPECT_EQ (p.values[param::seqSteps], steps.seqSteps);

        for (size_t i = 0; i < 32; ++i)
        {
            // For example, Ratchet Strap step 10 is pattern[10 % 8] = pattern[2] = -0.4, while
            // Skipping Stone step 6 lies past its five values and must be 0.
            const float expected = steps.repeats ? steps.pattern[i % steps.pattern.size()]
                                                 : (i < steps.pattern.size() ? steps.pattern[i] : 0.0f);
            EXPECT_EQ (p.stepTable[i], expected) << "step " << i;
        }
    }
}
