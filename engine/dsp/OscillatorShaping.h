#pragma once

#include <cmath>
#include <numbers>

// The read-phase warps and the output fold of a wavetable oscillator. Phases are in cycles.
namespace kest::dsp
{
// Fractional part of a phase; a phase already in [0, 1) is returned untouched. A tiny
// negative phase whose fractional part rounds up to 1, or a non-finite one, becomes 0, so a
// stored phase can never leave [0, 1).
inline double wrapOscillatorPhase (double phase) noexcept
{
    if (phase >= 0.0 && phase < 1.0)
        return phase;

    const double wrapped = phase - std::floor (phase);
    return wrapped >= 0.0 && wrapped < 1.0 ? wrapped : 0.0;
}

// The same in single precision, for the fold's triangle phase.
inline float wrapUnit (float x) noexcept
{
    if (x >= 0.0f && x < 1.0f)
        return x;

    const float wrapped = x - std::floor (x);
    return wrapped >= 0.0f && wrapped < 1.0f ? wrapped : 0.0f;
}

// Bend raises the phase to 2^(2 bend): 4 at bend 1 (the start of the table stretched over
// most of the cycle), 1/4 at bend -1 (its end stretched). The exponent is kept in single
// precision, the power taken in double.
inline float bendExponent (float bend) noexcept
{
    return std::exp2 (2.0f * bend);
}

inline double bendPhase (double phase, float exponent) noexcept
{
    return std::pow (phase, static_cast<double> (exponent));
}

// The first half of the table plays during [0, m) of the cycle and the second half during
// [m, 1), with m = 0.49 a + 0.5; asymmetry a is limited to +-0.9 by its parameter, so m
// stays inside (0, 1).
inline double asymmetryPhase (double phase, float asymmetry) noexcept
{
    const double m = 0.49 * static_cast<double> (asymmetry) + 0.5;
    return phase < m ? 0.5 * phase / m : 0.5 * (phase - m) / (1.0 - m) + 0.5;
}

// ratio cycles of the table per cycle of the oscillator.
inline double syncPhase (double phase, float ratio) noexcept
{
    return wrapOscillatorPhase (static_cast<double> (ratio) * phase);
}

// Not wrapped: with a negative amount the result leaves [0, 1) slightly near the cycle's
// ends, and the table read wraps it. sine is sin(2 pi phase), which the render takes for
// many phases at once.
inline double phaseDistortionWithSine (double phase, float amount, double sine) noexcept
{
    constexpr double kDepth = 0.45;
    return phase + kDepth * static_cast<double> (amount) * sine;
}

inline double phaseDistortion (double phase, float amount) noexcept
{
    return phaseDistortionWithSine (phase, amount, std::sin (2.0 * std::numbers::pi * phase));
}

// A triangle fold of the input stretched by fold + 1: with fold 0 every input in [-1, 1]
// passes (up to rounding), larger ones reflect back from +-1.
inline float wavefold (float y, float fold) noexcept
{
    const float t = wrapUnit ((y * (fold + 1.0f) + 1.0f) * 0.25f);
    return 1.0f - 4.0f * std::abs (t - 0.5f);
}

// Band-limit level for a table read that passes tableStep samples of the 1024-sample table
// per internal sample: 0 while a step stays within one sample, else log2 of the step, so
// each doubling of the step drops one octave of harmonics.
inline float bandLimitLevel (double tableStep) noexcept
{
    if (! (tableStep > 1.0))
        return 0.0f;

    return static_cast<float> (std::log2 (tableStep));
}
} // namespace kest::dsp
