/*
 * Checks the heavy bass family of factory presets, both the records that addHeavyBassPresets
 * builds and the override lists that heavyBassPresetOverrides returns for each position. Every
 * test but the last reads one list through heavyBassPresets, and positionOf finds a preset in it
 * by name. routePairs and joined rebuild an expected override list in the order the library lists
 * it: base values first, then each route's five pairs. The tests cover catalogue order, two
 * presets compared in full, rules every preset keeps, voice and route exceptions, drawn LFO tables
 * with the one step pattern, banks for oscillators C to F, and description texts.
 */
#include "library/FactoryCatalogue.h"
#include "library/HeavyBassPresets.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using kest::test::findPreset;
using kest::test::storedRoute;

namespace
{
// The family starts at this index in factoryCatalogue, so preset k of the family must carry the
// name of catalogue entry 392 + k.
constexpr int kFirstFactoryIndex = 392;

// Returns the list that builtFamily gives for addHeavyBassPresets; positions found here also index
// heavyBassPresetOverrides.
const FactoryPresetList& heavyBassPresets()
{
    return kest::test::builtFamily<addHeavyBassPresets>();
}

int positionOf (const char* name)
{
    // Finds the preset by name in the shared list and may return null.
    const auto* preset = findPreset (heavyBassPresets(), name);
    // The position is a pointer difference from the list's first element. An unknown name gives 0,
    // so it resolves to the first preset rather than failing here.
    return preset == nullptr ? 0 : static_cast<int> (preset - heavyBassPresets().data());
}

// The five pairs of one route as the lists give them: source, depth, destination,
// C-F destination 0, interaction destination.
std::vector<ParameterOverride> routePairs (int route, float source, float depth, float destination, float interaction)
{
    // Parallel tables of parameter indices for routes 1 to 5, one table per field of a route.
    static constexpr int sources[] { param::src1, param::src2, param::src3, param::src4, param::src5 };
    static constexpr int depths[] { param::depth1, param::depth2, param::depth3, param::depth4, param::depth5 };
    static constexpr int destinations[] { param::dst1, param::dst2, param::dst3, param::dst4, param::dst5 };
    static constexpr int cfDestinations[] { param::extDst1, param::extDst2, param::extDst3, param::extDst4, param::extDst5 };
    static constexpr int interactions[] { param::depthDst1, param::depthDst2, param::depthDst3, param::depthDst4, param::depthDst5 };

    // Routes are numbered from 1, so route must be 1 to 5; route 1 reads slot 0 of each table.
    const auto r = static_cast<size_t> (route - 1);
    // Gives the pairs in the list's fixed order, with the C-F destination always 0. For example,
    // routePairs (3, 12, 0.46f, 0, 0) yields src3 = 12, depth3 = 0.46, dst3 = 0, extDst3 = 0 and
    // depthDst3 = 0.
    return { { sources[r], source }, { depths[r], depth }, { destinations[r], destination }, { cfDestinations[r], 0.0f },
             { interactions[r], interaction } };
}

// Takes the base list by value and appends each route's pairs in the order given, so route 1's
// pairs follow the base values and come before route 2's.
std::vector<ParameterOverride> joined (std::vector<ParameterOverride> list, const std::vector<std::vector<ParameterOverride>>& routes)
{
    for (const auto& route : routes)
        list.insert (list.end(), route.begin(), route.end());

    return list;
}

using TableFormula = std::function<double (int i, double x)>;

// Each formula is sampled at x = i / 32 for i from 0 to 31, so x never reaches 1. Only formulas
// that hold values per step read i.
const TableFormula sine = [] (int, double x) { return std::sin (2.0 * std::numbers::pi * x); };
// Runs from -1 at x = 0 up to 1 at x = 0.5, then back down toward -1.
const TableFormula triangle = [] (int, double x) { return 1.0 - 4.0 * std::abs (x - 0.5); };
// Gives 1 at point 0 and 1 - 62/32 = -0.9375 at point 31.
const TableFormula fallingRamp = [] (int, double x) { return 1.0 - 2.0 * x; };
const TableFormula risingRamp = [] (int, double x) { return 2.0 * x - 1.0; };

// Compares exactly 32 points with exact float equality against the double formula rounded to float
// once. For example, sine at point 8 is sin (pi / 2) = 1.
void expectTable (const FactoryPreset::Table& table, const TableFormula& formula)
{
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (table[static_cast<size_t> (i)], static_cast<float> (formula (i, i / 32.0))) << "point " << i;
}

// One fully specified preset: its name, its complete override list, and the bank, bank C-F and
// description fields the record must hold.
struct ExpectedPreset
{
    const char* name;
    std::vector<ParameterOverride> overrides;
    int bankTypeA;
    int bankTypeB;
    // Bank types for oscillators C to F; all zero where a preset names none.
    std::array<std::int32_t, 4> extraBankTypes;
    const char* description;
};
} // namespace

