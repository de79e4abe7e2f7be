/*
 * Checks the oscillator's phase-shaping helpers, its pitch conversion and the unison engines'
 * placement and weighting against worked values. Phases are fractions of a cycle. Wrapping brings
 * them back to [0, 1), and the bend, asymmetry, sync and phase-distortion warps each map a phase
 * to a new read position. The unison test walks each engine index to check positions, mirror
 * symmetry, weights and the resulting left and right gain totals.
 */
#include "engine/dsp/OscillatorShaping.h"
#include "engine/dsp/Pitch.h"
#include "engine/dsp/UnisonPan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
namespace dsp = kest::dsp;

TEST (OscillatorShaping, WrapKeepsEveryPhaseInsideOneCycle)
{
    struct Case
    {
        double in;
        double out;
    };

    // Wrapping keeps only the fractional part in [0, 1): -3.5 goes to 0.5 and -0.25 to 0.75.
    constexpr Case cases[] {
        { 0.0, 0.0 }, { 0.25, 0.25 }, { 1.0, 0.0 }, { 1.75, 0.75 }, { -0.25, 0.75 }, { -3.5, 0.5 },
        { -1.0e-20, 0.0 }, // 1 - 1e-20 rounds to 1, which is the same point as 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_EQ (dsp::wrapOscillatorPhase (c.in), c.out);
    }

    // Values that are not finite wrap to 0 rather than passing NaN on into a table read.
    EXPECT_EQ (dsp::wrapOscillatorPhase (std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ (dsp::wrapOscillatorPhase (std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ (dsp::wrapUnit (-0.25f), 0.75f);
}

TEST (OscillatorShaping, BendRaisesThePhaseToTwoToTwiceTheBend)
{
    // The exponent is 2^(2 x bend), so bends of +1 and -1 give 4 and 1/4.
    EXPECT_EQ (dsp::bendExponent (1.0f), 4.0f);
    EXPECT_EQ (dsp::bendExponent (-1.0f), 0.25f);
    EXPECT_EQ (dsp::bendExponent (0.0f), 1.0f);

    // Opposite bends undo each other: 0.5^4 = 0.0625, and 0.0625^(1/4) = 0.5.
    EXPECT_DOUBLE_EQ (dsp::bendPhase (0.5, dsp::bendExponent (1.0f)), 0.0625);
    EXPECT_DOUBLE_EQ (dsp::bendPhase (0.0625, dsp::bendExponent (-1.0f)), 0.5);
    EXPECT_EQ (dsp::bendPhase (0.0, 4.0f), 0.0);
}

TEST (OscillatorShaping, AsymmetryMovesTheMidpointOfTheTable)
{
    // a = 0.9 puts the table's midpoint at m = 0.941 of the cycle.
    const double m = 0.49 * static_cast<double> (0.9f) + 0.5;
    // The points m/2 and (1 + m)/2 landing on 0.25 and 0.75 show that each side of m is stretched
    // linearly onto its half of the table.
    EXPECT_NEAR (dsp::asymmetryPhase (m, 0.9f), 0.5, 1e-12);
    EXPECT_NEAR (dsp::asymmetryPhase (m / 2.0, 0.9f), 0.25, 1e-12);
    EXPECT_NEAR (dsp::asymmetryPhase ((1.0 + m) / 2.0, 0.9f), 0.75, 1e-12);
    EXPECT_EQ (dsp::asymmetryPhase (0.0, -0.9f), 0.0);

    // At a = 0 the warp is the identity.
    for (double p = 0.0; p < 1.0; p += 0.125)
        EXPECT_NEAR (dsp::asymmetryPhase (p, 0.0f), p, 1e-15);
}

TEST (OscillatorShaping, SyncAndPhaseDistortion)
{
    // Sync multiplies and then wraps: 0.75 x 2 = 1.5 becomes 0.5, and 0.5 x 3.5 = 1.75 becomes
    // 0.75.
    EXPECT_DOUBLE_EQ (dsp::syncPhase (0.3, 2.0f), 0.6);
    EXPECT_DOUBLE_EQ (dsp::syncPhase (0.75, 2.0f), 0.5);
    EXPECT_NEAR (dsp::syncPhase (0.5, 3.5f), 0.75, 1e-15);

    // sin(2 pi p) is 0 at 0 and 1/2 and 1 at 1/4.
    EXPECT_DOUBLE_EQ (dsp::phaseDistortion (0.0, 1.0f), 0.0);
    EXPECT_NEAR (dsp::phaseDistortion (0.5, 1.0f), 0.5, 1e-15);
    // The values match p + 0.45 x amount x sin(2 pi p): 0.25 + 0.45 = 0.70 and 0.25 - 0.45 =
    // -0.20. At 0.99 with -1 the added term is positive, which gives about 1.018.
    EXPECT_DOUBLE_EQ (dsp::phaseDistortion (0.25, 1.0f), 0.70);
    EXPECT_DOUBLE_EQ (dsp::phaseDistortion (0.25, -1.0f), -0.20);
    // Left unwrapped near the end of the cycle.
    EXPECT_GT (dsp::phaseDistortion (0.99, -1.0f), 1.0);
}

TEST (OscillatorShaping, WavefoldIsATriangleFoldOfTheStretchedInput)
{
    struct Case
    {
        float fold;
        float in;
        float out;
    };

    // The input is stretched by 1 + fold and then reflected at plus and minus 1. With fold 1, 0.5
    // becomes 1 and 1 becomes 2, which reflects to 0. With fold 3, 0.25 becomes 1 and 0.5 becomes
    // 2, which again gives 0.
    constexpr Case cases[] {
        { 1.0f, 0.5f, 1.0f }, { 1.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, { 1.0f, -0.5f, -1.0f }, { 1.0f, -1.0f, 0.0f },
        { 0.0f, 1.1f, 0.9f }, // beyond full scale the fold reflects even at 0
        { 3.0f, 0.25f, 1.0f }, { 3.0f, 0.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "fold " << c.fold << " in " << c.in);
        EXPECT_NEAR (dsp::wavefold (c.in, c.fold), c.out, 1e-6f);
    }

    for (float y = -1.0f; y <= 1.0f; y += 1.0f / 64.0f)
        EXPECT_NEAR (dsp::wavefold (y, 0.0f), y, 1.2e-7f) << y;
}

TEST (OscillatorShaping, BandLimitLevelIsTheOctaveOfTheTableStep)
{
    // The level is log2 of the step, held at 0 from a step of 1 downward and for NaN: 3 gives log2
    // 3 = 1.585.
    EXPECT_EQ (dsp::bandLimitLevel (0.0), 0.0f);
    EXPECT_EQ (dsp::bandLimitLevel (0.5), 0.0f);
    EXPECT_EQ (dsp::bandLimitLevel (1.0), 0.0f);
    EXPECT_EQ (dsp::bandLimitLevel (2.0), 1.0f);
    EXPECT_EQ (dsp::bandLimitLevel (1024.0), 10.0f);
    EXPECT_FLOAT_EQ (dsp::bandLimitLevel (3.0), 1.5849625f);
    EXPECT_EQ (dsp::bandLimitLevel (std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST (OscillatorPitch, EqualTemperamentAroundConcertA)
{
    // Frequency is 440 x 2^((n - 69) / 12), so note 60 comes to about 261.63 Hz.
    EXPECT_DOUBLE_EQ (dsp::noteFrequency (69.0), 440.0);
    EXPECT_DOUBLE_EQ (dsp::noteFrequency (81.0), 880.0);
    EXPECT_NEAR (dsp::noteFrequency (60.0), 261.6255653, 1e-6);
    EXPECT_DOUBLE_EQ (dsp::semitoneRatio (-24.0), 0.25);
    EXPECT_NEAR (dsp::semitoneRatio (7.0), 1.4983071, 1e-7);
}

TEST (UnisonMixPan, PositionsAndWeightsByEngineCount)
{
    struct Case
    {
        int count;
        std::array<float, 7> positions; // at spread 1
        float totalWeight;
    };

    // Positions are spaced evenly from -spread to +spread, with a single engine centred. For seven
    // engines the total 7.4 is six weights of 1 and the centre's 1.4.
    const Case cases[] {
        { 1, { 0.0f }, 1.0f },
        { 2, { -1.0f, 1.0f }, 2.0f },
        { 7, { -1.0f, -2.0f / 3.0f, -1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f }, 7.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.count);
        float weight = 0.0f;
        float leftGain = 0.0f, rightGain = 0.0f;

        for (int k = 0; k < c.count; ++k)
        {
            const float x = dsp::unisonPosition (k, c.count, 1.0f);
            EXPECT_FLOAT_EQ (x, c.positions[static_cast<size_t> (k)]) << k;
            // Half the spread halves every position exactly.
            EXPECT_EQ (dsp::unisonPosition (k, c.count, 0.5f), 0.5f * x);
            // Mirrored engines sit at exactly opposite positions.
            EXPECT_EQ (x, -dsp::unisonPosition (c.count - 1 - k, c.count, 1.0f));

            const float g = dsp::unisonWeight (k, c.count);
            weight += g;
            leftGain += g * dsp::panLeftGain (x);
            rightGain += g * dsp::panRightGain (x);
        }

        EXPECT_FLOAT_EQ (weight, c.totalWeight);
        // Equal engines at full spread reach both sides with the total weight.
        EXPECT_FLOAT_EQ (leftGain, c.totalWeight);
        EXPECT_FLOAT_EQ (rightGain, c.totalWeight);
    }

    EXPECT_EQ (dsp::unisonWeight (3, 7), 1.4f);
    EXPECT_EQ (dsp::unisonWeight (3, 2), 1.0f);
    EXPECT_EQ (dsp::panLeftGain (1.0f), 0.0f);
    EXPECT_EQ (dsp::panRightGain (1.0f), 2.0f);
}
} // namespace
