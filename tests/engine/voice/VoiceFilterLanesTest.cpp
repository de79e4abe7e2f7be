#include "engine/voice/VoiceFilterLanes.h"

#include "engine/dsp/VectorMaths.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The filter paths' drives and stages side by side in SIMD lanes against the same paths
// finished one at a time, states and outputs bit for bit, on every instruction set this machine runs (the
// narrower forced).
namespace
{
namespace dsp = kest::dsp;

constexpr double kLaneRate = 192000.0;
constexpr float kLaneSmoothing = 0.001f;

// One path's controls; from switchAt on it takes laterType, so the types crossfade and both
// 24 dB stages may be heard at once.
struct PathSetup
{
    int type;
    int laterType;
    float cutoff;
    float resonance;
    float mix;
    float drive; // dB
    float gain;  // of the input
};

constexpr int kSwitchAt = 40;

constexpr PathSetup kPaths[] {
    { 1, 1, 800.0f, 0.4f, 1.0f, 12.0f, 1.0f },     // 24 dB low-pass alone
    { 2, 2, 3000.0f, 0.0f, 1.0f, 6.0f, 0.7f },    // 12 dB high-pass alone
    { 0, 3, 200.0f, 0.9f, 0.6f, 0.0f, 1.3f },     // into the 24 dB high-pass
    { 3, 1, 12000.0f, 0.2f, 1.0f, 24.0f, 0.9f },   // 24 dB high-pass into low-pass: both extra stages
    { 4, 5, 1500.0f, 1.0f, 0.3f, 0.0f, 1.1f },    // band-pass into notch
    { 5, 5, 20.0f, 0.5f, 1.0f, 3.0f, 2.0f },      // notch at the lowest cutoff
    { 1, 0, 19000.0f, 0.7f, 0.8f, 0.0f, 0.5f },   // clamped cutoff, 24 dB out
    { 2, 4, 60.0f, 0.3f, 1.0f, 1.0e-6f, 1.0f }, // a drive too small to shape
    { 0, 0, 5000.0f, 1.0f, 1.0f, 0.0f, 40.0f },   // loud enough to reach the output limit
};

constexpr int kPathCount = static_cast<int> (std::size (kPaths));

// A deterministic input per path and sample, with a blow-up (huge, then NaN) in two paths
// that are not driven.
float pathInput (int path, int n)
{
    if (path == 4 && n == 70)
        return 1.0e30f;

    if (path == 6 && n == 90)
        return std::numeric_limits<float>::quiet_NaN();

    return kPaths[path].gain * std::sin (0.37f * static_cast<float> (n) * static_cast<float> (path + 1) + static_cast<float> (path));
}

// The same bits, or NaN for NaN.
bool sameOutput (float x, float y)
{
    return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y) || (std::isnan (x) && std::isnan (y));
}

TEST (VoiceFilterLanes, EveryLaneCountMatchesThePathsFinishedOneAtATime)
{
    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        // Counts that fill whole groups and counts that leave lanes over for padding.
        for (int count = 1; count <= VoiceFilterLanes::kLanes; ++count)
        {
            SCOPED_TRACE (testing::Message() << kest::test::instructionSetName (set) << ", " << count << " lanes");
            std::vector<VoiceFilterState> alone (static_cast<size_t> (count));
            std::vector<VoiceFilterState> laned (static_cast<size_t> (count));

            for (int n = 0; n < 120; ++n)
            {
                VoiceFilterLanes lanes;
                std::vector<float> expected (static_cast<size_t> (count));

                for (int i = 0; i < count; ++i)
                {
                    const PathSetup& s = kPaths[i % kPathCount];
                    const int type = n < kSwitchAt ? s.type : s.laterType;
                    const float x = pathInput (i % kPathCount, n);
                    auto& a = alone[static_cast<size_t> (i)];
                    auto& b = laned[static_cast<size_t> (i)];
                    ASSERT_TRUE (a.begin (1.0f, type, s.cutoff, s.resonance, s.drive, s.mix, kLaneRate, kLaneSmoothing));
                    ASSERT_TRUE (b.begin (1.0f, type, s.cutoff, s.resonance, s.drive, s.mix, kLaneRate, kLaneSmoothing));

                    float u = x;

                    if (a.driven())
                    {
                        const float product = a.derived.driveGain * x;
                        dsp::tanhLanes (&product, &u, 1);
                        u /= a.derived.driveGainRoot;
                    }

                    expected[static_cast<size_t> (i)] = a.finish (x, u);
                    lanes.states[i] = &b;
                    lanes.input[i] = x;
                }

                finishFilterLanes (lanes, count);

                for (int i = 0; i < count; ++i)
                {
                    const auto& a = alone[static_cast<size_t> (i)];
                    const auto& b = laned[static_cast<size_t> (i)];
                    const float want = expected[static_cast<size_t> (i)];
                    ASSERT_TRUE (sameOutput (lanes.out[i], want))
                        << lanes.out[i] << " for " << want << ", path " << i << ", sample " << n;

                    for (int stage = 0; stage < VoiceFilterState::kStageCount; ++stage)
                        for (int j = 0; j < 2; ++j)
                            ASSERT_EQ (b.svfStates[stage][j], a.svfStates[stage][j]) << "path " << i << ", sample " << n << ", stage " << stage;
                }
            }
        }
    }
}
} // namespace
