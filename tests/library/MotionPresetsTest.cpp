/*
 * Checks the step that refreshes the interaction presets and appends the motion presets. It runs
 * on a fixture list of kPresetsBeforeMotion plain records whose interaction slots are marked with
 * distinctive names, banks, tables, contours and levels. Each refreshed or appended record is
 * compared with a copy of the list taken before the step and with expected values rebuilt from the
 * route and envelope tables below. Expected contours are drawn by makeMotionContour. Separate
 * tests check the contour shapes and the row table on their own, and that a list of any other
 * length is left as it was with exactly one assertion raised.
 */
#include "library/MotionPresets.h"

#include "library/SharedBreakpoints.h"
#include "support/ExpectedAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <span>

namespace
{
// Expected description of every refreshed interaction preset; it is compared with STREQ, so any
// change of wording or punctuation fails.
constexpr const char* kInteractionDescription =
    "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase "
    "modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.";

// Expected description shared by all twenty-four motion presets, factory indices 368 to 391.
constexpr const char* kMotionDescription =
    "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads "
    "bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.";

// Routes 9 to 12: Macro 1 -> A scan, Macro 2 -> A wavefold, wheel -> phase modulation,
// pressure -> A bend.
const ParameterOverride performanceRoutes[] = {
    { param::src9, 11.0f }, { param::dst9, 0.0f }, { param::depth9, 0.2f },
    { param::src10, 12.0f }, { param::dst10, 4.0f }, { param::depth10, 0.13f },
    { param::src11, 9.0f }, { param::dst11, 12.0f }, { param::depth11, 0.08f },
    { param::src12, 10.0f }, { param::dst12, 1.0f }, { param::depth12, 0.12f },
};

// Extra values expected in the interaction presets flagged to loop envelope 2, factory indices 360
// to 363 in the case table below; the tests apply them after the routes.
const ParameterOverride loopingEnvelope2[] = {
    { param::mod2Attack, 0.17f }, { param::mod2Decay, 0.43f }, { param::mod2Sustain, 0.25f },
    { param::env2Loop, 1.0f }, { param::env2LoopStart, 0.12f }, { param::env2LoopEnd, 0.88f },
};

// Writes each pair's value at its parameter index in list order, so a later pair for the same
// index overwrites an earlier one; nothing is clamped or range-checked.
void applyPairs (PresetParameters& values, std::span<const ParameterOverride> pairs)
{
    for (const auto& pair : pairs)
        values[static_cast<size_t> (pair.index)] = pair.value;
}

// Compares two contours exactly: the enabled flag and point count first, then x, y and curve of
// each of the first count points by bit pattern. As a result 0.0f and -0.0f count as different,
// while identical NaN bits match; points past count are ignored.
bool sameContour (const kest::Breakpoints& contour, const kest::Breakpoints& expected)
{
    if (contour.enabled != expected.enabled || contour.count != expected.count)
        return false;

    for (int i = 0; i < contour.count; ++i)
    {
        const auto& a = contour.points[i];
        const auto& b = expected.points[i];
        if (std::bit_cast<std::uint32_t> (a.x) != std::bit_cast<std::uint32_t> (b.x)
            || std::bit_cast<std::uint32_t> (a.y) != std::bit_cast<std::uint32_t> (b.y)
            || std::bit_cast<std::uint32_t> (a.curve) != std::bit_cast<std::uint32_t> (b.curve))
            return false;
    }

    return true;
}

// Looks a record up by catalogue factory index through listPositionOfFactoryIndex, so tests can
// name indices such as 356 or 368; at() throws if the mapped position lies outside the list.
const FactoryPreset& atFactoryIndex (const FactoryPresetList& presets, std::int32_t factoryIndex)
{
    return presets.at (static_cast<size_t> (listPositionOfFactoryIndex (factoryIndex)));
}

// The 362 records the catalogue build holds before the motion step: plain records, the last
// twelve marked so that the refresh can be seen to keep what it must not touch.
class MotionPresetsTest : public ::testing::Test
{
protected:
    // Starts every record from the empty override list, so values are the defaults with gain at
    // -20. It then marks each interaction slot with values the refresh must keep (name, category,
    // banks, tables, aFold, third contour) or replace (description, first contour).
    MotionPresetsTest()
    {
        FactoryPreset plain;
        plain.values = makePresetParameters ({});
        // The untouched slots are plain copies, and the append test expects their first contour
        // still to be null.
        before.assign (kPresetsBeforeMotion, plain);

        for (size_t i = 0; i < kNumInteractionPresets; ++i)
        {
            auto& preset = before[kFirstInteractionPreset + i];
            preset.name = "interaction";
            preset.category = "Bass / Reese";
            // A distinct bank per slot, 20 upward, makes a record moved or copied from a neighbour
            // show in the bank checks.
            preset.bankTypeA = 20 + static_cast<std::int32_t> (i);
            preset.bankTypeB = 3;
            preset.tableType1 = 5;
            preset.tableType2 = 2;
            preset.hasCustomTables = true;
            // A single nonzero cell in a custom table and another in the step table make any
            // clearing of either visible to the whole-table equality checks.
            preset.customTables[1][7] = 0.5f;
            preset.hasStepTable = true;
            preset.stepTable[3] = -0.25f;
            preset.description = "old";
            // An aFold value off the default shows that values outside the routes survive the
            // refresh; -18 is a builder level that the level spot checks expect to see replaced.
            preset.values[param::aFold] = 1.5f;
            preset.values[param::gain] = -18.0f;
            // An empty contour in slot 0 gives the refresh an existing pointer, and
            // RefreshesEachInteractionPreset expects a different pointer afterwards, not just a
            // different shape.
            preset.contours[0] = copyBreakpointsShared (kest::Breakpoints {});
            // Slot 2 holds a real motion shape so that the refresh keeping the third contour can
            // be checked by pointer identity.
            preset.contours[2] = copyBreakpointsShared (makeMotionContour (5));
        }

        // Copy first, so before keeps the unrefreshed records for comparison while presets
        // receives the motion step.
        presets = before;
        addMotionPresets (presets);
    }

