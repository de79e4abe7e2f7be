/*
 * Checks generateMorphFrame, which fills one table frame between two endpoint frames at a position
 * from 0 to 1. It works in one of several styles and can optionally match the level to the
 * endpoints' RMS. Small helpers build sine harmonics and random frames and measure mean, RMS and
 * one harmonic's complex amplitude with a direct DFT sum, so each test can state what a style does
 * to DC, the alternating Nyquist pattern, phase and harmonic order. The ends must return the
 * endpoints untouched. In-between frames, apart from a plain linear crossfade, are centred and
 * kept within full scale.
 */
#include "sounddesign/wave/MorphFrameGenerator.h"
#include "support/Signal.h"
#include "support/SignalDifference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace
{
constexpr int kSize = kest::Bank::kFrameSize;
using Frame = std::array<float, kSize>;

// Places k cycles across the frame, with phase measured in fractions of a whole cycle; harmonic 3
// with phase 0.5 / 3 is half a period of that harmonic, which gives the inverted sine.
Frame harmonic (int k, double amplitude, double phase = 0.0)
{
    Frame frame {};
    for (int n = 0; n < kSize; ++n)
        frame[static_cast<size_t> (n)] = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * (k * n / double (kSize) + phase)));
    return frame;
}

Frame randomFrame (std::mt19937& random, float range)
{
    std::uniform_real_distribution<float> value (-range, range);
    Frame frame {};
    for (auto& sample : frame)
        sample = value (random);
    return frame;
}

Frame morph (const Frame& from, const Frame& to, float position, int style, bool match)
{
    Frame result {};
    generateMorphFrame (result, from, to, position, style, match);
    return result;
}

std::string describeSample (std::size_t index)
{
    return "sample " + std::to_string (index);
}

::testing::AssertionResult sameFrame (const Frame& expected, const Frame& actual, double tolerance)
{
    // Compares the frames sample by sample within the tolerance, and on failure reports the
    // differing sample through describeSample.
    const auto difference = kest::test::findDifference (expected, actual, tolerance);
    if (difference.within())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << kest::test::describeDifference (difference, describeSample);
}

double mean (const Frame& frame)
{
    double sum = 0.0;
    for (const float sample : frame)
        sum += sample;
    return sum / kSize;
}

// Harmonic k's share of a frame's sine-and-cosine content, as a complex number.
std::complex<double> harmonicContent (const Frame& frame, int k)
{
    // Scaling the sum by 2 / kSize makes a sine of amplitude A at harmonic k read back with
    // magnitude A, so harmonic (3, 0.5) gives 0.5.
    std::complex<double> sum {};
    for (int n = 0; n < kSize; ++n)
        sum += static_cast<double> (frame[static_cast<size_t> (n)]) * std::polar (1.0, -2.0 * std::numbers::pi * k * n / kSize);
    return sum * (2.0 / kSize);
}
} // namespace

TEST (MorphFrameGenerator, TheEndsAreTheEndpointsBitForBitInEveryStyleAndOption)
{
    // Endpoints with DC and peaks above 1: nothing of the finishing may touch them.
    std::mt19937 random (28);
    // The first endpoint reaches ±1.5 and the second carries 0.4 of DC; any normalising or
    // centring applied at the ends would change them, and EXPECT_EQ on the arrays compares every
    // float exactly.
    const auto from = randomFrame (random, 1.5f);
    auto to = randomFrame (random, 0.3f);
    for (auto& sample : to)
        sample += 0.4f;

    for (int style = 0; style < numMorphStyles; ++style)
        for (const bool match : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << morphStyleNames[static_cast<size_t> (style)] << (match ? ", RMS matched" : ""));
            EXPECT_EQ (morph (from, to, 0.0f, style, match), from);
            // Positions outside 0 to 1 must also give the endpoints exactly, so the position is
            // clamped before anything is blended.
            EXPECT_EQ (morph (from, to, -0.5f, style, match), from);
            EXPECT_EQ (morph (from, to, 1.0f, style, match), to);
            EXPECT_EQ (morph (from, to, 1.5f, style, match), to);
        }
}

