#pragma once

#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kest::dsp
{
// For the places where one exact value selects a behaviour (a start phase of 0 adds
// nothing, a curve of exactly 2 holds). A NaN equals nothing.
inline bool exactlyEquals (float a, float b) noexcept
{
    return std::equal_to<float>() (a, b);
}
} // namespace kest::dsp
