#pragma once

#include <cstdint>

namespace kest::dsp
{
// Marsaglia's 32-bit xorshift with the (13, 17, 5) triple: full period 2^32 - 1 over the
// non-zero states, so a non-zero state never reaches 0.
constexpr std::uint32_t xorshift32 (std::uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The generator is linear over the bits of its state: n steps map each of the state's four
// bytes to a fixed word, and the whole state to the exclusive or of those words. A jump holds
// the words for one n, so that n steps take four table reads rather than a chain of 3n
// dependent shifts; a jump's table, 4 KiB, stays in the first-level cache while it is used.
struct XorShiftJump
{
    std::uint32_t bytes[4][256];
};

constexpr XorShiftJump xorshiftJump (int steps) noexcept
{
    XorShiftJump jump {};

    for (int k = 0; k < 4; ++k)
    {
        for (std::uint32_t value = 0; value < 256; ++value)
        {
            std::uint32_t x = value << (8 * k);

            for (int n = 0; n < steps; ++n)
                x = xorshift32 (x);

            jump.bytes[k][value] = x;
        }
    }

    return jump;
}

// The state the steps of jump lead x to.
constexpr std::uint32_t jumpXorshift32 (std::uint32_t x, const XorShiftJump& jump) noexcept
{
    return jump.bytes[0][x & 0xFFu] ^ jump.bytes[1][(x >> 8) & 0xFFu] ^ jump.bytes[2][(x >> 16) & 0xFFu] ^ jump.bytes[3][x >> 24];
}

// Maps a state onto -1..1 in double before rounding to float. Rounding can land a state
// within 2^-24 of either end on exactly -1 or 1; the random sources and the noise accept
// the closed range.
constexpr float bipolarFromState (std::uint32_t state) noexcept
{
    constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
    return static_cast<float> (static_cast<double> (state) * kTwoToMinus31 - 1.0);
}

// Steps the generator and returns the value of its new state.
constexpr float nextBipolarRandom (std::uint32_t& state) noexcept
{
    state = xorshift32 (state);
    return bipolarFromState (state);
}
} // namespace kest::dsp