TEST (MorphFrameGenerator, LinearBlendIsThePlainCrossfadeUnlessMatchingFinishesIt)
{
    const auto sine = harmonic (1, 1.0);
    auto sineWithDc = sine;
    for (auto& sample : sineWithDc)
        sample += 0.25f;
    const Frame silence {};

    Frame half {};
    for (size_t n = 0; n < half.size(); ++n)
        half[n] = 0.5f * sine[n];
    // A plain crossfade halfway to silence is exactly half the sine, with no finishing applied.
    EXPECT_EQ (morph (sine, silence, 0.5f, linearBlend, false), half);

    // The endpoint's DC stays in a plain crossfade.
    EXPECT_NEAR (mean (morph (sineWithDc, silence, 0.5f, linearBlend, false)), 0.125, 1e-6);

    // Matched: the level is the endpoints' RMS interpolated, half the sine's here, so the
    // crossfade stands.
    EXPECT_TRUE (sameFrame (half, morph (sine, silence, 0.5f, linearBlend, true), 1e-6));

    // An endpoint's DC goes, but counts in its level.
    const auto matched = morph (sineWithDc, silence, 0.5f, linearBlend, true);
    // Matching takes out the DC but aims at the RMS including it: a unit sine plus 0.25 has RMS
    // sqrt (0.5 + 0.0625) = 0.75, so the target is 0.375.
    EXPECT_NEAR (mean (matched), 0.0, 1e-6);
    EXPECT_NEAR (kest::test::rms (matched), 0.5 * kest::test::rms (sineWithDc), 1e-6);
}

TEST (MorphFrameGenerator, MatchingGainStopsAtEightAndANearSilentBlendIsLeftAlone)
{
    const auto sine = harmonic (1, 1.0);
    Frame inverted {};
    for (size_t n = 0; n < inverted.size(); ++n)
        inverted[n] = -sine[n];

    // At 0.45 the crossfade keeps a tenth of the sine; full RMS would need ten times that.
    Frame capped {};
    // 0.55 sine - 0.45 sine leaves 0.1 sine against a target of a full sine's RMS, which needs a
    // gain of 10; the gain is capped at 8, so 0.8 sine is expected.
    for (size_t n = 0; n < capped.size(); ++n)
        capped[n] = 8.0f * (0.55f * sine[n] + 0.45f * inverted[n]);
    EXPECT_TRUE (sameFrame (capped, morph (sine, inverted, 0.45f, linearBlend, true), 1e-5));

    // At 0.5 they cancel: nothing to lift.
    const auto cancelled = morph (sine, inverted, 0.5f, linearBlend, true);
    EXPECT_LE (kest::test::peakAbsolute (cancelled), 1e-7);
}

TEST (MorphFrameGenerator, SpectralBlendOfAFrameWithItselfDropsOnlyDcAndNyquistThenLimitsThePeak)
{
    Frame frame {};
    const auto fundamental = harmonic (1, 0.9);
    const auto fifth = harmonic (5, 0.6);
    for (size_t n = 0; n < frame.size(); ++n)
        frame[n] = fundamental[n] + fifth[n] + 0.3f + (n % 2 == 0 ? 0.1f : -0.1f);

    Frame expected {};
    for (size_t n = 0; n < frame.size(); ++n)
        expected[n] = fundamental[n] + fifth[n];
    // With DC and Nyquist removed, the two harmonics peak above 1 (asserted below), so the
    // expected frame is scaled down to a peak of exactly 1.
    const auto peak = static_cast<float> (kest::test::peakAbsolute (expected));
    ASSERT_GT (peak, 1.0f);
    for (auto& sample : expected)
        sample /= peak;

    EXPECT_TRUE (sameFrame (expected, morph (frame, frame, 0.3f, spectralBlend, false), 1e-5));
}

