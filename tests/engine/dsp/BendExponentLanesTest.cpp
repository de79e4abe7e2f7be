#include "engine/dsp/BendExponentLanes.h"
#include "engine/dsp/OscillatorShaping.h"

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
} // namespace
