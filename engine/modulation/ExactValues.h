#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kest::dsp
{
// Stepped parameters (route fields, modes, clocks, step counts) are read as whole numbers by
// truncation toward zero. A NaN reads as 0 and values beyond any real choice are held well
// inside int range, so the conversion is always defined.
inline std::int32_t truncateToInteger (float value) noexcept
{
    if (std::isnan (value))
        return 0;

    constexpr float kLimit = 1.0e9f;
    return static_cast<std::int32_t> (std::clamp (value, -kLimit, kLimit));
}

// For the places where one exact value selects a behaviour (a start phase of 0 adds
// nothing, a curve of exactly 2 holds). A NaN equals nothing.
inline bool exactlyEquals (float a, float b) noexcept
{
    return std::equal_to<float>() (a, b);
}
} // namespace kest::dsp