TEST (MorphFrameGenerator, SpectralBlendRotatesAHalfCycleShiftInsteadOfCancellingIt)
{
    const auto sine = harmonic (3, 0.5);
    const auto shifted = harmonic (3, 0.5, 0.5 / 3.0);

    // A linear crossfade of these two would cancel to silence, but the spectral blend keeps the
    // third harmonic's magnitude at 0.5.
    const auto middle = morph (sine, shifted, 0.5f, spectralBlend, false);
    EXPECT_NEAR (std::abs (harmonicContent (middle, 3)), 0.5, 1e-4);
}

TEST (MorphFrameGenerator, SpectralSwitchMovesTheLowHarmonicsFirst)
{
    // The first endpoint spreads 0.15 over harmonics from the fundamental to 400, so the test
    // shows the switch order across the whole range.
    Frame from {};
    for (const int k : { 1, 2, 10, 100, 400 })
    {
        const auto component = harmonic (k, 0.15);
        for (size_t n = 0; n < from.size(); ++n)
            from[n] += component[n];
    }
    const auto to = harmonic (7, 0.8);

    // Up to 0.04 no harmonic has begun to switch.
    EXPECT_TRUE (sameFrame (from, morph (from, to, 0.04f, spectralSwitch, false), 1e-5));

    // From 0.96 every harmonic is the second endpoint's.
    EXPECT_TRUE (sameFrame (to, morph (from, to, 0.96f, spectralSwitch, false), 1e-5));

    // At 0.05 only the fundamental has begun: a smoothstep weight of about 0.011.
    const auto early = morph (harmonic (1, 0.5), Frame {}, 0.05f, spectralSwitch, false);
    // The magnitude left at the fundamental is 0.5 × (1 - weight), so the weight is read back from
    // how much of it has gone.
    const double weight = 1.0 - std::abs (harmonicContent (early, 1)) / 0.5;
    EXPECT_NEAR (weight, 0.01123, 2e-4);
}

TEST (MorphFrameGenerator, HarmonicSweepLiftsHarmonic128BeyondTheTableAtTheMiddle)
{
    const auto high = harmonic (128, 0.8);
    // Harmonic 127 landing on bin 508 shows that harmonic numbers are scaled by four at the
    // middle; 128 × 4 = 512, and the test expects nothing of it to remain.
    EXPECT_LE (kest::test::peakAbsolute (morph (high, high, 0.5f, harmonicSweep, false)), 1e-5);

    // Harmonic 127 lands on bin 508 and survives.
    const auto lower = harmonic (127, 0.8);
    EXPECT_NEAR (std::abs (harmonicContent (morph (lower, lower, 0.5f, harmonicSweep, false), 508)), 0.8, 1e-3);
}

TEST (MorphFrameGenerator, RandomEndpointsGiveCentredFramesWithinFullScale)
{
    std::mt19937 random (2804);

    for (int trial = 0; trial < 4; ++trial)
    {
        // The loud first endpoint and the quiet second one push both normalisation and the
        // matching cap.
        const auto from = randomFrame (random, 2.0f);
        const auto to = randomFrame (random, 0.05f);

        for (int style = 0; style < numMorphStyles; ++style)
            for (const bool match : { false, true })
            {
                // Skipped because a plain crossfade keeps DC and level, as the linear test above
                // shows.
                if (style == linearBlend && ! match)
                    continue;

                for (const float position : { 0.2f, 0.5f, 0.8f })
                {
                    SCOPED_TRACE (::testing::Message() << morphStyleNames[static_cast<size_t> (style)] << (match ? ", matched" : "")
                                                       << " at " << position << ", trial " << trial);
                    const auto result = morph (from, to, position, style, match);
                    EXPECT_NEAR (mean (result), 0.0, 1e-6);
                    EXPECT_LE (kest::test::peakAbsolute (result), 1.0 + 1e-6);

                    // Matching never lifts past the endpoints' interpolated level.
                    if (match)
                    {
                        // The target is the endpoints' RMS interpolated linearly; removing DC or
                        // limiting the peak may leave the result below it, but never above.
                        const double target = (1.0 - position) * kest::test::rms (from) + position * kest::test::rms (to);
                        EXPECT_LE (kest::test::rms (result), target * (1.0 + 1e-5));
                    }
                }
            }
    }
}
