/*
 * Checks the character preset family in two layers: first that addFactoryPreset turns one recipe
 * into one appended record with the macro routes forced into routes 11 and 12, then that the
 * twenty built records match quoted tables of banks, shapes, macros, override pairs, step patterns
 * and level offsets. Records are looked up by their position k in the built list, and the same k
 * indexes characterPresetRecipes and the case tables, so every test depends on the family's call
 * order. The route helpers read routes 11 and 12 straight from a record's values and compare them
 * with the fixed macro layout.
 */
#include "library/CharacterPresets.h"

#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Route 11 and 12 fields: source, destination, depth.
struct MacroRoutes
{
    // Fields follow the order that macroRoutesOf fills them in: route 11's source, destination and
    // depth, then route 12's.
    float src11, dst11, depth11, src12, dst12, depth12;
};

MacroRoutes macroRoutesOf (const FactoryPreset& preset)
{
    const auto& v = preset.values;
    return { v[param::src11], v[param::dst11], v[param::depth11], v[param::src12], v[param::dst12], v[param::depth12] };
}

// Every record must carry route 11 from source 11 at depth 0.25 and route 12 from source 12 at
// depth 0.2. Exact float equality holds because these values are stored as written, not computed.
void expectMacroRoutes (const FactoryPreset& preset, int macro1Destination, int macro2Destination)
{
    const auto routes = macroRoutesOf (preset);
    EXPECT_EQ (routes.src11, 11.0f);
    EXPECT_EQ (routes.dst11, static_cast<float> (macro1Destination));
    EXPECT_EQ (routes.depth11, 0.25f);
    EXPECT_EQ (routes.src12, 12.0f);
    EXPECT_EQ (routes.dst12, static_cast<float> (macro2Destination));
    EXPECT_EQ (routes.depth12, 0.2f);
}

// Every CharacterPresets test goes through this, so all of them read the same built family.
const FactoryPresetList& characterList()
{
    return kest::test::builtFamily<addCharacterPresets>();
}
} // namespace

TEST (AddFactoryPreset, FillsOneRecordAndAppendsIt)
{
    // The list already holds one record, which shows that the call appends the new record and
    // leaves the existing one untouched.
    FactoryPresetList presets (1);
    presets[0].name = "already there";

    const ParameterOverride overrides[] { { param::aScan, 0.4f }, { param::aScan, 0.6f }, { param::sub, 0.3f } };
    const float steps[] { 0.5f, -1.0f, 0.25f };
    // The fields are category, name, description, bank types A and B, table types 1 and 2, the
    // overrides, the two macro destinations (2 and 13) and the steps. Table type 3 gets no value
    // here and is expected to be 0.
    addFactoryPreset (presets, { "Group", "Name", "Text.", 3, 4, 5, 1, overrides, 2, 13, steps });

    ASSERT_EQ (presets.size(), 2u);
    EXPECT_STREQ (presets[0].name, "already there");

    const auto& p = presets[1];
    EXPECT_STREQ (p.category, "Group");
    EXPECT_STREQ (p.name, "Name");
    EXPECT_STREQ (p.description, "Text.");
    EXPECT_EQ (p.bankTypeA, 3);
    EXPECT_EQ (p.bankTypeB, 4);
    EXPECT_EQ (p.tableType1, 5);
    EXPECT_EQ (p.tableType2, 1);
    EXPECT_EQ (p.tableType3, 0);

    // The expected values are the defaults with the overrides applied, plus the six macro-route
    // values written over the top.
    auto expected = makePresetParameters (overrides);
    expected[param::src11] = 11.0f;
    expected[param::dst11] = 2.0f;
    expected[param::depth11] = 0.25f;
    expected[param::src12] = 12.0f;
    expected[param::dst12] = 13.0f;
    expected[param::depth12] = 0.2f;
    EXPECT_EQ (p.values, expected);
    EXPECT_EQ (p.values[param::aScan], 0.6f);
    // Gain is -20 even though no pair sets it.
    EXPECT_EQ (p.values[param::gain], -20.0f);

    EXPECT_TRUE (p.hasStepTable);
    // Only three steps are given, so the rest of the table must be zero.
    const FactoryPreset::Table expectedSteps { 0.5f, -1.0f, 0.25f };
    EXPECT_EQ (p.stepTable, expectedSteps);

    EXPECT_FALSE (p.hasCustomTables);
    for (const auto& table : p.customTables)
        EXPECT_EQ (table, FactoryPreset::Table {});
    EXPECT_EQ (p.extraBankTypes, (std::array<std::int32_t, 4> {}));
    for (const auto& contour : p.contours)
        EXPECT_EQ (contour, nullptr);
}