TEST (HeavyBassPresets, AppendTwentySixAfterWhatTheListHoldsInCatalogueOrder)
{
    // Starts from three default records, so the test shows the family is appended after them and
    // does not overwrite or clear them.
    FactoryPresetList list (3);
    addHeavyBassPresets (list);

    // The list grows by exactly kNumHeavyBassPresets entries.
    ASSERT_EQ (list.size(), 3u + static_cast<size_t> (kNumHeavyBassPresets));

    for (int k = 0; k < kNumHeavyBassPresets; ++k)
        EXPECT_STREQ (list[static_cast<size_t> (3 + k)].name, factoryCatalogue[static_cast<size_t> (kFirstFactoryIndex + k)].name) << k;
}

// The two override lists the library gives in full, pair by pair and route field by field.
TEST (HeavyBassPresets, LoadBearingAndDoubleBindHoldExactlyTheirOverridesAndRoutes)
{
    // Load Bearing uses three routes: mod envelope, Macro 1 and Macro 2. Double Bind uses all
    // five, and routes 2 to 5 aim only at interaction destinations with main destination 0.
    const ExpectedPreset cases[] {
        { "Load Bearing",
          joined ({ { param::gain, -14.57002f }, { param::aLevel, 0.72f }, { param::attack, 0.004f }, { param::decay, 0.24f },
                    { param::sustain, 0.88f }, { param::release, 0.09f }, { param::voiceMode, 1.0f }, { param::sub, 0.2f },
                    { param::aFold, 1.65f }, { param::aBend, 0.28f }, { param::bTune, 12.0f }, { param::pm, 0.16f } },
                  { routePairs (1, 2, 0.16f, 4, 0), routePairs (2, 11, 0.16f, 12, 0), routePairs (3, 12, 0.46f, 0, 0) }),
          200, 0, { 0, 0, 0, 0 },
          "Heavy bass: sustained wall / chesty. Macro 1: Stress; Macro 2: Edge. Self-contained bass; audition MIDI 28-52." },
        { "Double Bind",
          joined ({ { param::gain, -11.69643f }, { param::aLevel, 0.72f }, { param::attack, 0.004f }, { param::decay, 0.24f },
                    { param::sustain, 0.88f }, { param::release, 0.09f }, { param::voiceMode, 1.0f }, { param::sub, 0.14f },
                    { param::aScan, 0.18f }, { param::bScan, 0.46f }, { param::bLevel, 0.2f }, { param::cEnabled, 1.0f },
                    { param::cLevel, 0.0f }, { param::cTune, 7.0f }, { param::dEnabled, 1.0f }, { param::dLevel, 0.0f },
                    { param::dTune, 24.0f }, { param::aModSource, 1.0f }, { param::bModSource, 2.0f }, { param::aExtraPM, 0.23f },
                    { param::bExtraFM, 0.55f }, { param::lfoRate, 0.28f } },
                  { routePairs (1, 1, 0.15f, 0, 0), routePairs (2, 5, 0.17f, 0, 4), routePairs (3, 14, 0.14f, 0, 1),
                    routePairs (4, 11, 0.32f, 0, 1), routePairs (5, 12, 0.28f, 0, 4) }),
          201, 203, { 1, 3, 0, 0 },
          "Heavy bass: experimental / dual interaction. Macro 1: Bind; Macro 2: Rupture. Self-contained bass; audition MIDI 28-52." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The same position indexes both the built list and heavyBassPresetOverrides, so the two
        // must agree on order.
        const auto position = positionOf (c.name);
        const auto& preset = heavyBassPresets()[static_cast<size_t> (position)];

        // The library's override list must match the rebuilt one.
        kest::test::expectSameOverrides (heavyBassPresetOverrides (position), c.overrides);

        // Everything the list leaves alone, later routes included, keeps its default.
        EXPECT_EQ (preset.values, makePresetParameters (c.overrides));
        // Bank A 200 for Load Bearing, 201 for Double Bind.
        EXPECT_EQ (preset.bankTypeA, c.bankTypeA);
        EXPECT_EQ (preset.bankTypeB, c.bankTypeB);
        EXPECT_EQ (preset.extraBankTypes, c.extraBankTypes);
        EXPECT_STREQ (preset.description, c.description);

        // Both presets keep the default drawn tables (sine, triangle, falling ramp) and an
        // all-zero step table.
        expectTable (preset.customTables[0], sine);
        expectTable (preset.customTables[1], triangle);
        expectTable (preset.customTables[2], fallingRamp);
        EXPECT_EQ (preset.stepTable, FactoryPreset::Table {});
    }
}

TEST (HeavyBassPresets, EveryPresetKeepsTheCommonRules)
{
    for (int k = 0; k < kNumHeavyBassPresets; ++k)
    {
        const auto& preset = heavyBassPresets()[static_cast<size_t> (k)];
        SCOPED_TRACE (preset.name);

        // The override list for the same position k as the record being checked.
        const auto overrides = heavyBassPresetOverrides (k);
        // An index set twice would let a later pair silently replace an earlier one.
        kest::test::expectNoIndexTwice (overrides);
        kest::test::expectValuesInRange (preset);

        // Its own level comes first and is what the record keeps.
        ASSERT_FALSE (overrides.empty());
        // Gain is the first pair, and the record's stored gain equals that pair's value.
        EXPECT_EQ (overrides.front().index, param::gain);
        EXPECT_EQ (preset.values[param::gain], overrides.front().value);
        // Every preset's level stays above -20, and every attack is exactly 0.004.
        EXPECT_GT (preset.values[param::gain], -20.0f);
        EXPECT_EQ (preset.values[param::attack], 0.004f);

        // Routes 1 to n in use, n = 3 to 5, the last two Macro 1 and Macro 2; nothing beyond,
        // and no route reaches past its main or interaction destination or is muted.
        int n = 0;
        // Counts used routes from route 1 until the first source of 0, capped at 12. Load Bearing
        // gives n = 3, with Macro 1 (11) at index 1 and Macro 2 (12) at index 2.
        while (n < 12 && storedRoute (preset, n).source > 0.0f)
            ++n;

        EXPECT_GE (n, 3);
        EXPECT_LE (n, 5);
        // Indices here are zero based, so n - 2 and n - 1 are the last two used routes.
        EXPECT_EQ (storedRoute (preset, n - 2).source, 11.0f);
        EXPECT_EQ (storedRoute (preset, n - 1).source, 12.0f);

        for (int r = 0; r < n; ++r)
        {
            const auto route = storedRoute (preset, r);
            EXPECT_EQ (route.cfDestination, 0.0f) << "route " << r + 1;
            EXPECT_EQ (route.mute, 0.0f) << "route " << r + 1;
            EXPECT_EQ (route.filterFxDestination, 0.0f) << "route " << r + 1;

            // A route aimed at an interaction destination must leave its main destination at 0.
            if (route.interactionDestination > 0.0f)
            {
                EXPECT_EQ (route.destination, 0.0f) << "route " << r + 1;
            }

            // Motion routes come from LFOs, envelopes and the sequencer, never from a macro.
            if (r < n - 2)
            {
                // The source is stored as a float and compared as a whole number.
                const auto source = static_cast<int> (route.source);
                EXPECT_TRUE (source != 11 && source != 12) << "route " << r + 1;
            }
        }

        // Every route after the first unused one must stay at its defaults, so a used route after
        // a gap fails here.
        for (int r = n; r < 12; ++r)
            EXPECT_TRUE (kest::test::routeAtDefaults (preset, r)) << "route " << r + 1;

        // Table type 1 is 0 and types 2 and 3 are -1 in every preset; all carry a step table and
        // custom tables.
        EXPECT_EQ (preset.tableType1, 0);
        EXPECT_EQ (preset.tableType2, -1);
        EXPECT_EQ (preset.tableType3, -1);
        EXPECT_TRUE (preset.hasStepTable);
        EXPECT_TRUE (preset.hasCustomTables);

        // No preset sets any contour.
        for (const auto& contour : preset.contours)
            EXPECT_EQ (contour, nullptr);
    }
}

// The common voice is "aLevel" 0.72, "decay" 0.24, "sustain" 0.88, "release" 0.09 and
// "voiceMode" 1; these presets depart from it.
TEST (HeavyBassPresets, VoiceDefaultsHoldExceptWhereAPresetDeparts)
{
    // Member defaults are the common voice. A designated initializer below changes only the fields
    // it names, so Ballast keeps decay 0.24, sustain 0.88 and release 0.09.
    struct Voice
    {
        float aLevel = 0.72f;
        float decay = 0.24f;
        float sustain = 0.88f;
        float release = 0.09f;
        float voiceMode = 1.0f;
    };

    // Eight presets depart from the common voice; the map is keyed by preset name.
    const std::map<std::string, Voice> exceptions {
        { "Undertow", { .aLevel = 0.0f } },
        { "Low Speech", { .aLevel = 0.0f } },
        { "Ballast", { .aLevel = 0.44f, .voiceMode = 2.0f } },
        { "Deep Circuit", { .aLevel = 0.48f } },
        { "Shelf Break", { .aLevel = 0.5f } },
        { "Pile Driver", { .decay = 0.19f, .sustain = 0.08f, .release = 0.045f } },
        { "Rivet", { .decay = 0.13f, .sustain = 0.0f, .release = 0.055f } },
        { "Jaw Set", { .decay = 0.31f, .sustain = 0.19f, .release = 0.06f } },
    };

    for (const auto& preset : heavyBassPresets())
    {
        SCOPED_TRACE (preset.name);
        const auto found = exceptions.find (preset.name);
        // A preset not in the map must match the common voice in all five fields.
        const auto expected = found == exceptions.end() ? Voice {} : found->second;

        EXPECT_EQ (preset.values[param::aLevel], expected.aLevel);
        EXPECT_EQ (preset.values[param::decay], expected.decay);
        EXPECT_EQ (preset.values[param::sustain], expected.sustain);
        EXPECT_EQ (preset.values[param::release], expected.release);
        EXPECT_EQ (preset.values[param::voiceMode], expected.voiceMode);
    }

    // Where oscillator A is silent, the sound comes from B feeding A.
    for (const auto* name : { "Undertow", "Low Speech" })
        EXPECT_EQ (heavyBassPresets()[static_cast<size_t> (positionOf (name))].values[param::route], 1.0f) << name;

    // Ballast is also the only preset whose glide this test checks.
    EXPECT_EQ (heavyBassPresets()[static_cast<size_t> (positionOf ("Ballast"))].values[param::glide], 0.11f);
}

// Targets reach their parameter through the main destination numbering, which is not the
// parameter order, or through the interaction destinations.
TEST (HeavyBassPresets, RouteTargetsMapToTheirDestinations)
{
    // A route's expected fields. A nonzero destination uses the main destination numbering and a
    // nonzero interaction uses the interaction numbering, as the trailing comments pair them.
    struct Case
    {
        const char* name;
        int route;
        float source;
        float depth;
        float destination;
        float interaction;
    };

    // Eight presets, chosen across the main and interaction destination numberings and across LFO,
    // envelope, sequencer and macro sources.
    const Case cases[] {
        { "Kiln", 2, 5, 0.11f, 0, 2 },          // LFO 2 to "aExtraFM"
        { "Kiln", 3, 11, 0.28f, 0, 2 },         // Macro 1 to "aExtraFM"
        { "Sidewinder", 3, 6, 0.05f, 12, 0 },   // LFO 3 to "pm"
        { "Sidewinder", 4, 11, -0.35f, 11, 0 }, // Macro 1 to "bPD"
        { "Off Grid", 1, 13, 0.38f, 0, 0 },     // Sequencer to "aScan"
        { "Off Grid", 3, 13, 0.16f, 17, 0 },    // Sequencer to "aLevel"
        { "Pile Driver", 1, 2, 0.07f, 15, 0 },  // Mod envelope to "aTune"
        { "Low Speech", 2, 14, 0.12f, 12, 0 },  // Mod envelope 2 to "pm"
        { "Ballast", 3, 12, 0.28f, 19, 0 },     // Macro 2 to "sub"
        { "Undertow", 1, 1, 0.19f, 7, 0 },      // LFO 1 to "bBend"
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << " route " << c.route);
        // Case routes are numbered from 1, but storedRoute takes a zero-based index.
        const auto route = storedRoute (heavyBassPresets()[static_cast<size_t> (positionOf (c.name))], c.route - 1);
        EXPECT_EQ (route.source, c.source);
        EXPECT_EQ (route.depth, c.depth);
        EXPECT_EQ (route.destination, c.destination);
        EXPECT_EQ (route.interactionDestination, c.interaction);
    }
}

