/*
 * Checks the effect maths against hand-worked values: tempo-synced modulation rates and echo
 * times, how a raw clock value becomes a clock index, the smoothing and phaser coefficients, the
 * reverb's loop gain and damping, and the distortion shapes with their antialiased form. Each test
 * stands alone and shares no state. Table-driven cases list inputs beside expected outputs, and
 * SCOPED_TRACE or streamed values name whichever case fails. The antialiasing tests build on the
 * antiderivative test: the antialiased shape is expected to be the antiderivative's difference
 * quotient, so that must hold first.
 */
#include "engine/dsp/FxMaths.h"
#include "engine/dsp/TempoClock.h"
#include "engine/dsp/Waveshapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace kest::dsp;

TEST (FxTempoClock, DivisionsAtTheTempo)
{
    struct Case
    {
        int clock;
        double tempo;
        double rateHz;
        float echoSeconds;
    };

    // One beat at 120 is 0.5 s, so "1/4" gives 2 Hz and 0.5 s. At 50 the two bars take 8 beats of
    // 1.2 s, which is 9.6 s: the rate is 1/9.6 = 50/480 Hz, but the echo is held to 8 s.
    const Case cases[] = {
        { 1, 120.0, 0.25, 4.0f },     // "2 bars"
        { 2, 120.0, 0.5, 2.0f },      // "1 bar"
        { 4, 120.0, 2.0, 0.5f },      // "1/4"
        { 6, 120.0, 4.0, 0.25f },     // "1/8"
        { 7, 90.0, 4.5, 2.0f / 9.0f },  // "1/8 trip"
        { 1, 50.0, 50.0 / 480.0, 8.0f },  // 9.6 s, cut to the 8 s lines
        { 9, 0.5, 0.5 / 7.5, 7.5f },  // a tempo below 1 counts as 1 for the echo
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " at " << c.tempo);
        EXPECT_NEAR (modulationRateHz (c.clock, 0.5f, c.tempo), c.rateHz, 1.0e-12);
        EXPECT_FLOAT_EQ (echoTargetSeconds (c.clock, 0.375f, c.tempo), c.echoSeconds);
    }

    // The free clock passes the raw rate and seconds through unchanged, except that an echo below
    // 1 ms is raised to 0.001 s.
    EXPECT_EQ (modulationRateHz (kFreeClock, 3.0f, 120.0), 3.0);
    EXPECT_EQ (echoTargetSeconds (kFreeClock, 0.375f, 120.0), 0.375f);
    EXPECT_EQ (echoTargetSeconds (kFreeClock, 0.0001f, 120.0), 0.001f);
}