    FactoryPresetList before;
    FactoryPresetList presets;
};
} // namespace

TEST (MotionContourShapes, SixValidShapesAsDrawn)
{
    // Expected point count per shape, indexed by shape number 0 to 5.
    const std::int32_t pointCounts[] = { 4, 7, 5, 3, 5, 5 };

    for (int shape = 0; shape < kNumMotionContourShapes; ++shape)
    {
        SCOPED_TRACE (shape);
        const auto contour = makeMotionContour (shape);
        EXPECT_TRUE (contour.enabled);
        EXPECT_EQ (contour.count, pointCounts[shape]);
        EXPECT_TRUE (validateBreakpoints (contour));
        // The last point's curve must be exactly 0; the stepped check below therefore leaves the
        // last point out.
        EXPECT_EQ (contour.points[contour.count - 1].curve, 0.0f);
    }

    const auto arch = makeMotionContour (3);
    // Each triple is x, y and curve, compared exactly against shape 3.
    const kest::Breakpoints::Point archPoints[] = { { 0.0f, -0.7f, 0.8f }, { 0.72f, 1.0f, -0.8f }, { 1.0f, -0.7f, 0.0f } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (arch.points[i].x, archPoints[i].x);
        EXPECT_EQ (arch.points[i].y, archPoints[i].y);
        EXPECT_EQ (arch.points[i].curve, archPoints[i].curve);
    }

    // Shapes 1 and 5 are stepped: every segment holds its value.
    for (const int stepped : { 1, 5 })
    {
        const auto contour = makeMotionContour (stepped);
        // The bound i + 1 < count skips the last point, whose curve is 0 rather than kHoldCurve.
        for (int i = 0; i + 1 < contour.count; ++i)
            EXPECT_EQ (contour.points[i].curve, kest::Breakpoints::kHoldCurve) << stepped << " point " << i;
    }

    // Single drawn values from three other shapes, compared exactly, so a small edit to a point
    // fails.
    EXPECT_EQ (makeMotionContour (1).points[2].y, 0.45f);
    EXPECT_EQ (makeMotionContour (4).points[2].x, 0.53f);
    EXPECT_EQ (makeMotionContour (0).points[1].curve, -0.55f);
}

