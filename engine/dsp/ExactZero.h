#pragma once

#include <cmath>

namespace kest::dsp
{
// An exact test for +0 or -0, for the places where exactly 0 switches a cheaper path on;
// NaN is not zero.
inline bool isExactlyZero (float x) noexcept
{
    return std::fpclassify (x) == FP_ZERO;
}
} // namespace kest::dsp
