#include "engine/dsp/BendExponentLanes.h"
#include "engine/dsp/OscillatorShaping.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
namespace dsp = kest::dsp;

// Each lane's exponent, as bits, beside the scalar one's; every lane of a group in its own place.
void expectScalarBits (const std::vector<float>& bends)
{
    for (std::size_t i = 0; i < bends.size(); i += 4)
    {
        alignas (16) float group[4] {};
        alignas (16) double out[4] {};

        for (std::size_t k = 0; k < 4 && i + k < bends.size(); ++k)
            group[k] = bends[i + k];

        dsp::bendExponentsOfFour (group, out);

        for (int k = 0; k < 4; ++k)
        {
            const double expected = static_cast<double> (dsp::bendExponent (group[k]));

            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (out[k])) << group[k];
            else
                EXPECT_EQ (std::bit_cast<std::uint64_t> (out[k]), std::bit_cast<std::uint64_t> (expected)) << std::hexfloat << group[k];
        }
    }
}

// Every 4099th float of [-1, 1], both signs: each table step and the rounding to single
// precision are met many times over.
std::vector<float> bendRange()
{
    std::vector<float> bends;

    for (std::uint32_t bits = 0; bits <= std::bit_cast<std::uint32_t> (1.0f); bits += 4099)
    {
        bends.push_back (std::bit_cast<float> (bits));
        bends.push_back (-std::bit_cast<float> (bits));
    }

    bends.push_back (1.0f);
    bends.push_back (-1.0f);
    return bends;
}

TEST (BendExponentLanes, GiveTheScalarBitsAcrossTheBendRange)
{
    expectScalarBits (bendRange());
}

// The exponent's own steps give 2^(2 bend) correctly rounded to single precision: the power
// taken in double and rounded once.
TEST (BendExponentLanes, TheScalarExponentIsThePowerCorrectlyRounded)
{
    for (const float bend : bendRange())
    {
        const auto rounded = static_cast<float> (std::exp2 (static_cast<double> (2.0f * bend)));
        EXPECT_EQ (std::bit_cast<std::uint32_t> (dsp::bendExponent (bend)), std::bit_cast<std::uint32_t> (rounded)) << std::hexfloat << bend;
    }
}

TEST (BendExponentLanes, EdgesAndValuesBeyondTheTableTakeTheScalarResult)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();

    // Mixed within one group, so that a lane beyond the table leaves its neighbours as they are.
    expectScalarBits ({
        0.0f, -0.0f, tiny, -tiny,            // 2^0 and next to it
        1.0f / 64.0f, -1.0f / 64.0f, 0.5f, -0.75f, // whole steps of the table
        63.99f, 64.0f, -63.99f, -64.0f,       // the table's reach, 2^(+-128), on either side
        -64.5f, -74.0f, -80.0f, 1.0e30f,      // results below the normal floats, zero, infinity
        inf, -inf, nan, 0.25f,
    });
}

// The exponents of the marked groups of four, on either instruction set: the scalar bits where
// the lane bends, 0 where its bend is 0 (of either sign), and the unmarked groups left as they
// were. Every group of each case mixes lanes in and beyond the table's reach.
TEST (BendExponentLanes, MarkedGroupsTakeTheScalarBitsOrZeroOnEveryInstructionSet)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr double kUntouched = -3.0;
    constexpr int kLanes = 12;

    std::vector<float> bends = bendRange();
    const std::vector<float> edges { 0.0f, -0.0f, 64.0f, -0.3f, inf, 0.7f, nan, -74.0f, 1.0e30f, -0.0f, 0.0f, 0.125f };
    bends.insert (bends.begin(), edges.begin(), edges.end());

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scoped (instructionSet);

        for (std::size_t i = 0; i + kLanes <= bends.size(); i += kLanes)
        {
            for (const unsigned groups : { 0b001u, 0b010u, 0b101u, 0b111u })
            {
                alignas (16) float bend[kLanes];
                alignas (32) double out[kLanes];

                for (int k = 0; k < kLanes; ++k)
                {
                    bend[k] = bends[i + static_cast<std::size_t> (k)];
                    out[k] = kUntouched;
                }

                dsp::bentExponents (bend, out, groups);

                for (int k = 0; k < kLanes; ++k)
                {
                    const bool marked = ((groups >> (k / 4)) & 1u) != 0;
                    const bool bent = (std::bit_cast<std::uint32_t> (bend[k]) & 0x7fffffffu) != 0;
                    const double expected = ! marked ? kUntouched : ! bent ? 0.0 : static_cast<double> (dsp::bendExponent (bend[k]));

                    if (std::isnan (expected))
                        ASSERT_TRUE (std::isnan (out[k])) << bend[k];
                    else
                        ASSERT_EQ (std::bit_cast<std::uint64_t> (out[k]), std::bit_cast<std::uint64_t> (expected))
                            << std::hexfloat << bend[k] << ", groups " << groups << ", lane " << k;
                }
            }
        }
    }
}

