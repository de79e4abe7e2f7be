/*
 * Tests the voice filter maths by calling each function directly with fixed numbers: the
 * state-variable filter step, its guard, the tangent series, the resonance, cutoff, key-tracking
 * and drive mappings, and the six-way type weights. The filter state is a two-element array owned
 * by each test; svfStep updates it in place and returns four responses, so a test either inspects
 * it after one step or loops to let it settle. Expected values are worked by hand in comments or
 * computed with the standard library functions the code approximates.
 */
#include "engine/dsp/VoiceFilterMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
namespace dsp = kest::dsp;

// First step from rest, input 1: hp = 1 / (1 + g (g + k)), bp = g hp, lp = g bp; the
// states become s1 = bp + g hp = 2 g hp and s2 = lp + g bp = 2 g^2 hp.
TEST (Svf, FirstStepFromRestMatchesTheTrapezoidalIntegrators)
{
    const double g = 0.25;
    const double k = 0.5;
    double state[2] {};

    // With g = 0.25 and k = 0.5, hp = 1 / (1 + 0.25 × 0.75) = 1 / 1.1875 ≈ 0.8421.
    const auto out = dsp::svfStep (state, 1.0f, g, k);

    const double hp = 1.0 / (1.0 + g * (g + k));
    EXPECT_FLOAT_EQ (out.highPass, static_cast<float> (hp));
    EXPECT_FLOAT_EQ (out.bandPass, static_cast<float> (k * g * hp));
    EXPECT_FLOAT_EQ (out.lowPass, static_cast<float> (g * g * hp));
    // The expected notch is the low-pass plus the high-pass.
    EXPECT_FLOAT_EQ (out.notch, static_cast<float> (g * g * hp + hp));
    EXPECT_DOUBLE_EQ (state[0], 2.0 * g * hp);
    EXPECT_DOUBLE_EQ (state[1], 2.0 * g * g * hp);
}

// At DC the low-pass and the notch pass 1, the high-pass and band-pass nothing.
TEST (Svf, SettlesOnADirectInput)
{
    double state[2] {};
    dsp::SvfOutputs out {};

    // With g = 0.05 and k = √2, twenty thousand steps leave the transient far below the 1e-6
    // tolerance.
    for (int i = 0; i < 20000; ++i)
        out = dsp::svfStep (state, 1.0f, 0.05, 1.41421356);

    EXPECT_NEAR (out.lowPass, 1.0f, 1.0e-6f);
    EXPECT_NEAR (out.notch, 1.0f, 1.0e-6f);
    EXPECT_NEAR (out.highPass, 0.0f, 1.0e-6f);
    EXPECT_NEAR (out.bandPass, 0.0f, 1.0e-6f);
}

