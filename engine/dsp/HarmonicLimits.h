#pragma once

#include <algorithm>

namespace kest::dsp
{
// A 1024-sample cycle holds harmonics up to 511 below its Nyquist bin 512. Each band-limit
// level halves that ceiling, so level m stays alias-free while the read steps through up
// to 2^m table samples per output sample. The fundamental is never removed.
constexpr int kHighestTableHarmonic = 511;

constexpr int highestHarmonicAtLevel (int level) noexcept
{
    return std::max (kHighestTableHarmonic >> std::clamp (level, 0, 30), 1);
}
} // namespace kest::dsp
