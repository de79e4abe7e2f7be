#include "engine/dsp/FxMaths.h"
#include "engine/fx/Distortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using kest::StereoFrame;
using kest::fx::Distortion;

namespace
{
constexpr double kRate = 48000.0;

struct DistortionFixture : testing::Test
{
    DistortionFixture() { prepare (kRate); }

    void prepare (double rate)
    {
        distortion.prepare (rate, kest::dsp::onePoleCoefficient (rate, 0.01));
        distortion.reset (settings.shape);
    }

    StereoFrame process (float x)
    {
        StereoFrame frame { x, x };
        distortion.process (frame, settings);
        return frame;
    }

    Distortion distortion;
    Distortion::Settings settings { .shape = 0, .driveDecibels = 6.0f, .toneHz = 18000.0f, .mix = 1.0f, .level = 1.0f };
};
} // namespace

TEST_F (DistortionFixture, HalfScaleStepComesOutShapedMadeUpAndToneFilteredForEachShape)
{
    struct Case
    {
        int shape;
        double afterMakeUp;  // shaped from rest to 0.5 at 6 dB, then 1 / sqrt(g)
    };

    const Case cases[] = { { 0, 0.306543 }, { 1, 0.353134 }, { 2, 0.324800 } };
    // The tone one-pole starts from 0, so its first output is the coefficient times its input.
    const double tone = 1.0 - std::exp (-2.0 * std::numbers::pi * 18000.0 / kRate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        settings.shape = c.shape;
        prepare (kRate);
        const auto out = process (0.5f);

        EXPECT_NEAR (out.left, tone * c.afterMakeUp, 1.0e-6);
        EXPECT_EQ (out.left, out.right);
    }
}

TEST_F (DistortionFixture, MixAndLevelBlendTowardTheDrySignal)
{
    settings.mix = 0.5f;
    settings.level = 0.5f;
    settings.driveDecibels = 0.0f;

    // A constant input settles the tone filter on tanh(x); a quarter of the way from x to it.
    StereoFrame out;

    for (int n = 0; n < 2000; ++n)
        out = process (0.8f);

    EXPECT_NEAR (out.left, 0.8f + (std::tanh (0.8f) - 0.8f) * 0.25f, 1.0e-6f);
}

TEST_F (DistortionFixture, ShapeChangeCrossfadesOverTenMilliseconds)
{
    settings.shape = 2;

    for (int n = 0; n < 480; ++n)
        process (0.1f);

    // 480 steps of a 480-sample one-pole leave e^-1 of the old shape.
    const auto& weights = distortion.shapeWeights();
    EXPECT_NEAR (weights[0], std::exp (-1.0f), 1.0e-4f);
    EXPECT_EQ (weights[1], 0.0f);
    EXPECT_NEAR (weights[2], 1.0f - std::exp (-1.0f), 1.0e-4f);
}

TEST_F (DistortionFixture, ToneAboveTheLimitActsAsTheLimit)
{
    constexpr double lowRate = 32000.0;  // 0.45 x 32000 = 14400 Hz
    prepare (lowRate);
    Distortion limited;
    limited.prepare (lowRate, kest::dsp::onePoleCoefficient (lowRate, 0.01));
    limited.reset (settings.shape);
    auto limitedSettings = settings;
    limitedSettings.toneHz = 14400.0f;

    for (int n = 0; n < 64; ++n)
    {
        const float x = 0.5f * std::sin (0.3f * static_cast<float> (n));
        StereoFrame frame { x, x };
        limited.process (frame, limitedSettings);
        EXPECT_EQ (process (x).left, frame.left) << n;
    }
}

TEST_F (DistortionFixture, DriveClampsBeforeShaping)
{
    // 36 dB is a gain of about 63.1: inputs beyond about 2.03 all reach 128.
    settings.driveDecibels = 36.0f;

    const auto outputFor = [this] (float x)
    {
        prepare (kRate);
        return process (x).left;
    };

    EXPECT_EQ (outputFor (3.0f), outputFor (2.5f));
    EXPECT_NE (outputFor (2.0f), outputFor (2.5f));
}

TEST_F (DistortionFixture, NotANumberLeavesNoTraceInTheShaper)
{
    const float afterNaN = [this]
    {
        process (std::numeric_limits<float>::quiet_NaN());
        return process (0.5f).left;
    }();

    prepare (kRate);
    process (0.0f);
    EXPECT_EQ (afterNaN, process (0.5f).left);
}
