#pragma once

#include "engine/dsp/DecimatorTaps.h"

namespace kest::dsp
{
// One output of the decimation filter over a circular history of internal samples:
// sum over k of taps[k] * history[(newest - k) mod 263], where the newest sample sits just
// before writeIndex. Tap 0 weights the newest sample.
//
// The taps must be symmetric (tap k equals tap 262 - k), which lets the sum run forward
// through the history in two contiguous stretches: taps[m] * history[(writeIndex + m) mod 263].
// writeIndex in 0..262.
float decimate (const float* taps, const float* history, int writeIndex) noexcept;
} // namespace kest::dsp