TEST (Svf, GuardClearsAStageThatIsNotFiniteOrBeyondItsLimit)
{
    struct Case
    {
        const char* name;
        float input;
        double s1;
        double s2;
    };

    // Each case must zero both states and all four outputs in that one step, whatever g and k are.
    const std::array<Case, 4> cases { {
        { "NaN input", std::numeric_limits<float>::quiet_NaN(), 0.1, 0.2 },
        { "infinite input", std::numeric_limits<float>::infinity(), 0.1, 0.2 },
        { "state beyond 1e8", 0.0f, 2.0e8, 0.0 },
        { "NaN state", 0.5f, std::numeric_limits<double>::quiet_NaN(), 0.0 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double state[2] { c.s1, c.s2 };

        const auto out = dsp::svfStep (state, c.input, 0.1, 1.0);

        EXPECT_EQ (state[0], 0.0);
        EXPECT_EQ (state[1], 0.0);
        EXPECT_EQ (out.lowPass, 0.0f);
        EXPECT_EQ (out.highPass, 0.0f);
        EXPECT_EQ (out.bandPass, 0.0f);
        EXPECT_EQ (out.notch, 0.0f);
    }
}

TEST (Svf, TangentSeriesHoldsOverTheClampedRange)
{
    // 0.1125 π is π × 0.45 / 4; the series must stay within a relative 3e-7 of std::tan at every
    // one of the 200 points up to it.
    constexpr double highest = 0.1125 * std::numbers::pi;

    for (int i = 1; i <= 200; ++i)
    {
        const double w = highest * i / 200.0;
        EXPECT_NEAR (dsp::tanSeries (w) / std::tan (w), 1.0, 3.0e-7) << w;
    }
}

TEST (Svf, ResonanceMapsOntoQAndItsLevelCompensation)
{
    EXPECT_NEAR (dsp::resonanceToQ (0.0), std::numbers::sqrt2 / 2.0, 1.0e-8);
    EXPECT_NEAR (dsp::resonanceToQ (1.0), 8.0, 1.0e-8);

    // The compensation is expected as 1 / √(Q / Q₀), with Q₀ = √2 / 2 the Q at zero resonance, so
    // it is exactly 1 there.
    EXPECT_EQ (dsp::resonanceCompensation (dsp::resonanceToQ (0.0)), 1.0f);
    EXPECT_NEAR (dsp::resonanceCompensation (dsp::resonanceToQ (1.0)), 1.0 / std::sqrt (8.0 / (std::numbers::sqrt2 / 2.0)), 1.0e-6); // 0.2973
}

TEST (Svf, CutoffCeilingIsFortyFivePercentOfTheOutputRateUpTo20kHz)
{
    // The argument is four times the output rate: 0.45 × 44100 = 19845, while 0.45 × 48000 = 21600
    // is held at 20000.
    EXPECT_EQ (dsp::cutoffCeiling (44100.0 * 4.0), 19845.0f);
    EXPECT_EQ (dsp::cutoffCeiling (48000.0 * 4.0), 20000.0f);
    EXPECT_EQ (dsp::clampCutoff (20000.0f, 44100.0 * 4.0), 19845.0f);
    // Below the 20 Hz floor, and NaN too, the cutoff comes out as 20 Hz.
    EXPECT_EQ (dsp::clampCutoff (5.0f, 48000.0 * 4.0), 20.0f);
    EXPECT_EQ (dsp::clampCutoff (std::numeric_limits<float>::quiet_NaN(), 48000.0 * 4.0), 20.0f);
}

TEST (Svf, KeyTrackingFollowsTheKeyboardAroundMiddleC)
{
    // The factor is 2 raised to (note − 60) × amount / 12: 72 at full amount and 84 at half amount
    // both give 2, and amount 0 gives 1 for any note.
    EXPECT_EQ (dsp::keyTrackingFactor (72.0f, 1.0f), 2.0f);
    EXPECT_EQ (dsp::keyTrackingFactor (48.0f, 1.0f), 0.5f);
    EXPECT_EQ (dsp::keyTrackingFactor (60.0f, 1.0f), 1.0f);
    EXPECT_EQ (dsp::keyTrackingFactor (84.0f, 0.5f), 2.0f);
    EXPECT_EQ (dsp::keyTrackingFactor (100.0f, 0.0f), 1.0f);
}

// 24 dB: gain 10^(24/20) = 15.85, the input is tanh(15.85 x) / 3.98.
TEST (Svf, DriveSaturatesWithAGainOfTheSquareRootOfItsLevel)
{
    const float gain = std::pow (10.0f, 24.0f / 20.0f);
    EXPECT_NEAR (dsp::driveInput (1.0f, 24.0f), std::tanh (gain) / std::sqrt (gain), 1.0e-5f);
    EXPECT_NEAR (dsp::driveInput (1.0f, 24.0f), 1.0f / 3.981f, 1.0e-3f);
    // For a tiny input tanh is linear, so the output is x × gain / √gain = x √gain.
    EXPECT_NEAR (dsp::driveInput (1.0e-4f, 24.0f), 1.0e-4f * std::sqrt (gain), 1.0e-7f);
    EXPECT_EQ (dsp::driveInput (0.7f, 0.0f), 0.7f);
    // A drive this small leaves the input exactly as it was.
    EXPECT_EQ (dsp::driveInput (0.7f, 0.5e-5f), 0.7f);
}

TEST (Svf, TypeWeightsGlideTowardTheActiveTypeAndWeightTheResponses)
{
    float weights[dsp::kFilterTypeCount] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // Each weight moves a quarter of the way toward 1 for type 3 and toward 0 for the others: 1
    // becomes 0.75, 0 becomes 0.25.
    dsp::glideTypeWeights (weights, 3, 0.25f);

    EXPECT_EQ (weights[0], 0.75f);
    EXPECT_EQ (weights[3], 0.25f);

    const dsp::FilterResponses r { 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f };
    EXPECT_EQ (dsp::blendResponses (weights, r), 0.75f * 1.0f + 0.25f * 8.0f);

    const float single[dsp::kFilterTypeCount] { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    EXPECT_EQ (dsp::blendResponses (single, r), 32.0f);
}

// While one type alone carries a weight, the filter takes that response alone: for every
// response, input and mix (zeros of both signs among them) its output keeps the full
// blend's bits. Two weights or none leave the full blend.
TEST (Svf, ASoleWeightedTypeGivesTheFullBlendsOutput)
{
    // Negative zero counts as no weight, but even 1e-30 counts as one, so two nonzero weights give
    // −1.
    EXPECT_EQ (dsp::soleWeightedType ({ 0.0f, 0.0f, 0.0f, 0.3f, -0.0f, 0.0f }), 3);
    EXPECT_EQ (dsp::soleWeightedType ({ 0.0f, 1.0e-30f, 0.0f, 0.3f, 0.0f, 0.0f }), -1);
    EXPECT_EQ (dsp::soleWeightedType ({ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }), -1);

    // 1e-38 is below the smallest normal float, so a subnormal is covered along with both signed
    // zeros.
    constexpr float values[] { 0.0f, -0.0f, 0.25f, -0.75f, 1.0e-38f };
    const auto bits = [] (float x) { return std::bit_cast<std::uint32_t> (x); };

    for (int type = 0; type < dsp::kFilterTypeCount; ++type)
    {
        float weights[dsp::kFilterTypeCount] {};
        weights[type] = 0.9f;
        ASSERT_EQ (dsp::soleWeightedType (weights), type);

        for (const float response : values)
        {
            for (const float other : values)
            {
                float r[dsp::kFilterTypeCount];
                std::fill (std::begin (r), std::end (r), other);
                r[type] = response;
                const dsp::FilterResponses responses { r[0], r[1], r[2], r[3], r[4], r[5] };

                for (const float input : values)
                {
                    for (const float mix : { 1.0f, 0.5f, 0.0f })
                    {
                        const float blended = dsp::blendResponses (weights, responses);
                        const float sole = dsp::soleResponse (weights, responses, type);
                        // Comparing bits after the dry/wet mix catches a differing sign of zero
                        // that == would miss.
                        EXPECT_EQ (bits (input + (blended - input) * mix), bits (input + (sole - input) * mix))
                            << "type " << type << ", response " << response << ", input " << input << ", mix " << mix;
                    }
                }
            }
        }
    }
}
} // namespace
