#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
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

// The steps by which the bend's exponent is taken, shared by the scalar form below and the
// vector lanes, which must give its bits: x = k/32 + r with |r| <= 1/64, 2^x = 2^(k/32) 2^r, the
// first from a table and the second from its series, all in double and rounded to single once.
namespace bend_steps
{
// The bits of 2^(i/32), rounded to the nearest double, less i << 47: adding k << 47, for any
// integer k with k mod 32 = i, puts k's whole part in the exponent and gives 2^(k/32).
inline constexpr std::uint64_t kPowers[32] {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b, 0x3fef54873168b9aa,
    0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74,
    0x3feea11473eb0187, 0x3feea589994cce13, 0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};

// Adding it rounds x to a whole number k of 32nds: the sum's last place is 1/32, and its low
// bits hold k as an integer.
inline constexpr double kRoundToSteps = 0x1.8p+47;
inline constexpr int kStepShift = 47;
inline constexpr std::uint64_t kStepMask = 31;

// 2^r = e^(r ln 2) by its series to the fifth power, (ln 2)^n / n! rounded to double: on
// |r| <= 1/64 what it leaves out is below 3e-15 of the result, far under single precision's
// half step.
inline constexpr double kSeries1 = 0x1.62e42fefa39efp-1;
inline constexpr double kSeries2 = 0x1.ebfbdff82c58fp-3;
inline constexpr double kSeries3 = 0x1.c6b08d704a0c0p-5;
inline constexpr double kSeries4 = 0x1.3b2ab6fba4e77p-7;
inline constexpr double kSeries5 = 0x1.5d87fe78a6731p-10;

// The table's reach: |x| below it keeps k's whole part inside the exponent's range.
inline constexpr float kReach = 128.0f;
} // namespace bend_steps

// Bend raises the phase to 2^(2 bend): 4 at bend 1 (the start of the table stretched over
// most of the cycle), 1/4 at bend -1 (its end stretched). The exponent is kept in single
// precision, the power taken in double. Correctly rounded over the bend range, and in steps that
// four vector lanes repeat for the routed bends that move on every sample; beyond the table's
// reach (never a bend in range) the library answers.
inline float bendExponent (float bend) noexcept
{
    namespace steps = bend_steps;
    const float x = 2.0f * bend;

    if (! (std::abs (x) < steps::kReach))
        return std::exp2 (x);

    const auto wide = static_cast<double> (x);
    const double rounded = wide + steps::kRoundToSteps;
    const auto k = std::bit_cast<std::uint64_t> (rounded);
    const double r = wide - (rounded - steps::kRoundToSteps);
    const double scale = std::bit_cast<double> (steps::kPowers[k & steps::kStepMask] + (k << steps::kStepShift));

    double series = steps::kSeries5 * r + steps::kSeries4;
    series = series * r + steps::kSeries3;
    series = series * r + steps::kSeries2;
    series = series * r + steps::kSeries1;
    series = series * r + 1.0;
    return static_cast<float> (series * scale);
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
