#include "engine/dsp/FxMaths.h"
#include "engine/fx/EchoDelay.h"
#include "tests/engine/fx/FxChainHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using kest::StereoFrame;
using kest::fx::EchoDelay;

namespace
{
constexpr double kDelayRate = 48000.0;
// 2^-7 s is exactly 375 samples at 48000 Hz.
constexpr float kShortTime = 0.0078125f;
constexpr int kShortDelay = 375;

struct EchoFixture : testing::Test
{
    void start (float initialTime, double rate = kDelayRate)
    {
        echo.prepare (rate, kest::dsp::onePoleCoefficient (rate, 0.01), initialTime);
        echo.reset();
    }

    // out[t] for an impulse of (left, right) at t = 0.
    std::vector<StereoFrame> impulse (int length, float left, float right)
    {
        std::vector<StereoFrame> out;

        for (int t = 0; t < length; ++t)
        {
            StereoFrame frame { t == 0 ? left : 0.0f, t == 0 ? right : 0.0f };
            echo.process (frame, settings);
            out.push_back (frame);
        }

        return out;
    }

    EchoDelay echo;
    EchoDelay::Settings settings { .timeSeconds = kShortTime, .feedback = 0.0f, .mix = 0.5f, .level = 1.0f };
};
using Delay = EchoFixture;
} // namespace

TEST_F (Delay, ImpulseLandsOnItsSampleAsTheOnlyEcho)
{
    struct Case
    {
        int clock;
        double tempo;
        float startSeconds;  // the glide starts where it heads, so the time is exact at once
        int delaySamples;
    };

    const Case cases[] = {
        { 0, 120.0, kShortTime, kShortDelay },
        { 4, 120.0, 0.5f, 24000 },   // "1/4" at 120: 0.5 s
        { 6, 240.0, 0.125f, 6000 },  // "1/8" at 240: 0.125 s
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " at " << c.tempo);
        settings.clock = c.clock;
        settings.tempo = c.tempo;
        start (c.startSeconds);

        // Feedback 0: one echo, unfiltered, and nothing after it.
        const auto out = impulse (3 * c.delaySamples, 1.0f, 0.0f);

        for (int t = 1; t < static_cast<int> (out.size()); ++t)
        {
            const auto& frame = out[static_cast<std::size_t> (t)];
            ASSERT_EQ (frame.left, t == c.delaySamples ? 0.5f : 0.0f) << "t = " << t;
            ASSERT_EQ (frame.right, 0.0f) << "t = " << t;
        }

        EXPECT_EQ (out[0].left, 0.5f);  // the dry impulse at 1 - mix
    }
}

TEST_F (Delay, PingPongAlternatesSides)
{
    settings.pingPong = 1.0f;
    settings.feedback = 0.5f;
    start (kShortTime);

    const auto out = impulse (4 * kShortDelay, 1.0f, 0.0f);

    const auto peak = [&out] (int from, int to, bool left)
    {
        float result = 0.0f;

        for (int t = from; t < to; ++t)
            result = std::max (result, std::abs (left ? out[static_cast<std::size_t> (t)].left : out[static_cast<std::size_t> (t)].right));

        return result;
    };

    // First echo: the mono sum, half the impulse, on the left only.
    EXPECT_EQ (out[kShortDelay].left, 0.5f * 0.5f);
    EXPECT_EQ (peak (1, kShortDelay, true), 0.0f);
    EXPECT_EQ (peak (kShortDelay + 1, 2 * kShortDelay, true), 0.0f);
    EXPECT_EQ (peak (0, 2 * kShortDelay, false), 0.0f);

    // Second echo on the right only.
    EXPECT_GT (peak (2 * kShortDelay, 3 * kShortDelay, false), 0.01f);
    EXPECT_EQ (peak (2 * kShortDelay, 3 * kShortDelay, true), 0.0f);

    // Third on the left; the right keeps only the low-cut filter's slow residue.
    EXPECT_GT (peak (3 * kShortDelay, 4 * kShortDelay, true), 0.001f);
    EXPECT_LT (peak (3 * kShortDelay, 4 * kShortDelay, false), 0.1f * peak (3 * kShortDelay, 4 * kShortDelay, true));
}

TEST_F (Delay, HighCutAboveTheLimitActsAsTheLimit)
{
    constexpr double lowRate = 32000.0;  // 0.45 x 32000 = 14400 Hz
    settings.feedback = 0.8f;
    settings.timeSeconds = 0.001f;
    start (0.001f, lowRate);

    EchoDelay limited;
    limited.prepare (lowRate, kest::dsp::onePoleCoefficient (lowRate, 0.01), 0.001f);
    limited.reset();
    auto limitedSettings = settings;
    settings.highCutHz = 20000.0f;
    limitedSettings.highCutHz = 14400.0f;

    for (int t = 0; t < 2000; ++t)
    {
        const float x = t % 97 == 0 ? 1.0f : 0.0f;
        StereoFrame a { x, -x };
        StereoFrame b { x, -x };
        echo.process (a, settings);
        limited.process (b, limitedSettings);
        ASSERT_EQ (a.left, b.left) << t;
        ASSERT_EQ (a.right, b.right) << t;
    }
}