TEST (MotionPresetRows, NoParameterTwiceAndNoLevel)
{
    // A row may name each parameter only once, since with ordered pairs a second entry would
    // quietly win. No row may set gain, because the tests take every level from the result and
    // check it on its own.
    for (const auto& row : motionPresetRows)
    {
        SCOPED_TRACE (row.name);
        std::set<std::int32_t> seen;

        for (const auto& pair : row.overrides)
        {
            EXPECT_TRUE (seen.insert (pair.index).second) << parameterTable[static_cast<size_t> (pair.index)].id;
            EXPECT_NE (pair.index, param::gain);
        }

        // contourShape must be a valid argument to makeMotionContour, 0 to kNumMotionContourShapes
        // - 1.
        EXPECT_GE (row.contourShape, 0);
        EXPECT_LT (row.contourShape, kNumMotionContourShapes);
    }
}

TEST_F (MotionPresetsTest, AppendsTheMotionPresetsAfterTheInteractionPresets)
{
    // 386 = the 362 records before the step plus twenty-four motion presets at factory indices 368
    // to 391.
    ASSERT_EQ (presets.size(), 386u);
    EXPECT_STREQ (atFactoryIndex (presets, 368).name, "MOTION - Rubber Current");
    EXPECT_STREQ (atFactoryIndex (presets, 391).name, "MOTION - Folding Steps");

    // Every slot before the interaction presets must keep its plain values and gain no first
    // contour.
    for (size_t position = 0; position < kFirstInteractionPreset; ++position)
    {
        EXPECT_EQ (presets[position].values, before[position].values) << position;
        EXPECT_EQ (presets[position].contours[0], nullptr) << position;
    }
}

TEST_F (MotionPresetsTest, RefreshesEachInteractionPreset)
{
    struct Case
    {
        std::int32_t factoryIndex;
        int firstShape;
        int secondShape;
        bool loopsEnvelope2;
    };

    // The first shape cycles 0 to 5 and the second is three shapes on, wrapping: 359 pairs 3 with
    // 0. Only 360 to 363 also loop envelope 2.
    const Case cases[] = {
        { 356, 0, 3, false }, { 357, 1, 4, false }, { 358, 2, 5, false }, { 359, 3, 0, false },
        { 360, 4, 1, true }, { 361, 5, 2, true }, { 362, 0, 3, true }, { 363, 1, 4, true },
        { 364, 2, 5, false }, { 365, 3, 0, false }, { 366, 4, 1, false }, { 367, 5, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.factoryIndex);
        const auto& old = atFactoryIndex (before, c.factoryIndex);
        const auto& preset = atFactoryIndex (presets, c.factoryIndex);

        // ASSERT rather than EXPECT, because both contours are dereferenced just below.
        ASSERT_NE (preset.contours[0], nullptr);
        ASSERT_NE (preset.contours[1], nullptr);
        EXPECT_NE (preset.contours[0], old.contours[0]);
        EXPECT_TRUE (sameContour (*preset.contours[0], makeMotionContour (c.firstShape)));
        EXPECT_TRUE (sameContour (*preset.contours[1], makeMotionContour (c.secondShape)));
        EXPECT_TRUE (validateBreakpoints (*preset.contours[0]));
        EXPECT_TRUE (validateBreakpoints (*preset.contours[1]));
        // The third contour must be the very same shared object the old record held.
        EXPECT_EQ (preset.contours[2], old.contours[2]);

        // Expected values are the old values, then the routes, then the looping envelope where
        // flagged. Gain is copied from the result because levels have their own test.
        auto expected = old.values;
        applyPairs (expected, performanceRoutes);
        if (c.loopsEnvelope2)
            applyPairs (expected, loopingEnvelope2);
        expected[param::gain] = preset.values[param::gain];
        EXPECT_EQ (preset.values, expected);

        EXPECT_STREQ (preset.description, kInteractionDescription);
        EXPECT_STREQ (preset.name, old.name);
        EXPECT_STREQ (preset.category, old.category);
        EXPECT_EQ (preset.bankTypeA, old.bankTypeA);
        EXPECT_EQ (preset.bankTypeB, old.bankTypeB);
        EXPECT_EQ (preset.tableType1, old.tableType1);
        EXPECT_EQ (preset.tableType2, old.tableType2);
        EXPECT_EQ (preset.customTables, old.customTables);
        EXPECT_EQ (preset.stepTable, old.stepTable);
    }
}

