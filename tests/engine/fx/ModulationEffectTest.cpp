/*
 * Tests ModulationEffect's chorus, flanger and phaser one sample at a time. The fixture prepares
 * the effect at 48 kHz with a 10 ms smoothing coefficient, resets it to the chosen type, and
 * processes StereoFrames in place with its Settings. sineGain measures the steady-state gain at
 * one frequency. Settings persist across start calls within a test, so each case sets its fields
 * before calling start.
 */
#include "engine/dsp/FxMaths.h"
#include "engine/fx/ModulationEffect.h"
#include "support/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using kest::StereoFrame;
using kest::fx::ModulationEffect;

namespace
{
constexpr double kEffectRate = 48000.0;

struct ModulationFixture : testing::Test
{
    // The type goes into both settings and reset, so the weights start fully on it rather than
    // fading in from another type.
    void start (int type)
    {
        settings.type = type;
        effect.prepare (kEffectRate, kest::dsp::onePoleCoefficient (kEffectRate, 0.01));
        effect.reset (type);
    }

    StereoFrame process (float left, float right)
    {
        StereoFrame frame { left, right };
        effect.process (frame, settings);
        return frame;
    }

    // Steady-state amplitude of a sine through the effect (left channel).
    double sineGain (double frequency)
    {
        // 9600 samples is 0.2 s. The first half is dropped to skip the start-up, and the magnitude
        // is read from the last 4800 samples.
        const auto input = kest::test::makeSine (9600, frequency, kEffectRate);
        std::vector<float> output;

        for (const float x : input)
            output.push_back (process (x, x).left);

        const std::span<const float> tail (output.data() + 4800, 4800);
        return kest::test::magnitudeAtFrequency (tail, frequency, kEffectRate);
    }

    ModulationEffect effect;
    // Wet signal only at unity level with no feedback; every other field keeps its default.
    ModulationEffect::Settings settings { .feedback = 0.0f, .mix = 1.0f, .level = 1.0f };
};
using Chorus = ModulationFixture;
using ChorusFlanger = ModulationFixture;
using Flanger = ModulationFixture;
using Phaser = ModulationFixture;
} // namespace

// A ramp of slope 1e-5 per sample, read through a wet-only line, gives out = slope (n - delay), so
// n - out / slope recovers the delay in samples. The expected delay is centre + depth x sweep x
// sin(2 pi rate (n + 1) / 48000); the right channel is shifted by stereo half-cycles. For example,
// the chorus at depth 1 swings between 9 and 27 ms, that is 432 to 1296 samples.
TEST_F (ChorusFlanger, DelayFollowsTheOscillator)
{
    struct Case
    {
        int type;
        double centreSeconds;
        double sweepSeconds;
        int clock;
        float rateHz;
        double tempo;
        double expectedRateHz;
        float depth;
        float stereo;
    };

    const Case cases[] = {
        { ModulationEffect::chorus, 0.018, 0.009, 0, 0.5f, 120.0, 0.5, 1.0f, 0.5f },   // right a quarter cycle ahead
        { ModulationEffect::chorus, 0.018, 0.009, 0, 2.0f, 120.0, 2.0, 0.0f, 0.0f },   // depth 0: fixed 18 ms
        { ModulationEffect::flanger, 0.003, 0.0027, 6, 0.5f, 120.0, 4.0, 0.8f, 1.0f }, // "1/8" at 120: 4 Hz, opposite sweeps
        { ModulationEffect::flanger, 0.003, 0.0027, 1, 0.5f, 120.0, 0.25, 1.0f, 0.0f }, // "2 bars" at 120: 0.25 Hz, together
    };

    // A slow ramp read through linear interpolation gives back its own delay exactly.
    constexpr double slope = 1.0e-5;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << ", clock " << c.clock << ", depth " << c.depth << ", stereo " << c.stereo);
        settings.clock = c.clock;
        settings.rateHz = c.rateHz;
        settings.tempo = c.tempo;
        settings.depth = c.depth;
        settings.stereo = c.stereo;
        start (c.type);

        for (int n = 0; n < 48000; ++n)
        {
            const auto ramp = static_cast<float> (slope * n);
            const auto out = process (ramp, ramp);

            // Skipping 1500 samples lets even the longest delay (1296 samples) fill with the ramp.
            if (n < 1500)
                continue;

            // n + 1, because the oscillator has already advanced once by the time sample n comes
            // out.
            const double phase = std::fmod (c.expectedRateHz * (n + 1) / kEffectRate, 1.0);
            const auto sweepLeft = static_cast<float> (std::sin (2.0 * std::numbers::pi * phase));
            const auto sweepRight = static_cast<float> (std::sin (2.0 * std::numbers::pi * (phase + 0.5 * c.stereo)));
            const double delayLeft = (c.depth * c.sweepSeconds * sweepLeft + c.centreSeconds) * kEffectRate;
            const double delayRight = (c.depth * c.sweepSeconds * sweepRight + c.centreSeconds) * kEffectRate;

            // Within 0.05 of a sample, on each channel, at every checked sample.
            ASSERT_NEAR (n - out.left / slope, delayLeft, 0.05) << "n = " << n;
            ASSERT_NEAR (n - out.right / slope, delayRight, 0.05) << "n = " << n;
        }
    }
}

