#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kest::dsp
{
// How the engine reads a raw parameter value where it takes it as a switch, a whole number or
// an identity. One rule for a value that is not a number: it is off, it reads as 0, and it
// differs from everything.

// A switch (or a two-way choice read as one) is on above one half.
inline constexpr float kSwitchThreshold = 0.5f;

inline bool isSwitchOn (float value) noexcept
{
    return value > kSwitchThreshold;
}

// Stepped parameters (route fields, modes, clocks, step counts) are read as whole numbers by
// truncation toward zero. Values beyond any real choice are held well inside int range, so
// the conversion is always defined.
inline std::int32_t truncateToInteger (float value) noexcept
{
    if (std::isnan (value))
        return 0;

    constexpr float kLimit = 1.0e9f;
    return static_cast<std::int32_t> (std::clamp (value, -kLimit, kLimit));
}

// A choice of 0 to highest: the whole number, clamped.
inline int steppedChoice (float value, int highest) noexcept
{
    return std::clamp (static_cast<int> (truncateToInteger (value)), 0, highest);
}

// Values compared for identity, bit for bit in meaning: a NaN on either side never matches.
inline bool differs (float a, float b) noexcept
{
    return ! std::equal_to<float>() (a, b);
}
} // namespace kest::dsp
