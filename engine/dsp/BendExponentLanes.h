#pragma once

#include "engine/dsp/KeptBendPowers.h"
#include "engine/dsp/OscillatorShaping.h"
#include "engine/dsp/VectorMaths.h"

#include <juce_core/juce_core.h>

#include <bit>
#include <cstdint>
#include <emmintrin.h>

// [audio thread] The bend exponents of four lanes at once, for a routed bend that moves on
// every sample: bendExponent's steps in double lanes, in its order, so that they give its bits
// at a fraction of four calls. Lanes beyond the table's reach (never a bend in range, but a
// value routed past it, or not a number) take bendExponent itself.
// Baseline instructions alone: the files that include this are compiled for every machine. The
// AVX2 lanes' own file takes from it only the steps' constants and its kernel's declaration,
// never an inline function, whose copy could stand in for the baseline one.
namespace kest::dsp
{
namespace bend_exponent_lanes
{
// The bits of a float at which the table's reach ends.
inline constexpr std::int32_t kOutOfReachBits = std::bit_cast<std::int32_t> (bend_steps::kReach);

// 2^x of two lanes, |x| below the reach, rounded to single precision and widened back.
forcedinline __m128d exp2Pair (__m128d x) noexcept
{
    namespace steps = bend_steps;
    const __m128d rounded = _mm_add_pd (x, _mm_set1_pd (steps::kRoundToSteps));
    const __m128i k = _mm_castpd_si128 (rounded);
    const __m128d r = _mm_sub_pd (x, _mm_sub_pd (rounded, _mm_set1_pd (steps::kRoundToSteps)));

    const auto low = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (k)) & steps::kStepMask;
    const auto high = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (_mm_unpackhi_epi64 (k, k))) & steps::kStepMask;
    const __m128i powers = _mm_set_epi64x (static_cast<long long> (steps::kPowers[high]), static_cast<long long> (steps::kPowers[low]));
    const __m128d scale = _mm_castsi128_pd (_mm_add_epi64 (powers, _mm_slli_epi64 (k, steps::kStepShift)));

    const auto step = [&r] (__m128d series, double next) noexcept { return _mm_add_pd (_mm_mul_pd (series, r), _mm_set1_pd (next)); };
    __m128d series = step (_mm_set1_pd (steps::kSeries5), steps::kSeries4);
    series = step (series, steps::kSeries3);
    series = step (series, steps::kSeries2);
    series = step (series, steps::kSeries1);
    series = step (series, 1.0);
    return _mm_cvtps_pd (_mm_cvtpd_ps (_mm_mul_pd (series, scale)));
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

namespace bend_exponent_kernels
{
// [audio thread] bentExponents on the AVX2 lanes, four to a register, but for the lanes beyond
// the table's reach, which it returns one bit each; only once the dispatcher has seen that the
// machine runs them.
unsigned bentExponentsAvx2 (const float* bend, double* out, unsigned groups) noexcept;

// bentExponentsAvx2 for both groups of lanes 0 to kEightLanes - 1, as a full mix's routed bend
// moves them on nearly every sample: their bends doubled, compared and measured in one
// register, without the loop over the groups, and the table's powers taken from kept while
// every lane's step is the one it holds, else read and kept there.
inline constexpr int kEightLanes = KeptBendPowers::kLanes;
inline constexpr unsigned kEightLaneGroups = 0b11u;
unsigned bentExponentsEightAvx2 (const float* bend, double* out, KeptBendPowers& kept) noexcept;
} // namespace bend_exponent_kernels

// [audio thread] The exponents of the groups of four lanes that groups marks, one bit per group
// (group g: lanes 4g to 4g + 3): bendExponent of each lane that bends, widened to double, and 0
// for a lane whose bend is 0, as the warped reads expect. On instruction set set, which a
// caller that looks at it for more than one step takes from activeInstructionSet once; the
// AVX2 lanes of both groups keep their steps' powers in kept from one call to the next.
forcedinline void bentExponentsOn (InstructionSet set, const float* bend, double* out, unsigned groups, KeptBendPowers& kept) noexcept
{
    if (set == InstructionSet::avx2)
    {
        namespace kernels = bend_exponent_kernels;
        const unsigned outOfReach =
            groups == kernels::kEightLaneGroups ? kernels::bentExponentsEightAvx2 (bend, out, kept) : kernels::bentExponentsAvx2 (bend, out, groups);

        for (unsigned lanesOut = outOfReach; lanesOut != 0; lanesOut &= lanesOut - 1u)
        {
            const int k = std::countr_zero (lanesOut);
            out[k] = static_cast<double> (bendExponent (bend[k]));
        }

        return;
    }

    for (; groups != 0; groups &= groups - 1u)
    {
        const int lane = 4 * std::countr_zero (groups);
        double* const exponent = out + lane;
        bendExponentsOfFour (bend + lane, exponent);

        const __m128i bent = _mm_castps_si128 (_mm_cmpneq_ps (_mm_loadu_ps (bend + lane), _mm_setzero_ps()));
        _mm_storeu_pd (exponent, _mm_and_pd (_mm_loadu_pd (exponent), _mm_castsi128_pd (_mm_unpacklo_epi32 (bent, bent))));
        _mm_storeu_pd (exponent + 2, _mm_and_pd (_mm_loadu_pd (exponent + 2), _mm_castsi128_pd (_mm_unpackhi_epi32 (bent, bent))));
    }
}

// The same on the instruction set activeInstructionSet names, keeping no powers from an earlier
// call.
forcedinline void bentExponents (const float* bend, double* out, unsigned groups) noexcept
{
    KeptBendPowers kept;
    bentExponentsOn (activeInstructionSet(), bend, out, groups, kept);
}
} // namespace kest::dsp
