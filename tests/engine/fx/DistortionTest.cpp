#include "engine/dsp/FxMaths.h"
#include "engine/fx/Distortion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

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

TEST_F (DistortionFixture, MovedDriveToneOrRateSoundsAsInADistortionSetSoFromTheStart)
{
    // The drive's gains and the tone's coefficient are kept from one sample to the next: after
    // silence on other settings, or at another rate, a signal must come out as from a
    // distortion that ran on the moved ones throughout.
    struct Case
    {
        const char* moved;
        float driveDecibels;
        float toneHz;
        bool anotherRateBefore;  // at kAnotherRate, then prepared again at the test's rate
    };

    constexpr double kAnotherRate = 96000.0;

    const Case cases[] = {
        { "drive", 18.0f, settings.toneHz, false },
        { "tone", settings.driveDecibels, 2000.0f, false },
        { "rate", settings.driveDecibels, settings.toneHz, true },
    };

    const auto render = [this] (Distortion& d, const Distortion::Settings& s, bool signal)
    {
        std::vector<float> out;

        for (int t = 0; t < 64; ++t)
        {
            StereoFrame frame { signal ? std::sin (0.2f * static_cast<float> (t)) : 0.0f, signal ? 0.3f : 0.0f };
            d.process (frame, s);
            out.push_back (frame.left);
            out.push_back (frame.right);
        }

        return out;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        Distortion moved;
        moved.prepare (c.anotherRateBefore ? kAnotherRate : kRate, kest::dsp::onePoleCoefficient (kRate, 0.01));
        moved.reset (settings.shape);
        auto before = settings;
        before.driveDecibels = c.driveDecibels;
        before.toneHz = c.toneHz;
        render (moved, before, false);

        if (c.anotherRateBefore)
            moved.prepare (kRate, kest::dsp::onePoleCoefficient (kRate, 0.01));

        prepare (kRate);
        render (distortion, settings, false);

        const auto expected = render (distortion, settings, true);
        const auto out = render (moved, settings, true);

        for (std::size_t t = 0; t < out.size(); ++t)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (out[t]), std::bit_cast<std::uint32_t> (expected[t])) << "value " << t;
    }
}