TEST (HeavyBassPresets, DrawnTablesAndTheOneStepPattern)
{
    // Fundamental plus second harmonic. At point 8 (x = 0.25) it gives 0.65 x 1 + 0.35 x sin (pi)
    // = 0.65.
    const TableFormula twoSineMix = [] (int, double x)
    { return 0.65 * std::sin (2.0 * std::numbers::pi * x) + 0.35 * std::sin (4.0 * std::numbers::pi * x); };

    // Holds each of eight values for four points: i / 4 maps points 0 to 3 to -1 and points 4 to 7
    // to 0.7.
    const TableFormula heldSteps = [] (int i, double)
    {
        constexpr float held[] { -1.0f, 0.7f, -0.4f, 1.0f, -0.8f, 0.2f, 0.8f, -0.3f };
        return static_cast<double> (held[i / 4]);
    };

    struct Case
    {
        const char* name;
        TableFormula lfo1, lfo2, lfo3;
    };

    // Presets whose drawn tables differ from the default sine, triangle and falling ramp; every
    // other preset must keep those three.
    const Case exceptions[] {
        { "Gullet", triangle, sine, fallingRamp },
        { "Airlock", twoSineMix, sine, fallingRamp },
        { "Relay Chatter", heldSteps, triangle, fallingRamp },
        { "Swing Weight", triangle, sine, fallingRamp },
        { "Three Point", fallingRamp, triangle, sine },
        { "Stress Fracture", risingRamp, sine, fallingRamp },
        { "Slow Rupture", risingRamp, triangle, fallingRamp },
    };

    for (const auto& preset : heavyBassPresets())
    {
        SCOPED_TRACE (preset.name);
        const Case* exception = nullptr;

        // Linear search by name; with a duplicate name the later entry would win.
        for (const auto& c : exceptions)
            if (std::string (c.name) == preset.name)
                exception = &c;

        // Each of the three custom tables is checked against the exception's formula, or against
        // the default when the preset is not listed.
        expectTable (preset.customTables[0], exception != nullptr ? exception->lfo1 : sine);
        expectTable (preset.customTables[1], exception != nullptr ? exception->lfo2 : triangle);
        expectTable (preset.customTables[2], exception != nullptr ? exception->lfo3 : fallingRamp);

        // Off Grid is the only preset allowed a nonzero step table; its pattern is checked after
        // the loop.
        if (std::string (preset.name) != "Off Grid")
        {
            EXPECT_EQ (preset.stepTable, FactoryPreset::Table {});
        }
    }

    // Only the first eight steps play, but the pattern fills the table four times over.
    const auto& offGrid = heavyBassPresets()[static_cast<size_t> (positionOf ("Off Grid"))];
    // Step i holds pattern[i % 8], so step 9 is 0.7 and step 31 is -0.15.
    constexpr float pattern[] { -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f };

    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ (offGrid.stepTable[i], pattern[i % 8]) << "step " << i;

    // The sequencer length of 8 is what limits playback to the first eight steps.
    EXPECT_EQ (offGrid.values[param::seqSteps], 8.0f);
}

