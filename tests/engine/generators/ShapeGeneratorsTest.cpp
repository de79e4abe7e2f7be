/*
 * Tests the shape generators: the 32-entry tables from makeShapeTable, the per-phase values from
 * basicShape, and the constant tables of shape names, procedural rows and step patterns. Each
 * table type is checked against a closed-form reference evaluated at x = i / 32, and basicShape is
 * checked at chosen phases for both its motion set and its oscillator set. Other tests pin phase
 * wrapping, the zero returned for shape numbers outside the sets, and the table sizes and entries
 * the procedural data must keep.
 */
#include "engine/generators/ProceduralShapes.h"
#include "engine/generators/ShapeGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace
{
// Used by the closed-form references, so they match the generator to within the 1e-6 tolerance
// rather than exactly.
constexpr double pi = std::numbers::pi;

//==============================================================================
TEST (ShapeTableGenerated, TypesFollowTheirClosedForms)
{
    // Pairs a table type with its expected value, computed from the entry index i and the phase x
    // = i / 32.
    struct Case
    {
        int type;
        // Gets both i and x because the stepped and square references depend on the index, while
        // the smooth references depend on the phase.
        std::function<double (int i, double x)> value;
    };

    // Shared by type 0, type 7 and the out-of-range types -1 and 1000, so every one of them must
    // produce a sine table.
    const auto sine = [] (int, double x) { return std::sin (2.0 * pi * x); };
    // Eight levels, each held for four entries: entry 5 reads steps[5 / 4] = steps[1] = 0.2.
    constexpr double steps[8] { -1.0, 0.2, 0.8, -0.3, 0.5, -0.8, 1.0, 0.0 };

    // Type 5 is +1 for entries 0 to 15 and -1 for 16 to 31, and type 6 starts at 2 * exp(0) - 1 =
    // 1 and falls toward -1.
    const Case cases[] {
        { 0, sine },
        { 1, [] (int, double x) { return 1.0 - 4.0 * std::abs (x - 0.5); } },
        { 2, [] (int, double x) { return 1.0 - 2.0 * x; } },
        { 3, [&] (int i, double) { return steps[i / 4]; } },
        { 4, [] (int, double x) { return 2.0 * std::pow (std::sin (pi * x), 4.0) - 1.0; } },
        { 5, [] (int i, double) { return i < 16 ? 1.0 : -1.0; } },
        { 6, [] (int, double x) { return 2.0 * std::exp (-6.0 * x) - 1.0; } },
        { 7, sine },
        { -1, sine },
        { 1000, sine },
    };

    // The trace adds the type to any failure, so a failing entry reports both which table and
    // which index.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        const auto table = makeShapeTable (c.type);

        // All 32 entries are read, so every table must hold at least 32 values.
        for (int i = 0; i < 32; ++i)
        {
            SCOPED_TRACE (i);
            const float value = table[static_cast<std::size_t> (i)];
            EXPECT_NEAR (value, c.value (i, i / 32.0), 1.0e-6);
            // Beyond matching its formula, no entry of any type may leave the range [-1, 1].
            EXPECT_LE (std::abs (value), 1.0f);
        }
    }
}

// EXPECT_EQ here, not EXPECT_NEAR, demands the square and step levels as exact float values, with
// no rounding drift.
TEST (ShapeTableGenerated, SquareAndStepsHitTheirLevelsExactly)
{
    const auto square = makeShapeTable (5);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ (square[i], i < 16 ? 1.0f : -1.0f) << i;

    // Entries 0 to 3 hold the first step level of -1 and entries 28 to 31 hold the last level of
    // 0.
    const auto steps = makeShapeTable (3);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (steps[i], -1.0f) << i;
        EXPECT_EQ (steps[28 + i], 0.0f) << 28 + i;
    }
}

//==============================================================================
TEST (BasicShape, ValuesAtChosenPhases)
{
    // One expected output of basicShape, where motionSet picks between the motion and the
    // oscillator meanings of the same shape number.
    struct Case
    {
        int shape;
        bool motionSet;
        double x;
        double expected;
    };

    // For Steps 8 at x = 0.3 the step is floor(0.3 * 8) = 2 and the level is -1 + 2 * 2 / 7 = 4/7
    // - 1. Phases such as 0.4999 and 0.5 sit on both sides of an edge.
    constexpr Case cases[] {
        { 0, true, 0.25, 1.0 },
        { 1, true, 0.0, -1.0 },
        { 1, false, 0.5, 1.0 },
        { 2, true, 0.75, 0.5 },                 // Ramp up
        { 2, false, 0.25, -0.5 },               // Saw
        { 3, true, 0.25, 0.5 },                 // Ramp down
        { 3, false, 0.4999, 1.0 },              // Square
        { 3, false, 0.5, -1.0 },
        { 4, true, 0.5, -1.0 },                 // Square
        { 4, false, 0.2499, 1.0 },              // Pulse 25%
        { 4, false, 0.25, -1.0 },
        { 5, false, 0.1249, 1.0 },              // Pulse 12.5%
        { 5, false, 0.125, -1.0 },
        { 6, true, 0.3, 4.0 / 7.0 - 1.0 },      // Steps 8: step 2 of 0..7
        { 6, true, 0.999, 1.0 },
        { 6, false, 0.125, (0.5 + std::numbers::sqrt2 / 2.0) / 1.8 }, // Organ at theta = pi / 4
        { 7, true, 0.3, -1.0 },                 // Pulse 25%
        { 7, false, 0.25, (-0.7 + 1.0 + 0.5) / 2.2 },                 // Metallic at theta = pi / 2
        { 8, true, 0.5, -0.5 },                 // Curve up
        { 8, false, 0.25, (-0.6 + 1.0) / 1.9 }, // Bell
        { 9, true, 0.25, 0.125 },               // Curve down
        { 9, false, 0.25, (-0.6 + 1.0 + 0.35) / 1.95 },               // Hollow
    };

    // A tolerance of 1e-6 covers the trigonometric mixes of the organ, metallic, bell and hollow
    // cases.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << (c.motionSet ? " motion" : " oscillator") << " x " << c.x);
        EXPECT_NEAR (basicShape (c.shape, c.x, c.motionSet), c.expected, 1.0e-6);
    }
}

