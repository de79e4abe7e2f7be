/*
 * Checks the workshop preset family built by addWorkshopPresets, with records looked up by name
 * through findPreset or read by list position. Records are grouped six to a name prefix. Each is
 * layered from defaults, then group and position values, then its own overrides. The tests also
 * check the LFO and step tables sampled from seeded shapes and repeated over the sequence length.
 * Levels are -20 dB plus a row offset, and a zero offset must match exactly the factory indices
 * that factoryOutputGain calibrates.
 */
#include "library/WorkshopPresets.h"

#include "engine/generators/ShapeGenerators.h"
#include "library/FactoryOutputGain.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
const FactoryPresetList& workshopList()
{
    return kest::test::builtFamily<addWorkshopPresets>();
}

// Falls back to the first record when the name is not found, so a misspelt name makes later checks
// compare against record 0 instead of dereferencing null.
const FactoryPreset& preset (const char* name)
{
    const auto* found = kest::test::findPreset (workshopList(), name);
    return found != nullptr ? *found : workshopList().front();
}

// Reads one parameter of the record that preset returns, with the same fallback to record 0.
float value (const char* name, param::Index index)
{
    return preset (name).values[static_cast<size_t> (index)];
}
} // namespace

TEST (WorkshopPresets, HollowCurrentLayersItsOwnValuesAndDrawnTablesOnTheCommonPart)
{
    const auto& p = preset ("MORPH - Hollow Current");
    // Hollow Current is record 1, which sets the expectations that follow: banks 100 + 2 and 101 +
    // 2, and an odd position, so Macro 2 reaches phase modulation.
    EXPECT_EQ (&p, &workshopList()[1]);

    // The level is -20 dB plus this row's 9.23056 offset; the second check pins that float sum to
    // -10.76944.
    EXPECT_EQ (p.values[param::gain], -20.0f + 9.23056f);
    EXPECT_EQ (p.values[param::gain], -10.76944f);
    EXPECT_EQ (p.bankTypeA, 102);
    EXPECT_EQ (p.bankTypeB, 103);
    EXPECT_STREQ (p.description, "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.");

    // LFO 1 "Curve up" 2x^2 - 1, LFO 2 "Triangle", LFO 3 "Square", all at x = i / 32.
    EXPECT_EQ (p.customTables[0][0], -1.0f);
    // 2x^2 - 1 at x = 1/32 is 2/1024 - 1 = -0.998046875, and at x = 1/16 it is -0.9921875, both
    // exact in float.
    EXPECT_EQ (p.customTables[0][1], -0.998046875f);
    EXPECT_EQ (p.customTables[0][2], -0.9921875f);
    // x = 31/32 gives 2 * 961/1024 - 1 = 0.876953125.
    EXPECT_EQ (p.customTables[0][31], 0.876953125f);
    EXPECT_EQ (p.customTables[1][0], -1.0f);
    // The triangle rises 0.125 per sample from -1 at i = 0 to 1 at i = 16, then falls, so i = 31
    // is back at -0.875.
    EXPECT_EQ (p.customTables[1][1], -0.875f);
    EXPECT_EQ (p.customTables[1][16], 1.0f);
    EXPECT_EQ (p.customTables[1][31], -0.875f);
    // The square is 1 over the first 16 samples and -1 over the last 16.
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ (p.customTables[2][i], i < 16 ? 1.0f : -1.0f) << i;

    // "Curve up" at i / 16, twice over.
    for (size_t i = 0; i < 32; ++i)
    {
        // The step table samples at i / 16 and wraps at 16, so entries 16 to 31 repeat entries 0
        // to 15.
        const double x = static_cast<double> (i % 16) / 16.0;
        EXPECT_EQ (p.stepTable[i], static_cast<float> (2.0 * x * x - 1.0)) << i;
    }
    EXPECT_EQ (p.stepTable[1], -0.9921875f);
    // x = 15/16 gives 2 * 225/256 - 1 = 0.7578125; entry 16 wraps to x = 0, giving -1.
    EXPECT_EQ (p.stepTable[15], 0.7578125f);
    EXPECT_EQ (p.stepTable[16], -1.0f);

    // Own values, position 1 and the MORPH group on top of the common part.
    struct Expected
    {
        param::Index index;
        float value;
    };

    const Expected expected[] {
        { param::aPD, -0.48f }, { param::bTune, 12.0f }, { param::pm, 0.45f },
        { param::lfoRate, 0.8f }, { param::lfo2Rate, 0.3f }, { param::lfo3Rate, 2.6f }, { param::dst5, 12.0f },
        { param::aScan, 0.45f }, { param::aLevel, 0.7f }, { param::sub, 0.1f }, { param::attack, 0.008f }, { param::decay, 0.3f },
        { param::sustain, 0.72f }, { param::release, 0.13f }, { param::src1, 1.0f }, { param::depth1, 0.38f }, { param::dst2, 4.0f },
        { param::depth2, 0.035f }, { param::bScan, 0.35f }, { param::dst1, 0.0f }, { param::src2, 2.0f }, { param::src3, 5.0f },
        { param::dst3, 6.0f }, { param::depth3, 0.27f }, { param::src4, 11.0f }, { param::dst4, 0.0f }, { param::depth4, 0.24f },
        { param::src5, 12.0f }, { param::depth5, 0.14f }, { param::src6, 9.0f }, { param::dst6, 5.0f }, { param::depth6, 0.22f },
        { param::src7, 10.0f }, { param::dst7, 13.0f }, { param::depth7, 0.09f }, { param::src8, 3.0f }, { param::dst8, 17.0f },
        { param::depth8, 0.08f },
    };

    // Expected values are the defaults, then each listed value, then the level, compared one index
    // at a time so a failure names the parameter.
    auto values = makePresetParameters ({});
    for (const auto& e : expected)
        values[static_cast<size_t> (e.index)] = e.value;
    values[param::gain] = -20.0f + 9.23056f;

    for (size_t i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (p.values[i], values[i]) << parameterTable[i].id;
}

TEST (WorkshopPresets, StepTablesRepeatWithTheSequenceLength)
{
    // "Steps 8" over seven steps: 2 floor(8 i / 7) / 7 - 1.
    const auto& footsteps = preset ("SEQ - Hollow Footsteps").stepTable;
    // For i = 1, floor(8/7) = 1, giving 2/7 - 1 = -5/7; for i = 6, floor(48/7) = 6, giving 5/7.
    const float expected[] { -1.0f, -5.0f / 7.0f, -3.0f / 7.0f, -1.0f / 7.0f, 1.0f / 7.0f, 3.0f / 7.0f, 5.0f / 7.0f };
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ (footsteps[i], expected[i]) << i;
    EXPECT_NEAR (footsteps[1], -0.714286f, 1e-6f);
    // The seven entries repeat: 28 is four periods on, so it equals entry 0, and 31 equals entry
    // 3.
    EXPECT_EQ (footsteps[7], footsteps[0]);
    EXPECT_EQ (footsteps[28], footsteps[0]);
    EXPECT_EQ (footsteps[31], footsteps[3]);

    // "Curve up" at x = 0, 0.2, 0.4, 0.6 and 0.8, six times and two steps more.
    const auto& escalator = preset ("SEQ - Rubber Escalator").stepTable;
    // 2x^2 - 1 gives -0.92 at x = 0.2 and 0.28 at x = 0.8; with period 5, entries 30 and 31 equal
    // entries 0 and 1.
    const float curve[] { -1.0f, -0.92f, -0.68f, -0.28f, 0.28f };
    for (size_t i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (escalator[i], curve[i % 5]) << i;
    EXPECT_EQ (escalator[30], escalator[0]);
    EXPECT_EQ (escalator[31], escalator[1]);

    // Presets that leave "seqSteps" alone sample their seed at sixteen points.
    EXPECT_EQ (value ("SEQ - Hollow Footsteps", param::seqSteps), 7.0f);
    EXPECT_EQ (value ("SEQ - Organ Dominoes", param::seqSteps), 12.0f);
    EXPECT_EQ (value ("PAD - Linen Nebula", param::seqSteps), 16.0f);
}

TEST (WorkshopPresets, LfoShapesFollowTheSeedAndWrap)
{
    struct Case
    {
        const char* name;
        int shapes[3];
    };

    // In every row here, the LFO 2 and LFO 3 shapes are the LFO 1 shape plus 3 and plus 6,
    // wrapping past 9 back to 0: 8 gives 1 and 4, and 4 gives 7 and 0.
    const Case cases[] {
        { "MORPH - Hollow Current", { 8, 1, 4 } },
        { "PLUCK - Bent Bamboo", { 9, 2, 5 } },
        { "PLUCK - Copper Dew", { 0, 3, 6 } },
        { "SEQ - Tin Switchyard", { 4, 7, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = preset (c.name);

        // All 32 samples of all three tables must equal basicShape at x = i / 32 exactly.
        for (size_t t = 0; t < 3; ++t)
            for (size_t i = 0; i < 32; ++i)
                EXPECT_EQ (p.customTables[t][i], basicShape (c.shapes[t], static_cast<double> (i) / 32.0, true)) << t << ", " << i;
    }

    // "Square" at x = 0.5 and "Pulse 25%" at x = 0.25 are already low; "Curve down" starts at 1.
    EXPECT_EQ (preset ("FOLD - Serrated Rubber").customTables[0][16], -1.0f); // seed 4: LFO 1 "Square"
    EXPECT_EQ (preset ("SEQ - Tin Switchyard").customTables[1][8], -1.0f);    // seed 4: LFO 2 "Pulse 25%"
    EXPECT_EQ (preset ("PAD - Hollow Aurora").customTables[0][0], 1.0f);      // seed 9: LFO 1 "Curve down"
}

TEST (WorkshopPresets, EveryRecordFollowsTheGroupDesign)
{
    const auto& presets = workshopList();
    // Eight prefixes of six records each, so record k takes prefixes[k / 6]; record 7, for
    // example, must start with "FOLD - ".
    ASSERT_EQ (presets.size(), static_cast<size_t> (kNumWorkshopPresets));

    const char* const prefixes[] { "MORPH - ", "FOLD - ", "PLUCK - ", "BELL - ", "LEAD - ", "PAD - ", "SEQ - ", "TEXTURE - " };
    const auto defaults = makePresetParameters ({});
    std::set<std::int32_t> banks;

    for (size_t k = 0; k < presets.size(); ++k)
    {
        const auto& p = presets[k];
        SCOPED_TRACE (p.name);

        EXPECT_EQ (std::string (p.name).rfind (prefixes[k / 6], 0), 0u);
        // Banks are 100 + 2k and 101 + 2k, so record 47 takes 194 and 195. The set checked after
        // the loop must then hold 96 distinct banks from 100 to 195.
        EXPECT_EQ (p.bankTypeA, static_cast<std::int32_t> (100 + 2 * k));
        EXPECT_EQ (p.bankTypeB, static_cast<std::int32_t> (101 + 2 * k));
        banks.insert (p.bankTypeA);
        banks.insert (p.bankTypeB);

        EXPECT_EQ (p.tableType1, 0);
        EXPECT_EQ (p.tableType2, 0);
        EXPECT_EQ (p.tableType3, 0);
        EXPECT_TRUE (p.hasCustomTables);
        EXPECT_TRUE (p.hasStepTable);
        EXPECT_EQ (p.extraBankTypes, (std::array<std::int32_t, 4> {}));
        for (const auto& contour : p.contours)
            EXPECT_EQ (contour, nullptr);

        // Macro 2 reaches fold on even positions and phase modulation on odd ones, and the
        // description says so.
        const bool odd = (k % 6) % 2 != 0;
        // The position within the group decides the target: odd positions such as k = 1 or 7 hold
        // 12 in dst5, and even positions hold 4.
        EXPECT_EQ (p.values[param::dst5], odd ? 12.0f : 4.0f);
        EXPECT_NE (std::string (p.description).find (odd ? "Macro 2: phase modulation." : "Macro 2: fold."), std::string::npos);

        kest::test::expectValuesInRange (p);

        // Parameters from index 93 upward must stay at their defaults in every workshop record.
        for (size_t i = 93; i < kNumParameters; ++i)
            EXPECT_EQ (p.values[i], defaults[i]) << parameterTable[i].id;

        for (const auto& table : p.customTables)
            for (const auto v : table)
                EXPECT_TRUE (v >= -1.0f && v <= 1.0f);
        for (const auto v : p.stepTable)
            EXPECT_TRUE (v >= -1.0f && v <= 1.0f);

        // The row's own override list may not name any index twice.
        kest::test::expectNoIndexTwice (workshopPresetOverrides (static_cast<int> (k)));
    }

    EXPECT_EQ (banks.size(), 96u);
    EXPECT_EQ (*banks.begin(), 100);
    EXPECT_EQ (*banks.rbegin(), 195);
}

TEST (WorkshopPresets, OwnValuesTakeThePlaceOfGroupAndPositionValues)
{
    struct Case
    {
        const char* name;
        param::Index index;
        float expected;
    };

    // Each override is listed with the group value it replaces; the later entries check group and
    // position values that no override touches.
    const Case cases[] {
        { "MORPH - Split Foundation", param::aLevel, 0.43f },  // group 0.7
        { "PAD - Distant Kest", param::release, 3.6f },         // group 2.4
        { "LEAD - Narrow Horizon", param::glide, 0.025f },      // group 0.065
        { "SEQ - Pulse Mosaic", param::seqClock, 7.0f },        // group 5
        { "SEQ - Rubber Escalator", param::seqSmooth, 0.04f },  // group 0.012
        { "TEXTURE - Spectral Shards", param::attack, 0.02f },  // group 0.35
        { "TEXTURE - Wire Pollen", param::route, 1.0f },
        { "MORPH - Pulse Excavator", param::lfo1Clock, 4.0f },
        // Group and position values where nothing replaces them.
        { "PAD - Solar Gauze", param::lfoRate, 0.146f },
        { "PAD - Solar Gauze", param::lfo2Rate, 0.102f },
        { "PAD - Solar Gauze", param::lfo1Mode, 1.0f },
        { "TEXTURE - Tidal Machine", param::lfo2Rate, 0.8f },
        { "TEXTURE - Tidal Machine", param::src9, 6.0f },
        { "TEXTURE - Tidal Machine", param::dst9, 12.0f },
        { "SEQ - Organ Dominoes", param::lfo2Rate, 0.63f },
        { "SEQ - Organ Dominoes", param::src10, 13.0f },
        { "SEQ - Organ Dominoes", param::dst10, 15.0f },
        { "SEQ - Organ Dominoes", param::depth10, 0.125f },
        { "BELL - Steel Petal", param::src1, 14.0f },
        { "BELL - Steel Petal", param::lfo3Rate, 2.6f },
        { "LEAD - Silk Razor", param::voiceMode, 2.0f },
        { "PLUCK - Cork Circuit", param::dst2, 12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + " " + parameterTable[static_cast<size_t> (c.index)].id);
        EXPECT_EQ (value (c.name, c.index), c.expected);
    }
}

TEST (WorkshopPresets, LevelOffsetsAddToMinus20WhereGiven)
{
    struct Case
    {
        const char* name;
        float offset;
    };

    // A zero offset marks the presets whose level the calibration sets later.
    const Case cases[] {
        { "MORPH - Reed Transit", 7.78058f },
        { "FOLD - Throat Hammer", 8.350461f },
        { "TEXTURE - Ceramic Static", 12.86367f },
        { "SEQ - Tin Switchyard", 4.397033f },
        { "MORPH - Pulse Excavator", 0.0f },
        { "TEXTURE - Spectral Shards", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (value (c.name, param::gain), -20.0f + c.offset);
    }

    // Exactly the presets that the calibration passes by carry an offset of their own.
    constexpr float noLevel = 1.0f;
    // Rows with kReplacedWorkshopSeed are skipped. For each other row, factoryOutputGain is probed
    // with 1.0, and any change marks a calibrated preset. A calibrated row must have a zero
    // offset, and an uncalibrated one a nonzero offset.
    for (size_t k = 0; k < workshopPresetRows.size(); ++k)
    {
        const auto& row = workshopPresetRows[k];
        if (row.seed == kReplacedWorkshopSeed)
            continue;

        SCOPED_TRACE (row.name);
        // Row k sits at factory index 302 + k, so row 0 is probed at 302.
        const bool calibrated = ! juce::exactlyEqual (factoryOutputGain (302 + static_cast<std::int32_t> (k), noLevel), noLevel);
        EXPECT_EQ (juce::exactlyEqual (row.levelOffsetDb, 0.0f), calibrated);
    }
}

TEST (WorkshopPresets, RevisedPositionsStillHoldARecord)
{
    const auto& presets = workshopList();
    // Fixed names expected at positions 0, 27, 28 and 31.
    EXPECT_STREQ (presets[0].name, "MORPH - Velvet Teeth");
    EXPECT_STREQ (presets[27].name, "LEAD - Singing Alloy");
    EXPECT_STREQ (presets[28].name, "LEAD - Organ Kite");
    EXPECT_STREQ (presets[31].name, "PAD - Opal Weather");
    EXPECT_STREQ (presets[47].name, "TEXTURE - Spectral Shards");

    // Each of these four holds gain at exactly -20, which means a zero level offset.
    for (const size_t k : { 0u, 27u, 28u, 31u })
        EXPECT_EQ (presets[k].values[param::gain], -20.0f);
}