TEST_F (MotionPresetsTest, MotionPresetsCarryOneContourTheRoutesAndNoTables)
{
    // Factory indices of the motion presets that loop envelope 1; every other motion preset must
    // leave env1Loop at 0.
    const std::set<std::int32_t> loopingEnvelope1 = { 370, 375, 385, 389, 391 };

    for (std::int32_t factoryIndex = 368; factoryIndex <= 391; ++factoryIndex)
    {
        const auto& preset = atFactoryIndex (presets, factoryIndex);
        // Row k of motionPresetRows lands at factory index 368 + k, so index 370 reads row 2.
        const auto& row = motionPresetRows[static_cast<size_t> (factoryIndex - 368)];
        SCOPED_TRACE (preset.name);

        EXPECT_STREQ (preset.name, row.name);
        ASSERT_NE (preset.contours[0], nullptr);
        EXPECT_TRUE (sameContour (*preset.contours[0], makeMotionContour (row.contourShape)));
        EXPECT_TRUE (validateBreakpoints (*preset.contours[0]));
        EXPECT_EQ (preset.contours[1], nullptr);
        EXPECT_EQ (preset.contours[2], nullptr);

        // Motion presets carry no tables and no extra banks, and use table types 0, -1, -1.
        EXPECT_FALSE (preset.hasStepTable);
        EXPECT_EQ (preset.stepTable, FactoryPreset::Table {});
        EXPECT_FALSE (preset.hasCustomTables);
        EXPECT_EQ (preset.customTables, (std::array<FactoryPreset::Table, 3> {}));
        EXPECT_EQ (preset.extraBankTypes, (std::array<std::int32_t, 4> {}));
        EXPECT_EQ (preset.tableType1, 0);
        EXPECT_EQ (preset.tableType2, -1);
        EXPECT_EQ (preset.tableType3, -1);
        EXPECT_STREQ (preset.description, kMotionDescription);

        // Expected values come from the row's own overrides through makePresetParameters, then the
        // routes. Every motion preset also gets a 0.1 to 0.9 envelope 1 loop window, whether or
        // not it loops; gain is taken from the result.
        auto expected = makePresetParameters (row.overrides);
        applyPairs (expected, performanceRoutes);
        expected[param::env1LoopStart] = 0.1f;
        expected[param::env1LoopEnd] = 0.9f;
        expected[param::gain] = preset.values[param::gain];
        EXPECT_EQ (preset.values, expected);
        EXPECT_EQ (preset.values[param::env1Loop], loopingEnvelope1.contains (factoryIndex) ? 1.0f : 0.0f);
    }
}