TEST (HeavyBassPresets, OnlyFourPresetsNameBanksForOscillatorsCToF)
{
    // Only these four presets name banks for C to F; every other preset must hold four zeros.
    const std::map<std::string, std::array<std::int32_t, 4>> extra {
        { "Kiln", { 3, 0, 0, 0 } },
        { "Stamping Ground", { 200, 0, 0, 0 } },
        { "Double Bind", { 1, 3, 0, 0 } },
        { "Slow Rupture", { 200, 0, 0, 0 } },
    };

    for (const auto& preset : heavyBassPresets())
    {
        const auto found = extra.find (preset.name);
        // An unlisted preset expects a zero-initialized array.
        const auto expected = found == extra.end() ? std::array<std::int32_t, 4> {} : found->second;
        EXPECT_EQ (preset.extraBankTypes, expected) << preset.name;
    }

    // Enabled without a bank of its own: C plays the default bank the loader installs.
    const auto& deepCircuit = heavyBassPresets()[static_cast<size_t> (positionOf ("Deep Circuit"))];
    // Deep Circuit turns oscillator C on at level 0.16 while leaving its bank field at zero.
    EXPECT_EQ (deepCircuit.values[param::cEnabled], 1.0f);
    EXPECT_EQ (deepCircuit.values[param::cLevel], 0.16f);
}