TEST_F (Delay, NotANumberIsStoredAsSilence)
{
    start (kShortTime);
    std::vector<StereoFrame> out;

    for (int t = 0; t < 2 * kShortDelay; ++t)
    {
        const float x = t == 0 ? 1.0f : (t == 100 ? std::numeric_limits<float>::quiet_NaN() : 0.0f);
        StereoFrame frame { x, x };
        echo.process (frame, settings);
        out.push_back (frame);
    }

    EXPECT_EQ (out[kShortDelay].left, 0.5f);
    EXPECT_EQ (out[kShortDelay + 100].left, 0.0f);
    EXPECT_EQ (out[kShortDelay + 100].right, 0.0f);
}

TEST (DelayInChain, TimeChangeGlidesThroughTwoCascadedOnePoles)
{
    kest::test::FxChainHarness fx;
    fx.set (param::delayOn, 1.0f);
    fx.prepare();
    ASSERT_EQ (fx.chain.delayTimeSeconds(), 0.375f);

    // Both glides start together from 0.375; the remaining distance after n samples of two
    // equal one-poles is 0.125 r^n (1 + n c), with r = 1 - c.
    fx.set (param::delayTime, 0.5f);
    const double c = fx.chain.getSmoothingCoefficient();
    int done = 0;

    for (const int n : { 1, 480, 2400 })
    {
        fx.run (n - done);
        done = n;
        const double remaining = 0.125 * std::pow (1.0 - c, n) * (1.0 + n * c);
        EXPECT_NEAR (fx.chain.delayTimeSeconds(), 0.5 - remaining, 1.0e-5) << "n = " << n;
    }
}

TEST (DelayInChain, SwitchedOffEchoesRingOutAtTheMix)
{
    kest::test::FxChainHarness fx;
    fx.set (param::delayOn, 1.0f);
    fx.set (param::delayTime, kShortTime);
    fx.set (param::delayFeedback, 0.0f);
    fx.set (param::delayMix, 0.5f);
    fx.prepare();
    fx.settle();

    fx.process (1.0f, 1.0f);
    fx.set (param::delayOn, 0.0f);
    const auto out = fx.run (kShortDelay + 20000);

    // The echo sounds at the full mix, not at the fading level (about 0.46 by then).
    EXPECT_NEAR (out[kShortDelay - 1].left, 0.5f, 1.0e-5f);
    EXPECT_EQ (fx.chain.sectionLevel (FxChain::delaySection), 0.0f);
    EXPECT_TRUE (fx.chain.delayTail());

    // With the level gone the dry signal is back at full strength.
    EXPECT_EQ (fx.process (0.3f, 0.3f).left, 0.3f);
}

TEST_F (Delay, MovedCutsOrRateFilterTheRepeatsAsInAnEchoSetSoFromTheStart)
{
    // The repeats' coefficients are kept from one sample to the next: after silence on other
    // cuts, or at another rate, the repeats of an impulse must come out as from an echo that
    // ran on the moved ones throughout.
    struct Case
    {
        const char* moved;
        float lowCutHz;
        float highCutHz;
        bool anotherRateBefore;  // at kAnotherRate, then prepared again at the test's rate
    };

    constexpr double kAnotherRate = 96000.0;
    settings.feedback = 0.7f;
    const Case cases[] = {
        { "low cut", 900.0f, settings.highCutHz, false },
        { "high cut", settings.lowCutHz, 1500.0f, false },
        { "rate", settings.lowCutHz, settings.highCutHz, true },
    };

    const auto prepare = [] (EchoDelay& e, double rate)
    {
        e.prepare (rate, kest::dsp::onePoleCoefficient (rate, 0.01), kShortTime);
        e.reset();
    };

    const auto render = [] (EchoDelay& e, const EchoDelay::Settings& s, int length, bool impulse)
    {
        std::vector<std::uint32_t> bits;

        for (int t = 0; t < length; ++t)
        {
            StereoFrame frame { impulse && t == 0 ? 1.0f : 0.0f, impulse && t == 0 ? -0.5f : 0.0f };
            e.process (frame, s);
            bits.push_back (std::bit_cast<std::uint32_t> (frame.left));
            bits.push_back (std::bit_cast<std::uint32_t> (frame.right));
        }

        return bits;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        EchoDelay moved;
        prepare (moved, c.anotherRateBefore ? kAnotherRate : kDelayRate);
        auto before = settings;
        before.lowCutHz = c.lowCutHz;
        before.highCutHz = c.highCutHz;
        render (moved, before, 16, false);

        if (c.anotherRateBefore)
            prepare (moved, kDelayRate);

        EchoDelay throughout;
        prepare (throughout, kDelayRate);
        render (throughout, settings, 16, false);

        EXPECT_EQ (render (moved, settings, 4 * kShortDelay, true), render (throughout, settings, 4 * kShortDelay, true));
    }
}
