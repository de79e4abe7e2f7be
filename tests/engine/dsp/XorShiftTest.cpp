#include "engine/dsp/XorShift.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace
{
using kest::dsp::bipolarFromState;
using kest::dsp::nextBipolarRandom;
using kest::dsp::xorshift32;

// Steps worked by hand, shift by shift (x ^= x << 13, x ^= x >> 17, x ^= x << 5):
//   1          -> 0x00002001 -> 0x00002001 -> 0x00042021
//   0x00042021 -> 0x84000021 -> 0x84004221 -> 0x04080601
//   1234567    = 0x0012D687 -> 0x5AC23687 -> 0x5AC21BE6 -> 0x02816726
//   0x6D2B79F5 -> 0x0215D9F5 -> 0x0215D8FF -> 0x40AEC71F
TEST (XorShift, StepMatchesTheShiftsWorkedByHand)
{
    struct Case
    {
        std::uint32_t state;
        std::uint32_t next;
    };

    constexpr std::array<Case, 4> cases { {
        { 1u, 0x00042021u },
        { 0x00042021u, 0x04080601u },
        { 1234567u, 0x02816726u },
        { 0x6D2B79F5u, 0x40AEC71Fu },
    } };

    for (const auto& c : cases)
        EXPECT_EQ (xorshift32 (c.state), c.next) << std::hex << c.state;
}

TEST (XorShift, JumpLeadsWhereTheStepsLead)
{
    using kest::dsp::jumpXorshift32;
    using kest::dsp::xorshiftJump;

    for (const int steps : { 0, 1, 4, 8, 32 })
    {
        const auto jump = xorshiftJump (steps);

        for (const std::uint32_t state : { 1u, 0x80000000u, 0xFFFFFFFFu, 1234567u, 0x6D2B79F5u, 0xDEADBEEFu })
        {
            std::uint32_t stepped = state;

            for (int n = 0; n < steps; ++n)
                stepped = xorshift32 (stepped);

            EXPECT_EQ (jumpXorshift32 (state, jump), stepped) << steps << " steps from " << std::hex << state;
        }
    }
}

// value = state / 2^31 - 1
TEST (XorShift, ValueMapsStateOntoMinusOneToOne)
{
    struct Case
    {
        std::uint32_t state;
        float value;
    };

    constexpr std::array<Case, 6> cases { {
        { 0x80000000u, 0.0f },
        { 0x40000000u, -0.5f },
        { 0xC0000000u, 0.5f },
        { 0x00042021u, -0.99987409962f }, // 270369 / 2^31 - 1
        // The extreme states lie closer to +-1 than float resolution there: the range is closed.
        { 1u, -1.0f },
        { 0xFFFFFFFFu, 1.0f },
    } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (bipolarFromState (c.state), c.value) << std::hex << c.state;
}

TEST (XorShift, NoiseSequenceFromItsSeed)
{
    // States 0x02816726, 0xE2D3B294, 0x04AE6254 by the same hand steps as above.
    std::uint32_t state = 1234567u;

    EXPECT_FLOAT_EQ (nextBipolarRandom (state), 42034982.0f / 2147483648.0f - 1.0f);
    EXPECT_EQ (state, 0x02816726u);
    EXPECT_FLOAT_EQ (nextBipolarRandom (state), 0.77208549716f);
    EXPECT_EQ (state, 0xE2D3B294u);
    EXPECT_FLOAT_EQ (nextBipolarRandom (state), -0.96342821978f);
    EXPECT_EQ (state, 0x04AE6254u);
}
} // namespace
