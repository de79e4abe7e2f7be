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

TEST_F (ReverbFixture, MovedSettingsSoundAsInAReverbSetSoFromTheStart)
{
    // The loop gains and the damping are kept from one sample to the next: a reverb that ran
    // on other settings, or at another rate, then takes an impulse on the moved ones must
    // ring as one that ran on them throughout. Silence before leaves both at rest alike.
    struct Case
    {
        const char* moved;
        Reverb::Settings before;
        bool anotherRateBefore;  // at kAnotherRate, then prepared again at the test's rate
    };

    constexpr double kAnotherRate = 96000.0;

    const Reverb::Settings after { .size = 0.6f, .decaySeconds = 1.2f, .damping = 0.3f, .mix = 1.0f, .level = 1.0f };
    const auto with = [&after] (auto change)
    {
        Reverb::Settings s = after;
        change (s);
        return s;
    };

    const Case cases[] = {
        { "size", with ([] (Reverb::Settings& s) { s.size = 0.9f; }), false },
        { "decay", with ([] (Reverb::Settings& s) { s.decaySeconds = 4.0f; }), false },
        { "damping", with ([] (Reverb::Settings& s) { s.damping = 0.8f; }), false },
        { "rate", after, true },
    };

    constexpr int kSilence = 16;
    constexpr int kLength = 9600;  // past the longest line's second pass through its loop gain

    const auto render = [] (Reverb& r, const Reverb::Settings& s, int length, bool impulse)
    {
        std::vector<float> out;

        for (int t = 0; t < length; ++t)
        {
            StereoFrame frame { impulse && t == 0 ? 1.0f : 0.0f, 0.0f };
            r.process (frame, s);
            out.push_back (frame.left);
            out.push_back (frame.right);
        }

        return out;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        Reverb moved;
        moved.prepare (c.anotherRateBefore ? kAnotherRate : kReverbRate);
        moved.reset();
        render (moved, c.before, kSilence, false);

        if (c.anotherRateBefore)
        {
            moved.prepare (kReverbRate);
            moved.reset();
        }

        Reverb throughout;
        throughout.prepare (kReverbRate);
        throughout.reset();
        render (throughout, after, kSilence, false);

        const auto expected = render (throughout, after, kLength, true);
        const auto out = render (moved, after, kLength, true);

        for (std::size_t t = 0; t < out.size(); ++t)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (out[t]), std::bit_cast<std::uint32_t> (expected[t])) << "value " << t;
    }
}