// With depth 0 and a constant input of ±1, a line with plain 0.85 feedback would build toward 1 /
// (1 - 0.85) ≈ 6.7. A peak of at most 1.85 shows the fed-back part never exceeds 0.85. With
// positive feedback, a peak above 1.7 shows it comes close to that bound.
TEST_F (ChorusFlanger, FeedbackIsBoundedByTanh)
{
    settings.depth = 0.0f;

    for (const float feedback : { 0.85f, -0.85f })
    {
        SCOPED_TRACE (feedback);
        settings.feedback = feedback;

        for (const int type : { ModulationEffect::chorus, ModulationEffect::flanger })
        {
            start (type);
            float peak = 0.0f;

            // The line takes the input plus at most 0.85 of fed-back signal.
            for (int n = 0; n < 48000; ++n)
                peak = std::max (peak, std::abs (process (1.0f, -1.0f).left));

            EXPECT_LE (peak, 1.85f) << "type " << type;

            if (feedback > 0.0f)
            {
                EXPECT_GT (peak, 1.7f) << "type " << type;
            }
        }
    }
}

// With mix 0 the output equals the input exactly while feedback runs. The oscillator still
// advances: the phase after 1000 samples matches a 0.5 Hz default rate.
TEST_F (Phaser, MixZeroPassesTheInputWhileTheEffectsRun)
{
    settings.mix = 0.0f;
    settings.feedback = 0.5f;
    start (ModulationEffect::phaser);

    for (int n = 0; n < 1000; ++n)
    {
        const float x = std::sin (0.05f * static_cast<float> (n));
        const auto out = process (x, -x);
        ASSERT_EQ (out.left, x);
        ASSERT_EQ (out.right, -x);
    }

    EXPECT_NEAR (effect.phase(), 1000 * 0.5 / kEffectRate, 1.0e-12);
}

// Changing chorus to phaser without a reset fades the type weights by the 10 ms one-pole. After
// 480 samples the chorus weight is (1 - c)^480 ≈ e^-1, the flanger's is still 0, and the phaser's
// is 1 - e^-1.
TEST_F (Chorus, ChangeToPhaserCrossfadesOverTenMilliseconds)
{
    start (ModulationEffect::chorus);
    settings.type = ModulationEffect::phaser;

    for (int n = 0; n < 480; ++n)
        process (0.0f, 0.0f);

    const auto& weights = effect.typeWeights();
    EXPECT_NEAR (weights[0], std::exp (-1.0f), 1.0e-4f);
    EXPECT_EQ (weights[1], 0.0f);
    EXPECT_NEAR (weights[2], 1.0f - std::exp (-1.0f), 1.0e-4f);
}

TEST_F (Flanger, NotchesSitAtOddMultiplesOfHalfTheInverseDelay)
{
    // Depth 0 holds the flanger at 3 ms (144 samples); half dry, half delayed cancels where the
    // delay is an odd number of half periods (166.7 Hz, 500 Hz, ..., 1500 Hz) and keeps full
    // level where it is whole periods (333.3 Hz, ..., 1000 Hz).
    settings.depth = 0.0f;
    settings.mix = 0.5f;

    // Each frequency gets a freshly reset effect, so the previous sine's state does not carry
    // over.
    for (const double notch : { 500.0, 1500.0 })
    {
        start (ModulationEffect::flanger);
        EXPECT_NEAR (sineGain (notch), 0.0, 1.0e-4) << notch;
    }

    start (ModulationEffect::flanger);
    EXPECT_NEAR (sineGain (1000.0), 1.0, 1.0e-4);
}

TEST_F (Phaser, IsAnAllPassWithItsNotchAtTheCorner)
{
    // Depth 0 puts every stage's -90 degrees at 2400 Hz.
    settings.depth = 0.0f;

    // At the fixture's mix of 1 the six-stage all-pass keeps unity gain below, at and above its
    // corner.
    for (const double frequency : { 1000.0, 2400.0, 8000.0 })
    {
        start (ModulationEffect::phaser);
        EXPECT_NEAR (sineGain (frequency), 1.0, 1.0e-3) << frequency;
    }

    // Six stages turn 2400 Hz by -540 degrees, an inversion: the half mix cancels it.
    settings.mix = 0.5f;
    start (ModulationEffect::phaser);
    EXPECT_NEAR (sineGain (2400.0), 0.0, 1.0e-3);
}
