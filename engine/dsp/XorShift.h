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
