#include "engine/fx/Reverb.h"
#include "support/Signal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using kest::StereoFrame;
using kest::fx::Reverb;

namespace
{
constexpr double kReverbRate = 48000.0;

struct ReverbFixture : testing::Test
{
    // Full level and mix: the output is the reverberation alone (the dry share is exactly 0).
    std::vector<StereoFrame> impulse (int length, float left, float right)
    {
        reverb.prepare (kReverbRate);
        reverb.reset();
        std::vector<StereoFrame> out;

        for (int t = 0; t < length; ++t)
        {
            StereoFrame frame { t == 0 ? left : 0.0f, t == 0 ? right : 0.0f };
            reverb.process (frame, settings);
            out.push_back (frame);
        }

        return out;
    }

    Reverb reverb;
    Reverb::Settings settings { .mix = 1.0f, .level = 1.0f };
};

int firstSound (const std::vector<StereoFrame>& out)
{
    for (std::size_t t = 0; t < out.size(); ++t)
        if (std::abs (out[t].left) + std::abs (out[t].right) > 1.0e-9f)
            return static_cast<int> (t);

    return -1;
}
} // namespace

TEST_F (ReverbFixture, OnsetFollowsPreDelayAndSize)
{
    // A left impulse reaches line 0 (29.7 ms x (0.5 + 1.5 size)) through the pre-delay; the
    // four diffusers pass part of it through at once.
    struct Case
    {
        float size;
        float preDelayMs;
        int onset;
    };

    const Case cases[] = {
        { 0.5f, 0.0f, 1 + 1782 },    // 0 ms still delays by one sample
        { 0.5f, 10.0f, 480 + 1782 },
        { 1.0f, 0.0f, 1 + 2851 },    // 59.4 ms: 2851.2 samples, interpolated from sample 2851
        { 0.0f, 0.0f, 1 + 712 },     // 14.85 ms: 712.8 samples
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << ", pre-delay " << c.preDelayMs);
        settings.size = c.size;
        settings.preDelayMs = c.preDelayMs;

        EXPECT_EQ (firstSound (impulse (c.onset + 10, 1.0f, 0.0f)), c.onset);
    }
}

TEST_F (ReverbFixture, WidthZeroIsMono)
{
    settings.width = 0.0f;
    const auto narrow = impulse (12000, 1.0f, 0.0f);
    int differing = 0;

    for (const auto& frame : narrow)
        differing += std::bit_cast<std::uint32_t> (frame.left) != std::bit_cast<std::uint32_t> (frame.right) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    settings.width = 1.0f;
    const auto wide = impulse (12000, 1.0f, 0.0f);
    double difference = 0.0;

    for (const auto& frame : wide)
        difference += std::abs (frame.left - frame.right);

    EXPECT_GT (difference, 1.0);
}

TEST_F (ReverbFixture, TailFallsSixtyDecibelsPerDecayTime)
{
    // Damping only ever adds loss, and mostly at high frequencies; a 32-sample moving
    // average keeps the low band, which falls at the loop gains' rate alone.
    struct Case
    {
        float decaySeconds;
        double windowSeconds;
    };

    const Case cases[] = { { 1.0f, 0.1 }, { 2.0f, 0.2 } };
    settings.damping = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decaySeconds);
        settings.decaySeconds = c.decaySeconds;
        const auto out = impulse (static_cast<int> (kReverbRate * c.decaySeconds), 1.0f, 1.0f);

        std::vector<float> smoothed;
        float sum = 0.0f;

        for (std::size_t t = 0; t < out.size(); ++t)
        {
            sum += out[t].left;
            sum -= t >= 32 ? out[t - 32].left : 0.0f;
            smoothed.push_back (sum / 32.0f);
        }

        const auto window = static_cast<std::size_t> (c.windowSeconds * kReverbRate);
        const auto early = std::span<const float> (smoothed).subspan (static_cast<std::size_t> (0.3 * c.decaySeconds * kReverbRate), window);
        const auto late = std::span<const float> (smoothed).subspan (static_cast<std::size_t> (0.8 * c.decaySeconds * kReverbRate), window);

        // Half a decay time apart: 30 dB.
        const double drop = kest::test::toDecibels (kest::test::rms (early)) - kest::test::toDecibels (kest::test::rms (late));
        EXPECT_NEAR (drop, 30.0, 2.0);
    }
}