// The overrides aim at every field of routes 11 and 12, yet the macro destinations given to
// addFactoryPreset replace them all. The gain override, outside those routes, survives.
TEST (AddFactoryPreset, MacroRoutesWinOverAnyOverrideOfRoutes11And12)
{
    const ParameterOverride overrides[] {
        { param::src11, 3.0f }, { param::dst11, 20.0f }, { param::depth11, -1.0f },
        { param::src12, 0.0f }, { param::dst12, 7.0f }, { param::depth12, 0.9f }, { param::gain, -9.0f },
    };

    FactoryPresetList presets;
    // An empty step list still sets hasStepTable, with a table that is all zeros.
    addFactoryPreset (presets, { "", "", "", 0, 0, 0, 0, overrides, 5, 14, {} });

    ASSERT_EQ (presets.size(), 1u);
    expectMacroRoutes (presets[0], 5, 14);
    EXPECT_EQ (presets[0].values[param::gain], -9.0f);
    EXPECT_TRUE (presets[0].hasStepTable);
    EXPECT_EQ (presets[0].stepTable, FactoryPreset::Table {});
}

TEST (CharacterPresets, TwentyRecordsInCallOrderWithTheirBanksShapesAndMacros)
{
    struct Case
    {
        const char* name;
        int bankA, bankB, shape1, shape2, macro1, macro2;
        const char* category;
    };

    constexpr const char* bass = "Bass / Character";
    constexpr const char* performance = "Bass / Performance";

    const Case cases[] {
        { "SUB - Floor Pressure", 0, 0, 0, 0, 1, 4, bass },
        { "808 - Pitch Drop", 0, 0, 0, 0, 4, 12, bass },
        { "REESE - Beating Saws", 0, 0, 0, 0, 2, 8, bass },
        { "SYNC - Rubber Mouth", 0, 0, 0, 0, 3, 5, bass },
        { "VOWEL - Talking Throat", 2, 0, 4, 1, 0, 12, bass },
        { "FM - Rusted Wire", 0, 0, 0, 0, 13, 14, bass },
        { "RING - Broken Droid", 0, 4, 3, 0, 11, 12, bass },
        { "PLUCK - Wood Knock", 1, 0, 0, 0, 0, 4, bass },
        { "DRONE - Undertow", 5, 1, 0, 1, 2, 11, bass },
        { "PULSE - Square Chopper", 0, 0, 5, 0, 2, 3, bass },
        { "NOISE - Sandblaster", 4, 0, 0, 0, 4, 20, bass },
        { "FOLD - Torn Cone", 0, 0, 1, 0, 5, 3, bass },
        { "SEQ - Octave Stairs", 5, 0, 0, 0, 3, 4, performance },
        { "SEQ - Ratchet Teeth", 4, 0, 0, 0, 3, 4, performance },
        { "GLIDE - Elastic Sub", 0, 0, 0, 0, 1, 4, performance },
        { "SEQ - Call Response", 2, 4, 0, 0, 0, 6, performance },
        { "SHOT - Laser Kick", 0, 0, 6, 0, 4, 13, performance },
        { "SEQ - Minor Machine", 3, 0, 0, 0, 12, 13, performance },
        { "FREE - Orbiting Reed", 5, 1, 0, 1, 2, 11, performance },
        { "TOUCH - Pressure Beast", 2, 0, 0, 0, 3, 4, performance },
    };

    const auto& presets = characterList();
    // This is an ASSERT so that a short list stops the test before cases[k] or presets[k] runs
    // past the end.
    ASSERT_EQ (presets.size(), std::size (cases));

    for (size_t k = 0; k < presets.size(); ++k)
    {
        const auto& c = cases[k];
        const auto& p = presets[k];
        SCOPED_TRACE (c.name);

        kest::test::expectListedRecord (p, c);
        expectMacroRoutes (p, c.macro1, c.macro2);
        EXPECT_TRUE (p.hasStepTable);
        EXPECT_FALSE (p.hasCustomTables);
        EXPECT_EQ (p.extraBankTypes, (std::array<std::int32_t, 4> {}));
        EXPECT_GT (std::string (p.description).size(), 0u);
    }

    EXPECT_STREQ (presets.front().description, "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.");
    EXPECT_STREQ (presets[13].description, "Fast uneven amplitude gates over a hard buzz. Hold a low note to hear the sixteen-step rhythm.");
    EXPECT_STREQ (presets.back().description, "Start dark, then perform: wheel adds PM, pressure adds FM, Macro 1 adds sync, Macro 2 adds fold.");
}

