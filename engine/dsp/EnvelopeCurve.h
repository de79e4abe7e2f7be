#pragma once

#include "engine/dsp/ExactZero.h"

#include <algorithm>
#include <cmath>

namespace kest::dsp
{
// Bends a segment's linear position x (0..1) by the curve amount c (-1..1): the power
// 2^(2c) runs from 0.25 (a fast start) through 1 (linear) to 4 (a slow start). A curve of
// exactly 0 skips the power, which keeps the common linear envelope cheap.
inline float envelopeCurve (float x, float c) noexcept
{
    const float position = std::clamp (x, 0.0f, 1.0f);

    if (isExactlyZero (c))
        return position;

    return std::pow (position, std::exp2 (2.0f * c));
}
} // namespace kest::dsp
