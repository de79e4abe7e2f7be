#pragma once

#include "engine/dsp/OscillatorShaping.h"

#include <juce_core/juce_core.h>

#include <bit>
#include <cstdint>
#include <emmintrin.h>

// [audio thread] The bend exponents of four lanes at once, for a routed bend that moves on
// every sample. bendExponent's single-precision exp2 takes x = k/32 + r, |r| <= 1/64, as
// 2^(k/32) from a table of 32 times a cubic in r, all in double and rounded to single once at
// the end; these are the same steps in double lanes, so that they give its bits for every
// x the table covers (|x| < 128), at a fraction of four calls. Lanes beyond it (never a bend
// in range, but a value routed past it, or not a number) take bendExponent itself.
// Baseline instructions alone: the file that includes this is compiled for every machine.
namespace kest::dsp
{
namespace bend_exponent_lanes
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
inline constexpr int kStepMask = 31;

// 2^r ~ 1 + c1 r + c2 r^2 + c3 r^3 on |r| <= 1/64.
inline constexpr double kCubic = 0x1.c6af84b912394p-5;
inline constexpr double kSquare = 0x1.ebfce50fac4f3p-3;
inline constexpr double kLinear = 0x1.62e42ff0c52d6p-1;

// The bits of a float at which the table's reach ends: 128.
inline constexpr std::int32_t kOutOfReachBits = 0x43000000;

// 2^x of two lanes, |x| < 128, rounded to single precision and widened back.
forcedinline __m128d exp2Pair (__m128d x) noexcept
{
    const __m128d rounded = _mm_add_pd (x, _mm_set1_pd (kRoundToSteps));
    const __m128i k = _mm_castpd_si128 (rounded);
    const __m128d r = _mm_sub_pd (x, _mm_sub_pd (rounded, _mm_set1_pd (kRoundToSteps)));

    const auto low = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (k)) & kStepMask;
    const auto high = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (_mm_unpackhi_epi64 (k, k))) & kStepMask;
    const __m128i powers = _mm_set_epi64x (static_cast<long long> (kPowers[high]), static_cast<long long> (kPowers[low]));
    const __m128d scale = _mm_castsi128_pd (_mm_add_epi64 (powers, _mm_slli_epi64 (k, kStepShift)));

    const __m128d upper = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (kCubic), r), _mm_set1_pd (kSquare));
    const __m128d lower = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (kLinear), r), _mm_set1_pd (1.0));
    const __m128d y = _mm_mul_pd (_mm_add_pd (_mm_mul_pd (upper, _mm_mul_pd (r, r)), lower), scale);
    return _mm_cvtps_pd (_mm_cvtpd_ps (y));
}
} // namespace bend_exponent_lanes

// out[i] = bendExponent (bend[i]) for four lanes, widened to double; out 16-byte aligned.
forcedinline void bendExponentsOfFour (const float* bend, double* out) noexcept
{
    namespace lanes = bend_exponent_lanes;

    const __m128 x = _mm_add_ps (_mm_loadu_ps (bend), _mm_loadu_ps (bend));
    _mm_store_pd (out, lanes::exp2Pair (_mm_cvtps_pd (x)));
    _mm_store_pd (out + 2, lanes::exp2Pair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));

    const __m128i magnitude = _mm_and_si128 (_mm_castps_si128 (x), _mm_set1_epi32 (0x7fffffff));
    const int outOfReach = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (magnitude, _mm_set1_epi32 (lanes::kOutOfReachBits - 1))));

    for (unsigned lanesOut = static_cast<unsigned> (outOfReach); lanesOut != 0; lanesOut &= lanesOut - 1u)
    {
        const int k = std::countr_zero (lanesOut);
        out[k] = static_cast<double> (bendExponent (bend[k]));
    }
}
} // namespace kest::dsp