TEST (CharacterPresets, TheFiveQuotedOverrideListsPairForPair)
{
    using namespace param;

    struct Case
    {
        size_t k;
        std::vector<ParameterOverride> pairs;
    };

    // Case 1 routes source 2 and case 16 routes source 14 to destination 15 with short mod
    // envelope decays. These are the pitch-drop recipes.
    const Case cases[] {
        { 0, { { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.012f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.22f } } },
        { 1, { { aLevel, 0.8f }, { aPD, 0.12f }, { attack, 0.001f }, { decay, 0.8f }, { sustain, 0.2f }, { release, 0.24f }, { src2, 2.0f }, { dst2, 15.0f }, { depth2, 0.3333f }, { modAttack, 0.001f }, { modDecay, 0.055f } } },
        { 12, { { voiceMode, 2.0f }, { glide, 0.08f }, { aScan, 0.2f }, { seqSteps, 8.0f }, { seqClock, 5.0f }, { seqQuant, 1.0f }, { sustain, 0.8f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f } } },
        { 16, { { voiceMode, 1.0f }, { aLevel, 0.75f }, { aFold, 0.4f }, { attack, 0.001f }, { decay, 0.2f }, { sustain, 0.0f }, { release, 0.06f }, { src2, 14.0f }, { dst2, 15.0f }, { depth2, 0.8f }, { mod2Attack, 0.001f }, { mod2Decay, 0.038f }, { lfo1Mode, 3.0f }, { lfoRate, 8.0f }, { src1, 1.0f }, { dst1, 12.0f }, { depth1, 0.18f } } },
        { 19, { { voiceMode, 2.0f }, { glide, 0.09f }, { aScan, 0.1f }, { aFold, 0.1f }, { aLevel, 0.68f }, { sub, 0.12f }, { src1, 9.0f }, { dst1, 12.0f }, { depth1, 0.6f }, { src2, 10.0f }, { dst2, 13.0f }, { depth2, 0.45f }, { src4, 14.0f }, { dst4, 5.0f }, { depth4, 0.35f }, { mod2Decay, 0.09f } } },
    };

    for (const auto& c : cases)
    {
        const auto& recipe = characterPresetRecipes[c.k];
        SCOPED_TRACE (recipe.name);

        kest::test::expectSameOverrides (recipe.overrides, c.pairs);

        // The record holds exactly the defaults, "gain" -20, these pairs and the macro routes.
        auto expected = makePresetParameters (c.pairs);
        expected[src11] = 11.0f;
        expected[dst11] = static_cast<float> (recipe.macro1Destination);
        expected[depth11] = 0.25f;
        expected[src12] = 12.0f;
        expected[dst12] = static_cast<float> (recipe.macro2Destination);
        expected[depth12] = 0.2f;
        // Whole-array equality proves that no value outside the quoted pairs and the macro routes
        // differs from its default.
        EXPECT_EQ (characterList()[c.k].values, expected);
    }

    // "Floor Pressure" then stands at -20 + 6.480617 dB once its level offset is added.
    EXPECT_EQ (characterList()[0].values[gain], -20.0f);
}

TEST (CharacterPresets, StepTablesHoldTheListedStepsThenZeros)
{
    struct Case
    {
        size_t k;
        std::vector<float> steps;
    };

    // The ratchet pattern lists 0.3 and 0.4, which are no twelfths; they stand as listed.
    const Case cases[] {
        { 12, { 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.25f, 7.0f / 12.0f } },
        { 13, { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 0.0f } },
        { 15, { 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f } },
        { 17, { 0.0f, 0.0f, 0.25f, 7.0f / 12.0f, 0.0f, 10.0f / 12.0f, 7.0f / 12.0f, 0.25f, 0.0f, -2.0f / 12.0f, 0.0f, 0.25f, 7.0f / 12.0f, 0.25f, 0.0f, -5.0f / 12.0f } },
    };

    const auto& presets = characterList();

    // Records without a case must still report hasStepTable, with an all-zero table.
    for (size_t k = 0; k < presets.size(); ++k)
    {
        SCOPED_TRACE (presets[k].name);
        const auto found = std::find_if (std::begin (cases), std::end (cases), [k] (const Case& c) { return c.k == k; });

        FactoryPreset::Table expected {};
        if (found != std::end (cases))
            std::copy (found->steps.begin(), found->steps.end(), expected.begin());

        EXPECT_TRUE (presets[k].hasStepTable);
        EXPECT_EQ (presets[k].stepTable, expected);
    }

    // These pin the computed twelfths: 7/12 = 0.5833333 and 10/12 = 0.8333333, stored as fractions
    // rather than rounded.
    EXPECT_FLOAT_EQ (presets[12].stepTable[7], 0.5833333f);
    EXPECT_FLOAT_EQ (presets[17].stepTable[5], 0.8333333f);
}

