/*
 * Checks the oscillator's one-sample render against closed forms read from a sine bank. The render
 * tests cover the phase offset and its wrap, each phase warp alone, and the full warp chain in its
 * fixed order. Further tests check the band-limit level cache, and check that the four-lane group
 * builder and the eight-lane AVX2 kernel produce the per-voice cached read plan bit for bit. Each
 * test gets a fresh fixture: a sine bank, a default bank, parameter values at their defaults, and
 * one band-level cache that every render call passes to the oscillator.
 */
#include "engine/voice/Oscillator.h"

#include "engine/dsp/ReadPlanLanes.h"

#include "RenderTestSupport.h"
#include "support/RenderReferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
namespace dsp = kest::dsp;
using kest::test::sineAt;

// Every render and band-limit level here is computed at this rate; the level expectations below
// assume it, for example 3000 Hz giving level 4.
constexpr double kOscillatorRate = 192000.0;
constexpr float kSineTolerance = 1.0e-5f;

class OscillatorTest : public ::testing::Test
{
protected:
    // Renders oscillator 0 from the sine bank at phase plus offset, using the current values. The
    // fixture's cache is shared by every call within a test.
    float render (double phase, double offset, double frequency = 440.0)
    {
        return kest::test::renderOscillator (*bank, phase, offset, values.data(), oscillatorParameters[0], frequency, kOscillatorRate, cache);
    }

    // Parameter ids such as param::aBend are used directly as positions in values.
    void set (int index, float value) { values[static_cast<size_t> (index)] = value; }

    std::shared_ptr<kest::Bank> bank = kest::test::makeSineBank();
    std::shared_ptr<kest::Bank> defaultBank = makeDefaultBank();
    // Starts at the defaults; tests that try one setting per case reset it first, so an earlier
    // case's setting cannot leak in.
    std::array<float, kNumParameters> values = kest::test::defaultParameterValues();
    BandLevelCache cache;
};

TEST_F (OscillatorTest, NeutralSettingsReadTheTableAtThePlainPhase)
{
    // Between the sine and the triangle frame of the default bank, which stay inside +-1
    // (the fold reflects anything beyond, even at 0).
    set (param::aScan, 0.2f);

    for (double phase = 0.0; phase < 1.0; phase += 0.0371)
    {
        // The reference reads at the band-limit level for 440 Hz at the test rate, so it uses the
        // same level as the render.
        const float level = dsp::bandLimitLevel (440.0 * kest::Bank::kFrameSize / kOscillatorRate);
        const float expected = kest::test::fullBlendRead (*defaultBank, phase, 0.2f, level);
        const float actual = kest::test::renderOscillator (*defaultBank, phase, 0.0, values.data(), oscillatorParameters[0], 440.0, kOscillatorRate, cache);
        // 1.2e-7 is about one float step near 1.0, so the render must match the plain blended read
        // almost exactly.
        EXPECT_NEAR (actual, expected, 1.2e-7f) << phase;
    }
}

TEST_F (OscillatorTest, PhaseOffsetIsAddedAndWrapped)
{
    // 0.1 + 0.15 = 0.25 reads directly. 0.9 + 0.35 = 1.25 wraps to 0.25, and 0.1 - 0.35 = -0.25
    // wraps to 0.75.
    EXPECT_NEAR (render (0.1, 0.15), sineAt (0.25), kSineTolerance);
    EXPECT_NEAR (render (0.9, 0.35), sineAt (0.25), kSineTolerance);
    EXPECT_NEAR (render (0.1, -0.35), sineAt (0.75), kSineTolerance);
}

