// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/BendExponentLanes.h"

#include <immintrin.h>

namespace kest::dsp::bend_exponent_kernels
{
namespace
{
// Four lanes' exponents in one wide register, from x, their bends doubled: bendExponent's
// steps in its order, as the baseline pairs take them, with the table's powers gathered by
// each lane's step. A lane that bent leaves unmarked holds 0.
forcedinline void storeFourExponentsAvx2 (__m128 x, __m128i bent, double* out) noexcept
{
    namespace steps = bend_steps;
    const __m256d wide = _mm256_cvtps_pd (x);
    const __m256d roundToSteps = _mm256_set1_pd (steps::kRoundToSteps);

    const __m256d rounded = _mm256_add_pd (wide, roundToSteps);
    const __m256i k = _mm256_castpd_si256 (rounded);
    const __m256d r = _mm256_sub_pd (wide, _mm256_sub_pd (rounded, roundToSteps));

    const __m256i step = _mm256_and_si256 (k, _mm256_set1_epi64x (static_cast<long long> (steps::kStepMask)));
    const __m256i powers = _mm256_i64gather_epi64 (reinterpret_cast<const long long*> (steps::kPowers), step, sizeof (std::uint64_t));
    const __m256d scale = _mm256_castsi256_pd (_mm256_add_epi64 (powers, _mm256_slli_epi64 (k, steps::kStepShift)));

    const auto next = [&r] (__m256d series, double term) noexcept { return _mm256_add_pd (_mm256_mul_pd (series, r), _mm256_set1_pd (term)); };
    __m256d series = next (_mm256_set1_pd (steps::kSeries5), steps::kSeries4);
    series = next (series, steps::kSeries3);
    series = next (series, steps::kSeries2);
    series = next (series, steps::kSeries1);
    series = next (series, 1.0);
    const __m256d exponent = _mm256_cvtps_pd (_mm256_cvtpd_ps (_mm256_mul_pd (series, scale)));
    _mm256_storeu_pd (out, _mm256_and_pd (exponent, _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (bent))));
}

// The four lanes of one group. Returns the lanes beyond the table's reach, one bit each, whose
// exponents are left to the caller.
forcedinline unsigned takeGroupAvx2 (const float* bend, double* out) noexcept
{
    const __m128 b = _mm_loadu_ps (bend);
    const __m128 x = _mm_add_ps (b, b);
    storeFourExponentsAvx2 (x, _mm_castps_si128 (_mm_cmpneq_ps (b, _mm_setzero_ps())), out);

    // The lanes beyond the table's reach, for the baseline code to take.
    const __m128i magnitude = _mm_and_si128 (_mm_castps_si128 (x), _mm_set1_epi32 (0x7fffffff));
    return static_cast<unsigned> (_mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (magnitude, _mm_set1_epi32 (bend_exponent_lanes::kOutOfReachBits - 1)))));
}
} // namespace

unsigned bentExponentsAvx2 (const float* bend, double* out, unsigned groups) noexcept
{
    unsigned outOfReach = 0;

    for (; groups != 0; groups &= groups - 1u)
    {
        // Plain builtins: a library template instantiated here could stand in for the baseline one.
        const int lane = 4 * __builtin_ctz (groups);
        outOfReach |= takeGroupAvx2 (bend + lane, out + lane) << lane;
    }

    return outOfReach;
}

unsigned bentExponentsEightAvx2 (const float* bend, double* out) noexcept
{
    // The eight bends doubled, compared and measured in one register, as the groups do four at
    // a time; the unordered comparison marks a NaN bend as bent, as the narrow one does.
    const __m256 b = _mm256_loadu_ps (bend);
    const __m256 x = _mm256_add_ps (b, b);
    const __m256i bent = _mm256_castps_si256 (_mm256_cmp_ps (b, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    storeFourExponentsAvx2 (_mm256_castps256_ps128 (x), _mm256_castsi256_si128 (bent), out);
    storeFourExponentsAvx2 (_mm256_extractf128_ps (x, 1), _mm256_extracti128_si256 (bent, 1), out + kEightLanes / 2);

    const __m256i magnitude = _mm256_and_si256 (_mm256_castps_si256 (x), _mm256_set1_epi32 (0x7fffffff));
    const __m256i outOfReach = _mm256_cmpgt_epi32 (magnitude, _mm256_set1_epi32 (bend_exponent_lanes::kOutOfReachBits - 1));
    return static_cast<unsigned> (_mm256_movemask_ps (_mm256_castsi256_ps (outOfReach)));
}
} // namespace kest::dsp::bend_exponent_kernels