TEST (BasicShape, StepsFourHasFourLevels)
{
    // Four evenly spaced levels, -1 + 2q / 3 for q = 0 to 3, reached without rounding error under
    // EXPECT_FLOAT_EQ.
    constexpr double quarters[4] { -1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0 };

    // Sampling at the start, inside and just before the end of each quarter shows that a level
    // holds across its whole quarter.
    for (int q = 0; q < 4; ++q)
        for (const double within : { 0.0, 0.1, 0.2499 })
            EXPECT_FLOAT_EQ (basicShape (5, q * 0.25 + within, true), quarters[q]) << q << " " << within;
}

// Exact equality means the wrap has to yield the same double phase: 1.25 and -0.75 both reduce to
// exactly 0.25, and 1.0 reduces to 0.0.
TEST (BasicShape, PhaseWrapsIntoOneCycle)
{
    for (const bool motionSet : { true, false })
    {
        // Covers every shape below kBasicShapeCount in both sets.
        for (int shape = 0; shape < kBasicShapeCount; ++shape)
        {
            SCOPED_TRACE (testing::Message() << "shape " << shape << " motion " << motionSet);
            EXPECT_EQ (basicShape (shape, 1.25, motionSet), basicShape (shape, 0.25, motionSet));
            EXPECT_EQ (basicShape (shape, -0.75, motionSet), basicShape (shape, 0.25, motionSet));
            EXPECT_EQ (basicShape (shape, 1.0, motionSet), basicShape (shape, 0.0, motionSet));

            // A phase a hair below 0 wraps to exactly 1 in double: it reads as the cycle's start.
            EXPECT_EQ (basicShape (shape, -1.0e-20, motionSet), basicShape (shape, 0.0, motionSet));
        }
    }
}

// 10 is the first number past the ten shapes, and -1 and 1000 check both sides of the range.
TEST (BasicShape, NumbersOutsideTheSetsGiveZero)
{
    for (const bool motionSet : { true, false })
        for (const int shape : { 10, -1, 1000 })
            EXPECT_EQ (basicShape (shape, 0.3, motionSet), 0.0f) << shape;
}

// The name tables are indexed by the same shape numbers basicShape takes, so index 5 is "Steps 4"
// in the motion set and "Pulse 12.5%" in the oscillator set.
TEST (BasicShape, NamesFollowTheShapeNumbers)
{
    EXPECT_EQ (std::string (motionShapeNames[0]), "Sine");
    EXPECT_EQ (std::string (motionShapeNames[5]), "Steps 4");
    EXPECT_EQ (std::string (motionShapeNames[9]), "Curve down");
    EXPECT_EQ (std::string (oscillatorShapeNames[2]), "Saw");
    EXPECT_EQ (std::string (oscillatorShapeNames[5]), "Pulse 12.5%");
    EXPECT_EQ (std::string (oscillatorShapeNames[9]), "Hollow");
}

//==============================================================================
TEST (ShapeTableProceduralData, RowsHoldBasicShapesAndPatternsStayInRange)
{
    // ASSERT stops the test here, so a wrong table size does not lead to out-of-range reads at
    // rows 23 and 47 below.
    ASSERT_EQ (proceduralShapeRows.size(), 48u);
    ASSERT_EQ (proceduralStepPatterns.size(), 6u);

    for (const auto& row : proceduralShapeRows)
        for (const int shape : row.keyShapes)
            EXPECT_TRUE (shape >= 0 && shape < kBasicShapeCount) << shape;

    // Each step pattern value must lie within 0.9 in magnitude.
    for (const auto& pattern : proceduralStepPatterns)
        for (const float step : pattern.steps)
            EXPECT_LE (std::abs (step), 0.9f);

    // Compares only the listed shapes against the start of a row's keyShapes, so the list must not
    // be longer than the row.
    const auto rowIs = [] (int r, std::initializer_list<int> shapes)
    {
        return std::equal (shapes.begin(), shapes.end(), std::begin (proceduralShapeRows[static_cast<std::size_t> (r)].keyShapes));
    };

    EXPECT_TRUE (rowIs (0, { 0, 1, 6, 9 }));
    EXPECT_TRUE (rowIs (23, { 6, 0, 8, 9 }));
    EXPECT_TRUE (rowIs (47, { 8, 5, 7, 0 }));

    // Pins one pattern entry for entry, so a reordering or edit of the pattern table is caught.
    constexpr float pattern3[8] { 0.5f, -0.8f, 0.2f, 0.8f, -0.4f, 0.7f, -0.1f, -0.6f };
    EXPECT_TRUE (std::equal (std::begin (pattern3), std::end (pattern3), std::begin (proceduralStepPatterns[3].steps)));
}
} // namespace