// Each warp on its own, against its closed form on a sine table.
TEST_F (OscillatorTest, WarpsShapeTheReadPhase)
{
    struct Case
    {
        const char* name;
        int parameter;
        float value;
        double phase;
        double readPhase;
    };

    // 0.49 * 0.5 + 0.5 = 0.745. This is the input phase that asymmetry 0.5 is expected to map to
    // 0.5; the float-to-double cast matches the float parameter's value.
    const double asymmetryMid = 0.49 * static_cast<double> (0.5f) + 0.5;
    // Worked values: bend 1 takes 0.5 to 0.5^2^2 = 0.0625, and bend -1 undoes it. Sync 2 takes
    // 0.625 to 1.25, which wraps to 0.25.
    const Case cases[] {
        { "bend 1 squares twice", param::aBend, 1.0f, 0.5, 0.0625 },
        { "bend -1 takes the fourth root", param::aBend, -1.0f, 0.0625, 0.5 },
        { "asymmetry puts the midpoint at m", param::aAsym, 0.5f, asymmetryMid, 0.5 },
        { "sync 2 plays the table twice", param::aSync, 2.0f, 0.625, 0.25 },
        { "phase distortion bends around the quarter", param::aPD, 1.0f, 0.25, 0.70 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Resetting per case keeps each warp on its own, with every other parameter at its
        // default.
        values = kest::test::defaultParameterValues();
        set (c.parameter, c.value);
        EXPECT_NEAR (render (c.phase, 0.0), sineAt (c.readPhase), kSineTolerance);
    }
}

// The warps run in the order bend, asymmetry, sync, phase distortion, then the fold.
TEST_F (OscillatorTest, ChainAppliesEveryStageInOrder)
{
    // Non-default values for all five stages, so dropping or reordering any stage changes the
    // result.
    set (param::aBend, 0.3f);
    set (param::aAsym, -0.4f);
    set (param::aSync, 2.5f);
    set (param::aPD, 0.6f);
    set (param::aFold, 1.5f);

    for (double phase = 0.05; phase < 1.0; phase += 0.1)
    {
        // The reference applies the dsp stages in the stated order; the tolerance is looser than
        // for a single warp.
        double p = dsp::bendPhase (phase, dsp::bendExponent (0.3f));
        p = dsp::asymmetryPhase (p, -0.4f);
        p = dsp::syncPhase (p, 2.5f);
        p = dsp::phaseDistortion (p, 0.6f);
        const auto expected = dsp::wavefold (static_cast<float> (sineAt (p)), 1.5f);
        EXPECT_NEAR (render (phase, 0.0), expected, 3.0e-5f) << phase;
    }
}

TEST_F (OscillatorTest, SyncRaisesTheBandLimitLevelByOneOctavePerDoubling)
{
    // 3000 Hz passes 16 table samples per internal sample at 192 kHz: level 4.
    EXPECT_FLOAT_EQ (cachedBandLimitLevel (cache, 3000.0, 1.0f, kOscillatorRate), 4.0f);
    // Each doubling of sync adds one level: sync 2 gives 4 + 1 = 5, and sync 8 (three doublings)
    // gives 4 + 3 = 7.
    EXPECT_FLOAT_EQ (cachedBandLimitLevel (cache, 3000.0, 2.0f, kOscillatorRate), 5.0f);
    EXPECT_FLOAT_EQ (cachedBandLimitLevel (cache, 3000.0, 8.0f, kOscillatorRate), 7.0f);
    // Below one table sample per internal sample the full table plays.
    EXPECT_EQ (cachedBandLimitLevel (cache, 100.0, 1.0f, kOscillatorRate), 0.0f);
    // The cache keeps the last frequency it was asked for.
    EXPECT_EQ (cache.frequency, 100.0);

    // The cache answers exactly what the formula gives, whatever it held before.
    BandLevelCache fresh;
    // Primes the cache with unrelated inputs first, so a stale entry would show as a mismatch with
    // the fresh cache.
    cachedBandLimitLevel (cache, 5000.0, 3.0f, kOscillatorRate);
    EXPECT_EQ (cachedBandLimitLevel (cache, 1234.5, 1.5f, kOscillatorRate), cachedBandLimitLevel (fresh, 1234.5, 1.5f, kOscillatorRate));
}

// Four lanes at a time take bit for bit the read plans the voice's cache gives, left-out tables
// and all: at and between frames and levels, at and beyond both ends, at NaN and at a negative
// zero, in banks of one frame, of four and of the most a bank holds.
TEST_F (OscillatorTest, ReadPlanGroupGivesWhatTheCachedPlanGives)
{
    auto widest = makeEmptyBank();
    // Holds exactly the most frames a bank allows.
    widest->frameCount = kest::Bank::kMaxFrames;
    auto beyond = makeEmptyBank();
    // Reports more frames than kMaxFrames, so the planners' handling of an out-of-range frame
    // count is exercised.
    beyond->frameCount = kest::Bank::kMaxFrames + 5;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lastLevel = static_cast<float> (kest::Bank::kLevelCount - 1);
    // Covers negative zero, values below 0 and above 1, exact frame boundaries such as 1/3 and
    // 2/3, and NaN.
    const std::vector<float> scans { 0.0f, -0.0f, -0.3f, 0.2f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.999f, 1.0f, 1.5f, nan };
    const std::vector<float> levels { 0.0f, -0.0f, -2.0f, 0.25f, 1.0f, 3.7f, lastLevel - 0.5f, lastLevel, lastLevel + 3.0f, nan };

    for (const kest::Bank* b : { bank.get(), defaultBank.get(), widest.get(), beyond.get() })
    {
        SCOPED_TRACE (::testing::Message() << "frames " << b->frameCount);

        // Every scan against every level, four lanes at a time.
        std::vector<std::pair<float, float>> cases;

        for (const float scan : scans)
            for (const float level : levels)
                cases.emplace_back (scan, level);

        // 11 scans by 10 levels gives 110 cases, padded with an ordinary case to 112 so every
        // group is full.
        while (cases.size() % 4 != 0)
            cases.emplace_back (0.5f, 1.5f);

        for (size_t first = 0; first < cases.size(); first += 4)
        {
            // 16-byte alignment lets four floats be loaded together.
            alignas (16) float scan[4];
            alignas (16) float level[4];

            for (int k = 0; k < 4; ++k)
                std::tie (scan[k], level[k]) = cases[first + static_cast<size_t> (k)];

            auto lanes = std::make_unique<dsp::WarpedReadLanes>();
            // The group starts at lane 4 rather than 0, so each result must land at g + k.
            constexpr int g = 4;
            takeReadPlanGroup (*lanes, g, *b, scan, level);

            for (int k = 0; k < 4; ++k)
            {
                SCOPED_TRACE (::testing::Message() << "scan " << scan[k] << ", level " << level[k]);
                // A fresh cache for each lane means no plan from an earlier lane can be reused.
                OscillatorCache fresh;
                const auto& plan = cachedReadPlan (fresh, *b, scan[k], level[k]);
                // Comparing bit patterns makes +0 versus -0 and any NaN bits count as differences.
                EXPECT_EQ (std::bit_cast<std::uint32_t> (lanes->frameWeight[g + k]), std::bit_cast<std::uint32_t> (plan.u));
                EXPECT_EQ (std::bit_cast<std::uint32_t> (lanes->levelWeight[g + k]), std::bit_cast<std::uint32_t> (plan.w));
                EXPECT_EQ (lanes->tables[0][g + k], plan.lowerA);
                EXPECT_EQ (lanes->tables[1][g + k], plan.lowerB);
                EXPECT_EQ (lanes->tables[2][g + k], plan.upperA);
                EXPECT_EQ (lanes->tables[3][g + k], plan.upperB);
            }
        }
    }
}

// Eight lanes at once on the AVX2 lanes, where the machine runs them: bit for bit the plans the
// voice's cache gives, over the same scans, levels and banks, each lane in its own place.
TEST_F (OscillatorTest, EightPlansOnTheWideLanesGiveWhatTheCachedPlanGives)
{
    // The kernel needs AVX2, so machines without it skip the test instead of failing.
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    auto widest = makeEmptyBank();
    widest->frameCount = kest::Bank::kMaxFrames;
    auto beyond = makeEmptyBank();
    beyond->frameCount = kest::Bank::kMaxFrames + 5;
    auto single = makeEmptyBank();
    single->frameCount = 1;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lastLevel = static_cast<float> (kest::Bank::kLevelCount - 1);
    const std::vector<float> scans { 0.0f, -0.0f, -0.3f, 0.2f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.999f, 1.0f, 1.5f, nan };
    const std::vector<float> levels { 0.0f, -0.0f, -2.0f, 0.25f, 1.0f, 3.7f, lastLevel - 0.5f, lastLevel, lastLevel + 3.0f, nan };
    constexpr int kLanes = 8;

    for (const kest::Bank* b : { single.get(), defaultBank.get(), widest.get(), beyond.get() })
    {
        SCOPED_TRACE (::testing::Message() << "frames " << b->frameCount);
        // Clamps the frame count to 1..kMaxFrames before subtracting one: the single-frame bank
        // gives 0, and the beyond bank gives kMaxFrames - 1.
        const int lastFrame = std::clamp (b->frameCount, 1, kest::Bank::kMaxFrames) - 1;
        std::vector<std::pair<float, float>> cases;

        for (const float scan : scans)
            for (const float level : levels)
                cases.emplace_back (scan, level);

        while (cases.size() % kLanes != 0)
            cases.emplace_back (0.5f, 1.5f);

        for (size_t first = 0; first < cases.size(); first += kLanes)
        {
            float scan[kLanes];
            float level[kLanes];

            for (int k = 0; k < kLanes; ++k)
                std::tie (scan[k], level[k]) = cases[first + static_cast<size_t> (k)];

            auto lanes = std::make_unique<dsp::WarpedReadLanes>();
            // The kernel takes the first sample of the bank's level storage and the last frame
            // index, rather than the bank itself.
            dsp::read_plan_kernels::takeEightPlansAvx2 (*lanes, &b->levels[0][0][0], lastFrame, scan, level);

            for (int k = 0; k < kLanes; ++k)
            {
                SCOPED_TRACE (::testing::Message() << "lane " << k << ", scan " << scan[k] << ", level " << level[k]);
                OscillatorCache fresh;
                const auto& plan = cachedReadPlan (fresh, *b, scan[k], level[k]);
                // The eight-lane kernel writes from lane 0, so lane k is read at index k.
                EXPECT_EQ (std::bit_cast<std::uint32_t> (lanes->frameWeight[k]), std::bit_cast<std::uint32_t> (plan.u));
                EXPECT_EQ (std::bit_cast<std::uint32_t> (lanes->levelWeight[k]), std::bit_cast<std::uint32_t> (plan.w));
                EXPECT_EQ (lanes->tables[0][k], plan.lowerA);
                EXPECT_EQ (lanes->tables[1][k], plan.lowerB);
                EXPECT_EQ (lanes->tables[2][k], plan.upperA);
                EXPECT_EQ (lanes->tables[3][k], plan.upperB);
            }
        }
    }
}
} // namespace