TEST_F (MotionPresetsTest, RowsAsTabulated)
{
    struct Case
    {
        std::int32_t factoryIndex;
        const char* name;
        const char* category;
        std::int32_t bankTypeA;
        std::int32_t bankTypeB;
        int shape;
        int parameter;
        float value;
    };

    // Spot checks of single rows; a row listed twice has two of its parameters checked.
    const Case cases[] = {
        { 368, "MOTION - Rubber Current", "Motion / Bass", 0, 0, 0, param::aPD, 0.22f },
        { 368, "MOTION - Rubber Current", "Motion / Bass", 0, 0, 0, param::decay, 0.25f },
        { 371, "MOTION - Offset Reese", "Motion / Bass", 0, 0, 4, param::aScan, 0.6667f },
        { 371, "MOTION - Offset Reese", "Motion / Bass", 0, 0, 4, param::unisonDetune, 14.0f },
        { 377, "MOTION - Bent Signal", "Motion / Leads", 7, 0, 2, param::aSync, 1.6f },
        { 382, "MOTION - Tin Raindrops", "Motion / Plucks", 11, 2, 0, param::fm, 0.65f },
        { 383, "MOTION - Velvet Mallet", "Motion / Plucks", 4, 0, 3, param::dst2, 0.0f },
        { 384, "MOTION - Tidal Glass", "Motion / Pads", 12, 3, 0, param::release, 1.6f },
        { 386, "MOTION - Frozen Choir", "Motion / Pads", 6, 10, 4, param::bTune, 12.0f },
        { 387, "MOTION - Orbit Silk", "Motion / Pads", 15, 0, 4, param::aPD, -0.15f },
        { 389, "MOTION - Double Knock", "Motion / Rhythmic", 7, 0, 1, param::src3, 2.0f },
        { 389, "MOTION - Double Knock", "Motion / Rhythmic", 7, 0, 1, param::depth3, 0.12f },
        { 391, "MOTION - Folding Steps", "Motion / Rhythmic", 13, 0, 1, param::lfo1Clock, 4.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& preset = atFactoryIndex (presets, c.factoryIndex);
        EXPECT_STREQ (preset.name, c.name);
        EXPECT_STREQ (preset.category, c.category);
        EXPECT_EQ (preset.bankTypeA, c.bankTypeA);
        EXPECT_EQ (preset.bankTypeB, c.bankTypeB);
        EXPECT_TRUE (sameContour (*preset.contours[0], makeMotionContour (c.shape)));
        EXPECT_EQ (preset.values[static_cast<size_t> (c.parameter)], c.value) << parameterTable[static_cast<size_t> (c.parameter)].id;
    }
}

TEST_F (MotionPresetsTest, SetsTheLevelsOfAllThirtySix)
{
    struct Case
    {
        std::int32_t factoryIndex;
        float gainDb;
    };

    // Absolute gains in dB for a sample of interaction records (356 to 367) and motion records
    // (368 to 391), compared exactly.
    const Case cases[] = { { 356, -16.0833f }, { 360, -14.0571f }, { 367, -16.3955f }, { 368, -17.4095f },
                           { 372, -15.931f }, { 385, -17.6188f }, { 386, -16.1145f }, { 391, -17.2346f } };

    for (const auto& c : cases)
        EXPECT_EQ (atFactoryIndex (presets, c.factoryIndex).values[param::gain], c.gainDb) << c.factoryIndex;

    // The levels are absolute: none is left at a builder's -20 or -18.
    for (size_t position = kFirstInteractionPreset; position < presets.size(); ++position)
    {
        const auto gain = presets[position].values[param::gain];
        EXPECT_GT (gain, -18.8f) << position;
        EXPECT_LT (gain, -13.0f) << position;
    }
}

TEST_F (MotionPresetsTest, EveryValueWithinItsRange)
{
    // Every parameter of the thirty-six refreshed and appended records must lie within its table
    // range inclusive, including the route and envelope values written on top.
    for (size_t position = kFirstInteractionPreset; position < presets.size(); ++position)
        for (size_t i = 0; i < parameterTable.size(); ++i)
        {
            const auto value = presets[position].values[i];
            EXPECT_GE (value, parameterTable[i].minValue) << presets[position].name << " " << parameterTable[i].id;
            EXPECT_LE (value, parameterTable[i].maxValue) << presets[position].name << " " << parameterTable[i].id;
        }
}

TEST (MotionPresets, AnyOtherListSizeIsLeftAlone)
{
    // One record short and one over; addMotionPresets must raise exactly one assertion, append
    // nothing and leave the interaction slot as built.
    for (const size_t size : { kPresetsBeforeMotion - 1, kPresetsBeforeMotion + 1 })
    {
        SCOPED_TRACE (size);
        FactoryPreset plain;
        plain.values = makePresetParameters ({});
        FactoryPresetList presets (size, plain);

        ExpectedAssertions assertions;
        addMotionPresets (presets);

        EXPECT_EQ (assertions.count(), 1);
        EXPECT_EQ (presets.size(), size);
        // A still-null first contour and still-plain values in the first interaction slot show
        // that no refresh ran.
        EXPECT_EQ (presets[kFirstInteractionPreset].contours[0], nullptr);
        EXPECT_EQ (presets[kFirstInteractionPreset].values, plain.values);
    }
}