TEST (CharacterPresets, OverrideListsKeepThePatternOfTheirGroup)
{
    const auto& presets = characterList();

    for (size_t k = 0; k < characterPresetRecipes.size(); ++k)
    {
        const auto& recipe = characterPresetRecipes[k];
        SCOPED_TRACE (recipe.name);

        // Every recipe lists between 6 and 20 override pairs.
        EXPECT_GE (recipe.overrides.size(), 6u);
        EXPECT_LE (recipe.overrides.size(), 20u);

        kest::test::expectNoIndexTwice (recipe.overrides);
        kest::test::expectValuesInRange (presets[k]);

        // The catalogue build resets every value above "seqMode" to its default.
        for (const auto& pair : recipe.overrides)
            EXPECT_LE (pair.index, static_cast<std::int32_t> (param::seqMode)) << parameterTable[static_cast<size_t> (pair.index)].id;

        // Bass characters play polyphonically and move only through routes 1 to 3; the
        // performance basses are mono, the one-shot kick retriggering, the rest legato.
        const auto voiceMode = presets[k].values[param::voiceMode];
        // The first twelve indices are the bass characters. They must stay in voice mode 0, and
        // routes 4 to 10 must have source 0 (off), which leaves only routes 1 to 3 to move them.
        if (k < 12)
        {
            EXPECT_EQ (voiceMode, 0.0f);
            for (const auto source : { param::src4, param::src5, param::src6, param::src7, param::src8, param::src9, param::src10 })
                EXPECT_EQ (presets[k].values[source], 0.0f) << parameterTable[source].id;
        }
        else
        {
            // Index 16, "SHOT - Laser Kick", is the only performance record in mode 1; the other
            // seven are in mode 2.
            EXPECT_EQ (voiceMode, k == 16 ? 1.0f : 2.0f);
        }
    }
}

TEST (CharacterPresets, SequencedPresetsRouteTheSequencerAndPlayTheirWholePattern)
{
    // Each stepped preset plays as many steps as it lists, and the pitch patterns move
    // oscillator A in octaves (depth 0.25 of the 48-semitone range).
    struct Case
    {
        size_t k;
        float steps;
        float destination;
        bool pitch;
    };

    // Destination 15 carries the pitch patterns and 17 the gate patterns. The step count equals
    // the listed pattern length, for example 16 steps for the ratchet's sixteen entries.
    const Case cases[] { { 12, 8.0f, 15.0f, true }, { 13, 16.0f, 17.0f, false }, { 15, 8.0f, 17.0f, false }, { 17, 16.0f, 15.0f, true } };

    for (const auto& c : cases)
    {
        const auto& v = characterList()[c.k].values;
        SCOPED_TRACE (characterList()[c.k].name);
        EXPECT_EQ (v[param::seqSteps], c.steps);
        // Every sequenced preset puts the sequencer, source 13, on route 1.
        EXPECT_EQ (v[param::src1], 13.0f);
        EXPECT_EQ (v[param::dst1], c.destination);

        if (c.pitch)
        {
            // Only the pitch cases pin their depth; the gate patterns' depth is left unchecked.
            EXPECT_EQ (v[param::depth1], 0.25f);
        }
    }
}

TEST (CharacterPresets, LevelOffsetsLieWithinTheCalibratedSpan)
{
    // Indices 9 and 10 are pinned at the bounds used by the loop below, so they must stay the
    // lowest and highest offsets of the family.
    EXPECT_EQ (characterLevelOffsets[0], 6.480617f);
    EXPECT_EQ (characterLevelOffsets[9], 3.050944f);
    EXPECT_EQ (characterLevelOffsets[10], 19.416325f);

    for (const auto offset : characterLevelOffsets)
    {
        EXPECT_GE (offset, 3.050944f);
        EXPECT_LE (offset, 19.416325f);
    }
}