TEST (FxTempoClock, ClockValueIsTruncatedAndClamped)
{
    struct Case
    {
        float raw;
        int clock;
    };

    // A clock value is truncated toward zero and held to 0..9. NaN gives 0 and +infinity gives 9.
    const Case cases[] = {
        { 0.0f, 0 }, { 3.9f, 3 }, { 9.0f, 9 }, { 12.0f, 9 }, { -1.5f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 9 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (tempoClockFromValue (c.raw), c.clock) << c.raw;
}

TEST (FxMaths, SmoothingCoefficientIsATenMillisecondOnePole)
{
    // Both values match 1 - exp(-1 / (rate x 0.01)). At 48000 that is 1 - exp(-1/480), about 1/480
    // - (1/480)^2 / 2 = 0.00208116.
    EXPECT_NEAR (onePoleCoefficient (48000.0, 0.01), 0.00208116, 1.0e-8);
    EXPECT_NEAR (onePoleCoefficient (44100.0, 0.01), 0.00226500, 1.0e-8);
}

TEST (FxMaths, PhaserCornerRestsAt2400HzAndStaysBelowNyquist)
{
    struct Case
    {
        float depth;
        float sweep;
        double sampleRate;
        double cornerHz;
    };

    // Depth 0 rests at 2400 Hz whatever the sweep. At full depth a sweep of -1 divides that by 8
    // (300 Hz) and +1 multiplies it by 8 (19200 Hz). The product is capped at 0.4 x the rate, so
    // 44100 gives 17640 Hz, and at 4000 Hz even the resting 2400 is cut to 1600.
    const Case cases[] = {
        { 0.0f, 1.0f, 48000.0, 2400.0 },
        { 1.0f, -1.0f, 48000.0, 300.0 },
        { 1.0f, 1.0f, 96000.0, 19200.0 },
        { 1.0f, 1.0f, 44100.0, 17640.0 },  // 0.4 x the rate
        { 0.0f, 0.0f, 4000.0, 1600.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (phaserFrequencyHz (c.depth, c.sweep, c.sampleRate), c.cornerHz, 1.0e-3) << c.depth << " " << c.sweep << " " << c.sampleRate;

    // At a quarter of the rate tan(pi / 4) = 1 makes the all-pass a pure delay.
    EXPECT_NEAR (allPassCoefficient (12000.0, 48000.0), 0.0f, 1.0e-7f);
}

TEST (FxMaths, ReverbLoopGainFallsSixtyDecibelsInTheDecayTime)
{
    // The longest line at size 1 and the shortest decay: 0.001^0.799.
    const float gain = reverbLoopGain (2.0 * 0.0799, 0.2f);
    // The gain comes to 0.001^(line / decay), so the ratio is 0.1598 / 0.2 = 0.799, and e^(0.799 x
    // ln 0.001) is about 0.004009.
    EXPECT_NEAR (gain, 0.004009f, 1.0e-6f);

    // Over decaySeconds the line recirculates decaySeconds / lineSeconds times.
    for (const double lineSeconds : { 0.0297, 0.0799, 0.1598 })
        for (const float decay : { 0.2f, 2.5f, 12.0f })
            EXPECT_NEAR (std::pow (static_cast<double> (reverbLoopGain (lineSeconds, decay)), static_cast<double> (decay) / lineSeconds), 0.001, 1.0e-6);
}

TEST (FxMaths, ReverbDampingSweepsFrom18000To400Hz)
{
    // This inverts a coefficient c = 1 - exp(-2 pi fc / rate) back to its corner fc.
    const auto cornerOf = [] (float coefficient, double rate) { return -std::log (1.0 - static_cast<double> (coefficient)) * rate / (2.0 * std::numbers::pi); };

    EXPECT_NEAR (cornerOf (reverbDampingCoefficient (0.0f, 48000.0), 48000.0), 18000.0, 0.5);
    EXPECT_NEAR (cornerOf (reverbDampingCoefficient (1.0f, 48000.0), 48000.0), 400.0, 0.05);
    // Half the damping lands on the geometric mean, about 2683 Hz, so the corner moves
    // exponentially with the amount.
    EXPECT_NEAR (cornerOf (reverbDampingCoefficient (0.5f, 48000.0), 48000.0), std::sqrt (18000.0 * 400.0), 0.5);
}

TEST (DistortionShapes, AntiderivativesDifferentiateToTheShapes)
{
    // This is the step of a central difference. The t grid below reaches well past every shape's
    // knee on both sides.
    constexpr double h = 1.0e-5;

    for (int shape = 0; shape < kNumWaveshaperShapes; ++shape)
    {
        for (double t = -6.0; t <= 6.0; t += 0.37)
        {
            const double slope = (shapeAntiderivative (t + h, shape) - shapeAntiderivative (t - h, shape)) / (2.0 * h);
            EXPECT_NEAR (slope, waveshape (static_cast<float> (t), shape), 1.0e-6) << "shape " << shape << " at " << t;
        }
    }

    // log cosh t grows like |t| - ln 2 instead of overflowing.
    EXPECT_NEAR (shapeAntiderivative (1000.0, softShape), 1000.0 - std::numbers::ln2, 1.0e-9);
    // The soft shape's antiderivative is anchored at 0, so this value must be exactly 0 and not
    // just near it.
    EXPECT_EQ (shapeAntiderivative (0.0, softShape), 0.0);
}

TEST (DistortionShapes, AntialiasedShapeIsTheMeanOverTheSegment)
{
    struct Case
    {
        float current;
        float previous;
        int shape;
        double expected;
    };

    // 6 dB of drive on an input of 0.5 from rest: u = 10^(6/20) / 2.
    const float u = 0.5f * std::pow (10.0f, 6.0f / 20.0f);

    // Hard clip from 0.5 to 2 averages the ramp (integral 0.375) and the flat part (integral 1)
    // over 1.5. The sine fold from 0 to pi averages to 2/pi. From 100 to 128 the soft shape is
    // already saturated at 1.
    const Case cases[] = {
        { u, 0.0f, softShape, 0.433004 },
        { u, 0.0f, hardClipShape, 0.498816 },
        { u, 0.0f, sineFoldShape, 0.458793 },
        { 2.0f, 0.5f, hardClipShape, (1.5 - 0.125) / 1.5 },    // across the knee
        { static_cast<float> (std::numbers::pi), 0.0f, sineFoldShape, 2.0 / std::numbers::pi },
        { 3.0f, -3.0f, softShape, 0.0 },                         // odd shape, even antiderivative
        { 128.0f, 100.0f, softShape, 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (antialiasedWaveshape (c.current, c.previous, c.shape), c.expected, 2.0e-6) << c.current << " from " << c.previous << ", shape " << c.shape;
}

TEST (DistortionShapes, NearlyEqualInputsUseTheMidpoint)
{
    for (int shape = 0; shape < kNumWaveshaperShapes; ++shape)
    {
        SCOPED_TRACE (shape);

        // A constant input gives the shape itself, exactly.
        for (const float x : { 0.0f, 0.3f, -0.9f, 1.7f, 128.0f })
            EXPECT_EQ (antialiasedWaveshape (x, x, shape), waveshape (x, shape));

        // Below the 1e-4 step the quotient would cancel; the midpoint is used instead.
        const float previous = 0.7f;
        // A step of 5e-5 is below the 1e-4 threshold, so the midpoint branch must be taken and the
        // result must match bit for bit.
        const float current = previous + 5.0e-5f;
        EXPECT_EQ (antialiasedWaveshape (current, previous, shape), waveshape ((previous + current) * 0.5f, shape));

        // Just above it, at the clamp, the quotient stays a finite mean of the shape.
        const float large = antialiasedWaveshape (128.0f, 128.0f - 2.0e-4f, shape);
        EXPECT_TRUE (std::isfinite (large));
        EXPECT_NEAR (large, waveshape (128.0f, shape), 2.0e-4);
    }
}
