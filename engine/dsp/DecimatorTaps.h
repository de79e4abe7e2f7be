#pragma once

#include <array>

namespace kest::dsp
{
// The filter that takes the voices from the internal rate back to the output rate.
constexpr int kDecimatorTapCount = 263;

// The filter is symmetric about this tap, so it delays by 131 internal samples
// (32.75 output samples at 4x).
constexpr int kDecimatorCentreTap = (kDecimatorTapCount - 1) / 2;

// Cutoff in cycles per internal sample: 0.42 of the output rate at 4x, leaving a
// transition band below the output Nyquist frequency (0.125).
constexpr double kDecimatorCutoff = 0.105;

// Blackman-windowed sinc low-pass, normalised to unit gain at 0 Hz. Computed once, on the
// first call, and read-only afterwards.
const std::array<float, kDecimatorTapCount>& decimatorTaps() noexcept;
} // namespace kest::dsp
