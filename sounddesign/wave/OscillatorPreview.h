#pragma once

#include "engine/Bank.h"

#include <span>

// One sample of an oscillator as it sounds: its frame read through the same bend, asymmetry,
// sync and phase-distortion warps, band limit and fold as the voice, but without the voice's
// smoothing and modulation. values holds every parameter's plain value; the oscillator's own
// begin at firstParameter (scan, bend, asymmetry, sync, fold, phase distortion).
// [message thread] Pure and allocation-free.
float evaluateOscillatorPreview (const kest::Bank& bank, double phase, std::span<const float> values, int firstParameter,
                                 double frequency, double sampleRate) noexcept;