TEST (HeavyBassPresets, DescriptionsFollowTheTemplateAndOutliveTheBuild)
{
    // The two endings a description may have; only the three mid-bass layers take the second.
    const std::string selfContained = "Self-contained bass; audition MIDI 28-52.";
    const std::string midBass = "Mid-bass layer; add a separate sub.";
    const std::set<std::string> midBassLayers { "Brake Dust", "Split Rail", "Crossgrain" };

    for (const auto& preset : heavyBassPresets())
    {
        const std::string text = preset.description;
        const auto& ending = midBassLayers.contains (preset.name) ? midBass : selfContained;

        // rfind with position 0 returns 0 only when the text starts with the prefix.
        EXPECT_EQ (text.rfind ("Heavy bass: ", 0), 0u) << text;
        // The ending must follow a full stop and a space, not just appear somewhere.
        EXPECT_TRUE (text.ends_with (". " + ending)) << text;
        // Macro 1's label opens a new sentence, and Macro 2's follows a semicolon.
        EXPECT_NE (text.find (". Macro 1: "), std::string::npos) << text;
        EXPECT_NE (text.find ("; Macro 2: "), std::string::npos) << text;
    }

    // Two full texts are pinned, one with each ending.
    EXPECT_STREQ (heavyBassPresets()[static_cast<size_t> (positionOf ("Relay Chatter"))].description,
                  "Heavy bass: machine / rhythmic. Macro 1: Cut; Macro 2: metallic position. Self-contained bass; audition MIDI 28-52.");
    EXPECT_STREQ (heavyBassPresets()[static_cast<size_t> (positionOf ("Split Rail"))].description,
                  "Heavy bass: distorted vowel reese. Macro 1: saw position; Macro 2: tear. Mid-bass layer; add a separate sub.");

    // A second build hands out the same texts: they are not tied to one list.
    FactoryPresetList again;
    // Builds a second, separate list of the family into an empty list.
    addHeavyBassPresets (again);
    // description is a const char*, so EXPECT_EQ compares addresses: both builds must point at the
    // same text storage.
    EXPECT_EQ (again.front().description, heavyBassPresets().front().description);
}
