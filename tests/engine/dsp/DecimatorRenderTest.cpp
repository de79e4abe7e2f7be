#include "engine/dsp/Decimator.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/XorShift.h"

#include "support/Signal.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
namespace dsp = kest::dsp;
constexpr int kTaps = dsp::kDecimatorTapCount;

// The filter as it is defined: tap 0 on the newest sample, walking backwards.
double directSum (const float* taps, const float* history, int writeIndex)
{
    double y = 0.0;

    for (int k = 0; k < kTaps; ++k)
        y += static_cast<double> (taps[k]) * history[((writeIndex - 1 - k) % kTaps + kTaps) % kTaps];

    return y;
}

// Runs a signal at the internal rate through the history, decimating by 4.
std::vector<float> decimateSignal (const std::vector<float>& input)
{
    const float* taps = dsp::decimatorTaps().data();
    std::array<float, kTaps> history {};
    int index = 0;
    std::vector<float> output;

    for (size_t i = 0; i < input.size(); ++i)
    {
        history[static_cast<size_t> (index)] = input[i];
        index = (index + 1) % kTaps;

        if (i % 4 == 3)
            output.push_back (dsp::decimate (taps, history.data(), index));
    }

    return output;
}

// On every instruction set the machine runs, and to the bit the same on each: the wide sum
// adds in the baseline's order.
TEST (DecimatorRender, MatchesTheDefinitionAtEveryWritePosition)
{
    const float* taps = dsp::decimatorTaps().data();
    std::array<float, kTaps> history {};
    std::uint32_t state = 12345u;

    for (auto& x : history)
        x = dsp::nextBipolarRandom (state);

    const auto widest = dsp::widestInstructionSet();
    std::array<float, kTaps> baseline {};

    for (const auto set : { dsp::InstructionSet::sse2, dsp::InstructionSet::avx2 })
    {
        dsp::useInstructionSet (set);
        SCOPED_TRACE (set == dsp::InstructionSet::avx2 ? "AVX2" : "SSE2");

        for (int writeIndex = 0; writeIndex < kTaps; ++writeIndex)
        {
            const float y = dsp::decimate (taps, history.data(), writeIndex);
            EXPECT_NEAR (y, directSum (taps, history.data(), writeIndex), 1e-6) << writeIndex;

            if (set == dsp::InstructionSet::sse2)
                baseline[static_cast<size_t> (writeIndex)] = y;
            else
                EXPECT_EQ (y, baseline[static_cast<size_t> (writeIndex)]) << writeIndex;
        }
    }

    dsp::useInstructionSet (widest);
}

TEST (DecimatorRender, ConstantPassesAndSilenceStaysExactlyZero)
{
    const auto ones = decimateSignal (std::vector<float> (4 * kTaps, 1.0f));
    EXPECT_NEAR (ones.back(), 1.0f, 1e-6f);

    for (const float y : decimateSignal (std::vector<float> (4 * kTaps, 0.0f)))
        ASSERT_EQ (y, 0.0f);
}

// At 48 kHz output the internal rate is 192 kHz: the band up to 18 kHz passes at 0 dB and
// from 22 kHz on, which would fold back into the audible band, is at least 60 dB down.
TEST (DecimatorRender, PassesTheAudibleBandAndStopsWhatWouldAlias)
{
    constexpr double internalRate = 192000.0;
    constexpr int settle = kTaps; // output samples, well past the filter's length
    constexpr int measured = 4800;

    struct Case
    {
        double frequency;
        double minDb;
        double maxDb;
    };

    constexpr Case cases[] {
        { 1000.0, -0.01, 0.01 }, { 10000.0, -0.01, 0.01 }, { 18000.0, -0.01, 0.01 },
        { 22000.0, -200.0, -60.0 }, { 30000.0, -200.0, -60.0 }, { 60000.0, -200.0, -60.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        const auto input = kest::test::makeSine (4 * (settle + measured), c.frequency, internalRate);
        const auto output = decimateSignal (input);
        const std::vector<float> tail (output.end() - measured, output.end());

        // Above the output Nyquist frequency the tone aliases; measure what is left of it.
        const double rms = kest::test::rms (tail) * std::sqrt (2.0);
        const double db = kest::test::toDecibels (rms);
        EXPECT_GE (db, c.minDb);
        EXPECT_LE (db, c.maxDb);
    }
}
} // namespace
