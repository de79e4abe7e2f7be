#pragma once

#include "engine/Breakpoints.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kest::dsp
{
inline constexpr int kLfoTableSize = 32;
static_assert ((kLfoTableSize & (kLfoTableSize - 1)) == 0, "the read wraps by masking");

// The fractional part: a phase outside [0, 1) is moved into it, one inside stays as it is.
// Inside (0, 1) the floor is +0 and subtracting it changes nothing, so it is not taken.
inline double wrapPhase (double phase) noexcept
{
    if (phase > 0.0 && phase < 1.0)
        return phase;

    return phase - std::floor (phase);
}

// lfoTableValue for a phase outside [0, 1), or at or past the end of a one-shot cycle.
float lfoTableValueOutsideCycle (std::span<const float, kLfoTableSize> table, double phase, bool oneShot) noexcept;

// The drawn table read at a phase, linearly interpolated; the read wraps from the last entry
// back to the first, so the table is one closed cycle. A one-shot LFO at or past the end of
// its cycle holds the last drawn point instead. Inline: every voice reads its LFOs on every
// internal sample, and a phase inside the cycle, as the clocks keep it, needs no floor and no
// wrap: its integer part is the entry.
inline float lfoTableValue (std::span<const float, kLfoTableSize> table, double phase, bool oneShot) noexcept
{
    if (! (oneShot && phase >= 1.0))
    {
        const auto x = static_cast<float> (phase * kLfoTableSize);

        if (x >= 0.0f && x < static_cast<float> (kLfoTableSize))
        {
            // Inside the table the entry fits a signed int: converting through it spares the
            // range checks an unsigned conversion takes both ways.
            const auto i = static_cast<std::int32_t> (x);
            const float low = table[static_cast<std::size_t> (i)];
            const auto next = static_cast<std::size_t> ((i + 1) & (kLfoTableSize - 1));
            return low + (x - static_cast<float> (i)) * (table[next] - low);
        }
    }

    return lfoTableValueOutsideCycle (table, phase, oneShot);
}

// A contour read at a phase (clamped to 0..1). Each point's curve bends the segment that
// starts at it: u^(2^(2c)) on the segment's 0..1 position, so 0 is a straight line and -1 and
// 1 mirror each other; a curve of exactly 2 holds the point's value until the next point.
// A zero-length segment divides by 1e-9 instead of 0.
float contourValue (const kest::Breakpoints& contour, double phase) noexcept;
} // namespace kest::dsp