// The AVX2 entry for both groups of eight lanes, as a full mix's routed bend takes them, gives
// the general entry's exponents and lanes beyond the table's reach, bit for bit; the edges
// fall in either half and beside ordinary bends.
TEST (BendExponentLanes, EightLaneEntryGivesWhatTheGroupsGive)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::bend_exponent_kernels;
    constexpr int kLanes = kernels::kEightLanes;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    std::vector<float> bends { 0.0f, -0.0f, 64.0f, -0.3f, inf, 0.7f, nan, -74.0f, 1.0e30f, -0.0f, -inf, 0.125f, 63.99f, -64.0f, 0.0f, 0.5f };
    const std::vector<float> range = bendRange();
    bends.insert (bends.end(), range.begin(), range.end());

    for (std::size_t i = 0; i + kLanes <= bends.size(); i += kLanes / 2)
    {
        const float* const bend = &bends[i];
        alignas (32) double general[kLanes];
        alignas (32) double eight[kLanes];
        const unsigned generalOut = kernels::bentExponentsAvx2 (bend, general, kernels::kEightLaneGroups);
        dsp::KeptBendPowers kept;
        const unsigned eightOut = kernels::bentExponentsEightAvx2 (bend, eight, kept);

        ASSERT_EQ (eightOut, generalOut) << "from " << i;

        // The lanes beyond the reach are the caller's to fill.
        for (int k = 0; k < kLanes; ++k)
        {
            if (((generalOut >> k) & 1u) == 0)
            {
                ASSERT_EQ (std::bit_cast<std::uint64_t> (eight[k]), std::bit_cast<std::uint64_t> (general[k])) << std::hexfloat << bend[k];
            }
        }
    }
}

// Eight lanes taken on, call after call, with one set of kept powers: the first call of a fresh
// set at step 0, every lane's step again from other bends, and a single lane in either half
// moved to another step and back, whose power may not be taken from the step before. Each
// call gives what the general entry gives.
TEST (BendExponentLanes, EightLaneEntryTakesKeptPowersOnlyWhereEveryStepStands)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::bend_exponent_kernels;
    constexpr int kLanes = kernels::kEightLanes;
    constexpr float kStep = 1.0f / 64.0f; // a bend of one step of the table

    // The bends a little off each step's middle, so that moving within a step keeps it.
    const auto bendsAt = [] (std::initializer_list<int> steps, float offset)
    {
        std::vector<float> bends;

        for (const int s : steps)
            bends.push_back (static_cast<float> (s) * kStep + offset);

        return bends;
    };

    const std::vector<float> start = bendsAt ({ 3, -7, 12, 0, -20, 5, 9, -1 }, 0.001f);
    std::vector<std::vector<float>> calls { bendsAt ({ 0, 0, 0, 0, 0, 0, 0, 0 }, 0.003f), start, bendsAt ({ 3, -7, 12, 0, -20, 5, 9, -1 }, -0.002f) };

    for (const int lane : { 0, 2, 3, 4, 6, 7 })
    {
        for (const int by : { 1, -1, 17 })
        {
            std::vector<float> moved = start;
            moved[static_cast<std::size_t> (lane)] += static_cast<float> (by) * kStep;
            calls.push_back (moved);
            calls.push_back (start);
        }
    }

    dsp::KeptBendPowers kept;

    for (std::size_t c = 0; c < calls.size(); ++c)
    {
        const float* const bend = calls[c].data();
        alignas (32) double general[kLanes];
        alignas (32) double eight[kLanes];
        ASSERT_EQ (kernels::bentExponentsAvx2 (bend, general, kernels::kEightLaneGroups), 0u);
        ASSERT_EQ (kernels::bentExponentsEightAvx2 (bend, eight, kept), 0u);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint64_t> (eight[k]), std::bit_cast<std::uint64_t> (general[k])) << "call " << c << ", lane " << k;
    }
}
} // namespace
