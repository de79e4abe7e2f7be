#include "engine/voice/VoiceFilterBlock.h"

#include "support/Signal.h"
#include "engine/ParameterTable.h"
#include "engine/voice/VoiceFilterType.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace
{
constexpr double kOutputRate = 48000.0;
constexpr double kFilterRate = kOutputRate * 4.0;

// The render's coefficient: a quarter of the 5 ms one-pole at the output rate.
const float kSmoothing = static_cast<float> (1.0 - std::exp (-1.0 / (kOutputRate * 0.005))) * 0.25f;

// 0.1 s each: whole periods of 250 Hz, 1 kHz and 4 kHz at 192 kHz, and long enough for the
// mix to fade in (time constant about 960 samples).
constexpr int kSettleSamples = 19200;
constexpr int kMeasureSamples = 19200;

// Closed forms of the prototypes, bilinear with the warp at the cutoff: r is the warped
// frequency ratio, and |H| = numerator / sqrt((1 - r^2)^2 + (r / Q)^2).
double warpedRatio (double frequency, double cutoff)
{
    return std::tan (std::numbers::pi * frequency / kFilterRate) / std::tan (std::numbers::pi * cutoff / kFilterRate);
}

double analyticGainDb (VoiceFilterType type, double frequency, double cutoff, double q)
{
    constexpr double butterworthQ = std::numbers::sqrt2 / 2.0;
    const double r = warpedRatio (frequency, cutoff);
    const auto denominator = [r] (double quality) { return std::sqrt ((1.0 - r * r) * (1.0 - r * r) + (r / quality) * (r / quality)); };

    double gain = 0.0;

    switch (type)
    {
        case VoiceFilterType::lowPass12:  gain = 1.0 / denominator (q); break;
        case VoiceFilterType::lowPass24:  gain = 1.0 / denominator (q) / denominator (butterworthQ); break;
        case VoiceFilterType::highPass12: gain = r * r / denominator (q); break;
        case VoiceFilterType::highPass24: gain = r * r / denominator (q) * r * r / denominator (butterworthQ); break;
        case VoiceFilterType::bandPass:   gain = (r / q) / denominator (q); break;
        case VoiceFilterType::notch:      gain = std::abs (1.0 - r * r) / denominator (q); break;
    }

    // Level compensation 1 / sqrt(Q / 0.7071).
    return 20.0 * std::log10 (gain / std::sqrt (q / butterworthQ));
}

double measuredGainDb (VoiceFilterType type, double frequency, float cutoff, float resonance)
{
    VoiceFilterState filter;
    const auto input = kest::test::makeSine (kSettleSamples + kMeasureSamples, frequency, kFilterRate);
    std::vector<float> output;
    output.reserve (input.size());

    for (const float x : input)
        output.push_back (filter.process (x, 1.0f, toIndex (type), cutoff, resonance, 0.0f, 1.0f, kFilterRate, kSmoothing));

    const auto measured = std::span<const float> (output).subspan (kSettleSamples);
    return kest::test::toDecibels (kest::test::magnitudeAtFrequency (measured, frequency, kFilterRate));
}

TEST (VoiceFilter, SineSweepsMatchTheWarpedPrototypes)
{
    struct Case
    {
        VoiceFilterType type;
        double frequency;
        float resonance;
        double roughDb; // the figure to recognise, within 0.3 dB
    };

    constexpr std::array<Case, 10> cases { {
        { VoiceFilterType::lowPass12, 1000.0, 0.0f, -3.0 },
        { VoiceFilterType::lowPass12, 4000.0, 0.0f, -24.1 },
        { VoiceFilterType::highPass12, 1000.0, 0.0f, -3.0 },
        { VoiceFilterType::highPass12, 250.0, 0.0f, -24.1 },
        { VoiceFilterType::bandPass, 1000.0, 0.0f, 0.0 },
        { VoiceFilterType::bandPass, 4000.0, 0.0f, -9.1 },
        { VoiceFilterType::lowPass24, 1000.0, 0.0f, -6.0 },
        { VoiceFilterType::highPass24, 1000.0, 0.0f, -6.0 },
        { VoiceFilterType::lowPass12, 1000.0, 1.0f, 7.5 },  // Q 8 times 0.297
        { VoiceFilterType::lowPass12, 250.0, 1.0f, -10.0 }, // below the peak: about 0.297 times 1.07
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << toIndex (c.type) << " at " << c.frequency << " Hz, resonance " << c.resonance);
        const double q = c.resonance * 7.29289322 + 0.70710678;
        const double expected = analyticGainDb (c.type, c.frequency, 1000.0, q);

        EXPECT_NEAR (expected, c.roughDb, 0.3);
        EXPECT_NEAR (measuredGainDb (c.type, c.frequency, 1000.0f, c.resonance), expected, 0.05);
    }
}

TEST (VoiceFilter, NotchIsDeepAtItsCentre)
{
    EXPECT_LT (measuredGainDb (VoiceFilterType::notch, 1000.0, 1000.0f, 0.0f), -60.0);
    EXPECT_NEAR (measuredGainDb (VoiceFilterType::notch, 4000.0, 1000.0f, 0.0f), analyticGainDb (VoiceFilterType::notch, 4000.0, 1000.0, 0.70710678), 0.05);
}

struct FilterValues
{
    FilterValues()
    {
        for (int i = 0; i < kNumParameters; ++i)
            v[i] = parameterTable[static_cast<std::size_t> (i)].defaultValue;
    }

    float v[kNumParameters] {};
};

TEST (VoiceFilter, KeyTrackingScalesTheCutoffByPitchAroundMiddleC)
{
    FilterValues values;
    values.v[param::filter1On] = 1.0f;
    values.v[param::filter1Key] = 1.0f;

    struct Case
    {
        float pitch;
        float cutoff;
    };

    for (const auto c : { Case { 72.0f, 2000.0f }, Case { 48.0f, 500.0f }, Case { 60.0f, 1000.0f }, Case { 66.0f, 1000.0f * std::numbers::sqrt2_v<float> } })
    {
        SCOPED_TRACE (c.pitch);
        VoiceFilterState state;
        processFilterStage (state, 0.0f, kFilter1FirstParameter, { values.v, c.pitch, kFilterRate, kSmoothing });
        EXPECT_FLOAT_EQ (state.cutoffSmoothed, c.cutoff);
    }
}

TEST (VoiceFilter, CutoffIsLimitedToFortyFivePercentOfTheOutputRate)
{
    VoiceFilterState state;
    state.process (0.0f, 1.0f, 0, 20000.0f, 0.0f, 0.0f, 1.0f, 44100.0 * 4.0, kSmoothing);
    EXPECT_EQ (state.cutoffSmoothed, 19845.0f);

    VoiceFilterState low;
    low.process (0.0f, 1.0f, 0, 1.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);
    EXPECT_EQ (low.cutoffSmoothed, 20.0f);
}

TEST (VoiceFilter, NaNInputResetsTheStageAndTheFilterRunsOnCleanly)
{
    VoiceFilterState filter;
    const auto sine = kest::test::makeSine (2000, 440.0, kFilterRate);

    for (const float x : sine)
        filter.process (x, 1.0f, 0, 1000.0f, 0.5f, 0.0f, 1.0f, kFilterRate, kSmoothing);

    ASSERT_NE (filter.svfStates[0][0], 0.0);

    filter.process (std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 1000.0f, 0.5f, 0.0f, 1.0f, kFilterRate, kSmoothing);

    EXPECT_EQ (filter.svfStates[0][0], 0.0);
    EXPECT_EQ (filter.svfStates[0][1], 0.0);

    // The smoothed controls are not poisoned, so the next sample filters normally.
    EXPECT_TRUE (std::isfinite (filter.mixSmoothed));
    EXPECT_TRUE (std::isfinite (filter.cutoffSmoothed));
    EXPECT_TRUE (std::isfinite (filter.process (0.5f, 1.0f, 0, 1000.0f, 0.5f, 0.0f, 1.0f, kFilterRate, kSmoothing)));
    EXPECT_NE (filter.svfStates[0][0], 0.0);
}

TEST (VoiceFilter, SwitchingOnFadesInAndSwitchingOffFadesOutThenClears)
{
    VoiceFilterState filter;
    const auto sine = kest::test::makeSine (40000, 3000.0, kFilterRate);

    filter.process (sine[0], 1.0f, 0, 500.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);
    EXPECT_FLOAT_EQ (filter.mixSmoothed, kSmoothing) << "the mix starts from 0";
    EXPECT_TRUE (filter.primed);

    for (int i = 1; i < 20000; ++i)
        filter.process (sine[static_cast<std::size_t> (i)], 1.0f, 0, 500.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);

    // Off: (1 - a)^n falls below 1e-7 after ln(1e-7) / ln(1 - a), about 15,500 samples.
    int fadeSamples = 0;

    for (int i = 20000; i < 40000 && filter.primed; ++i, ++fadeSamples)
    {
        const float x = sine[static_cast<std::size_t> (i)];
        const float y = filter.process (x, 0.0f, 0, 500.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);

        if (fadeSamples == 0)
        {
            EXPECT_NE (y, x) << "still filtered while fading out";
        }
    }

    const double expectedFade = std::log (1.0e-7) / std::log (1.0 - static_cast<double> (kSmoothing));
    EXPECT_NEAR (fadeSamples, expectedFade, 0.01 * expectedFade);
    EXPECT_FALSE (filter.primed);
    EXPECT_EQ (filter.mixSmoothed, 0.0f);

    for (const auto& stage : filter.svfStates)
    {
        EXPECT_EQ (stage[0], 0.0);
        EXPECT_EQ (stage[1], 0.0);
    }

    EXPECT_EQ (filter.process (0.3f, 0.0f, 0, 500.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing), 0.3f);
}

TEST (VoiceFilter, TypeChangeCrossfadesAndStartsTheNewStageFromRest)
{
    VoiceFilterState filter;
    const auto sine = kest::test::makeSine (4000, 700.0, kFilterRate);

    for (int i = 0; i < 2000; ++i)
        filter.process (sine[static_cast<std::size_t> (i)], 1.0f, toIndex (VoiceFilterType::lowPass12), 1000.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);

    ASSERT_EQ (filter.svfStates[2][0], 0.0) << "the high-pass 24 stage has not run";

    filter.process (sine[2000], 1.0f, toIndex (VoiceFilterType::highPass24), 1000.0f, 0.0f, 0.0f, 1.0f, kFilterRate, kSmoothing);

    EXPECT_FLOAT_EQ (filter.typeWeights[toIndex (VoiceFilterType::lowPass12)], 1.0f - kSmoothing);
    EXPECT_FLOAT_EQ (filter.typeWeights[toIndex (VoiceFilterType::highPass24)], kSmoothing);
    EXPECT_NE (filter.svfStates[2][0], 0.0);
    EXPECT_EQ (filter.svfStates[1][0], 0.0) << "the low-pass 24 stage never ran";
}

// A filter whose controls have settled skips its smoothing while the inputs repeat; every
// control that moves afterwards must still reach it. The same run with the settled record
// forgotten before each sample is the reference, bit for bit.
TEST (VoiceFilter, SettledControlsFollowEveryLaterChangeAsIfSmoothedEachSample)
{
    struct Controls
    {
        float on;
        int type;
        float cutoff;
        float resonance;
        float drive;
        float mix;
        double rate;
    };

    // Each row holds for 30,000 samples, long enough for the smoothing to come to rest.
    const Controls rows[] {
        { 1.0f, toIndex (VoiceFilterType::lowPass24), 800.0f, 0.3f, 9.0f, 1.0f, kFilterRate },
        { 1.0f, toIndex (VoiceFilterType::lowPass24), 2500.0f, 0.3f, 9.0f, 1.0f, kFilterRate },
        { 1.0f, toIndex (VoiceFilterType::lowPass24), 2500.0f, 0.7f, 3.0f, 1.0f, kFilterRate },
        { 1.0f, toIndex (VoiceFilterType::highPass12), 2500.0f, 0.7f, 3.0f, 0.6f, kFilterRate },
        { 1.0f, toIndex (VoiceFilterType::highPass12), 2500.0f, 0.7f, 3.0f, 0.6f, kFilterRate / 2.0 },
        { 0.0f, toIndex (VoiceFilterType::highPass12), 2500.0f, 0.7f, 3.0f, 0.6f, kFilterRate / 2.0 },
        { 1.0f, toIndex (VoiceFilterType::notch), 1200.0f, 0.1f, 0.0f, 1.0f, kFilterRate },
    };

    constexpr int kRowSamples = 30000;
    const auto sine = kest::test::makeSine (kRowSamples, 330.0, kFilterRate);
    VoiceFilterState settling;
    VoiceFilterState reference;
    int settledSamples = 0;

    for (const auto& c : rows)
    {
        for (const float x : sine)
        {
            reference.settled.valid = false;
            const float expected = reference.process (x, c.on, c.type, c.cutoff, c.resonance, c.drive, c.mix, c.rate, kSmoothing);
            const float y = settling.process (x, c.on, c.type, c.cutoff, c.resonance, c.drive, c.mix, c.rate, kSmoothing);
            ASSERT_EQ (std::bit_cast<std::uint32_t> (y), std::bit_cast<std::uint32_t> (expected)) << c.cutoff << " Hz, type " << c.type;
            settledSamples += settling.settled.valid ? 1 : 0;
        }
    }

    EXPECT_GT (settledSamples, kRowSamples) << "the smoothing came to rest and was skipped";
}

// begin steps the type weights, mix, cutoff, resonance and drive side by side; each must take
// the scalar maths' step on its own value, and the sole weighted type must follow, while the
// type moves through every response (the last two beside the mix and cutoff) and the other
// controls move at once.
TEST (VoiceFilter, BeginStepsEachControlAsTheScalarMaths)
{
    namespace dsp = kest::dsp;

    struct Targets
    {
        int type;
        float cutoff;
        float resonance;
        float drive;
        float mix;
    };

    const Targets rows[] {
        { toIndex (VoiceFilterType::lowPass12), 800.0f, 0.2f, 6.0f, 1.0f },   { toIndex (VoiceFilterType::notch), 3000.0f, 0.6f, 0.0f, 0.4f },
        { toIndex (VoiceFilterType::bandPass), 90.0f, 0.9f, 18.0f, 0.8f },    { toIndex (VoiceFilterType::highPass24), 25000.0f, 0.0f, 3.0f, 1.0f },
        { toIndex (VoiceFilterType::lowPass24), 1200.0f, 0.3f, 12.0f, 0.5f }, { toIndex (VoiceFilterType::highPass12), 400.0f, 1.0f, 0.0f, 1.0f },
    };

    constexpr float kFastSmoothing = 0.2f; // crossfades reach the fixed point within a row
    constexpr int kRowSamples = 200;
    VoiceFilterState filter;
    float weights[dsp::kFilterTypeCount] {};
    float mix = 0.0f;
    float cutoff = 0.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    bool primed = false;
    const auto bits = [] (float x) { return std::bit_cast<std::uint32_t> (x); };

    for (const auto& t : rows)
    {
        const float targetCutoff = dsp::clampCutoff (t.cutoff, kFilterRate);

        if (! primed)
        {
            weights[t.type] = 1.0f;
            cutoff = targetCutoff;
            resonance = t.resonance;
            drive = t.drive;
            primed = true;
        }

        for (int n = 0; n < kRowSamples; ++n)
        {
            ASSERT_TRUE (filter.begin (1.0f, t.type, t.cutoff, t.resonance, t.drive, t.mix, kFilterRate, kFastSmoothing));
            dsp::glideTypeWeights (weights, t.type, kFastSmoothing);
            mix += (t.mix - mix) * kFastSmoothing;
            cutoff += (targetCutoff - cutoff) * kFastSmoothing;
            resonance += (t.resonance - resonance) * kFastSmoothing;
            drive += (t.drive - drive) * kFastSmoothing;

            for (int i = 0; i < dsp::kFilterTypeCount; ++i)
                ASSERT_EQ (bits (filter.typeWeights[i]), bits (weights[i])) << "type " << i << ", sample " << n << " toward type " << t.type;

            ASSERT_EQ (filter.derived.soleType, dsp::soleWeightedType (weights)) << "sample " << n << " toward type " << t.type;
            ASSERT_EQ (bits (filter.mixSmoothed), bits (mix));
            ASSERT_EQ (bits (filter.cutoffSmoothed), bits (cutoff));
            ASSERT_EQ (bits (filter.resonanceSmoothed), bits (resonance));
            ASSERT_EQ (bits (filter.driveSmoothed), bits (drive));
        }
    }
}

class VoiceFilterBlockTest : public ::testing::Test
{
protected:
    FilterValues values;
    Voice voice;

    FilterContext context() const { return { values.v, 60.0f, kFilterRate, kSmoothing }; }
};

TEST_F (VoiceFilterBlockTest, BothFiltersOffAndFadedPassTheSignalUntouched)
{
    values.v[param::filterRouting] = 1.0f;
    ASSERT_FALSE (filterBlockRuns (voice, values.v));

    EXPECT_EQ (processFilterBlock (voice, 0.42f, context()), 0.42f);
    EXPECT_EQ (voice.filterRouting, 0.0f) << "the routing stands still";
    EXPECT_FALSE (voice.filters[0].primed);
}

TEST_F (VoiceFilterBlockTest, FilterOneAloneIsTheOutputInSeriesAndAveragedWithTheDrySignalInParallel)
{
    values.v[param::filter1On] = 1.0f;
    values.v[param::filter1Cutoff] = 800.0f;
    values.v[param::filter1Res] = 0.3f;
    const auto sine = kest::test::makeSine (3000, 1500.0, kFilterRate);

    for (const float routing : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (routing);
        values.v[param::filterRouting] = routing;
        const Voice fresh; // copied from a named record: GCC 12 fails on the temporary here
        voice = fresh;
        voice.filterRouting = routing; // already settled
        VoiceFilterState reference;

        for (const float x : sine)
        {
            const float y = processFilterBlock (voice, x, context());
            const float f1 = processFilterStage (reference, x, kFilter1FirstParameter, context());

            if (routing < 0.5f)
                ASSERT_EQ (y, f1);
            else
                ASSERT_FLOAT_EQ (y, (f1 + x) * 0.5f);
        }
    }
}

// Once every path stands still, a voice whose filter inputs repeat skips beginning its paths;
// any input that moves afterwards must still reach them. The same run beginning every path
// each sample is the reference, bit for bit.
TEST_F (VoiceFilterBlockTest, RepeatedInputsFollowEveryLaterChangeAsIfEachPathBegan)
{
    struct Row
    {
        int parameter;
        float value;
        float pitch;
        double rate;
    };

    values.v[param::filter1On] = 1.0f;
    values.v[param::filter1Type] = static_cast<float> (toIndex (VoiceFilterType::lowPass24));
    values.v[param::filter1Drive] = 6.0f;
    values.v[param::filterRouting] = 0.5f;

    // Each row changes one input from the previous one and holds it for 30,000 samples, long
    // enough for the paths to come to rest but after the type change, whose fading weight
    // takes longer.
    const Row rows[] {
        { param::filter1Cutoff, 1000.0f, 60.0f, kFilterRate },
        { param::filter2On, 1.0f, 60.0f, kFilterRate },
        { param::filter2Key, 0.5f, 60.0f, kFilterRate },
        { param::filter2Key, 0.5f, 67.0f, kFilterRate },
        { param::filter1Mix, 0.4f, 67.0f, kFilterRate },
        { param::filter2Drive, 12.0f, 67.0f, kFilterRate },
        { param::filter2Drive, 12.0f, 67.0f, kFilterRate / 2.0 },
        { param::filter1On, 0.0f, 67.0f, kFilterRate / 2.0 },
        { param::filter2Type, static_cast<float> (toIndex (VoiceFilterType::highPass24)), 67.0f, kFilterRate / 2.0 },
    };

    constexpr int kRowSamples = 30000;
    const auto sine = kest::test::makeSine (kRowSamples, 330.0, kFilterRate);
    Voice reference;
    int repeatedSamples = 0;

    for (const auto& row : rows)
    {
        values.v[row.parameter] = row.value;
        const FilterContext context { values.v, row.pitch, row.rate, kSmoothing };

        for (const float x : sine)
        {
            reference.filterInputs.valid = false;
            repeatedSamples += voice.filterInputs.valid ? 1 : 0;
            const float expected = processFilterBlock (reference, x, context);
            const float y = processFilterBlock (voice, x, context);
            ASSERT_EQ (std::bit_cast<std::uint32_t> (y), std::bit_cast<std::uint32_t> (expected)) << "parameter " << row.parameter;
        }
    }

    EXPECT_GT (repeatedSamples, kRowSamples) << "the paths came to rest and their beginning was skipped";
}

TEST_F (VoiceFilterBlockTest, RoutingGlidesBetweenSeriesAndParallel)
{
    values.v[param::filter1On] = 1.0f;
    values.v[param::filter2On] = 1.0f;
    values.v[param::filterRouting] = 1.0f;

    processFilterBlock (voice, 0.1f, context());
    EXPECT_FLOAT_EQ (voice.filterRouting, kSmoothing);

    processFilterBlock (voice, 0.1f, context());
    EXPECT_FLOAT_EQ (voice.filterRouting, kSmoothing + (1.0f - kSmoothing) * kSmoothing);
}
} // namespace
