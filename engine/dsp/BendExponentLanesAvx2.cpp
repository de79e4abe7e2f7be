// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/BendExponentLanes.h"
#include "engine/dsp/TableInRegistersAvx2.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace kest::dsp::bend_exponent_kernels
{
namespace
{
namespace steps = bend_steps;
constexpr std::size_t kSteps = steps::kStepMask + 1;

// The table's powers split into their high and low words, eight to a register, so that eight
// lanes pick their steps' powers from registers by permutes and blends, where a gather waits
// on a load for every lane in turn.
struct SplitPowers
{
    alignas (32) std::uint32_t high[kSteps];
    alignas (32) std::uint32_t low[kSteps];
};

constexpr SplitPowers kSplitPowers = []
{
    SplitPowers split {};

    for (std::size_t i = 0; i < kSteps; ++i)
    {
        split.high[i] = static_cast<std::uint32_t> (steps::kPowers[i] >> 32);
        split.low[i] = static_cast<std::uint32_t> (steps::kPowers[i]);
    }

    return split;
}();

static_assert (sizeof (steps::kPowers) == kSteps * sizeof (std::uint64_t) && kSteps == TableInRegistersAvx2::kEntries,
               "each half of the table's words fills the registers");

// The words of table for eight lanes' steps. The table in registers moves them as bits, so it
// reads them as floats without looking at them.
forcedinline __m256i tableWordsAvx2 (const std::uint32_t* table, __m256i step) noexcept
{
    return _mm256_castps_si256 (TableInRegistersAvx2 (reinterpret_cast<const float*> (table)).read (step));
}

// The bends doubled, as the exponent takes them.
forcedinline __m256 doubled (__m256 bend) noexcept
{
    return _mm256_add_ps (bend, bend);
}

// The table steps of up to eight lanes from x, their bends doubled: x in 32nds, rounded to the
// nearest, ties to even, as the exponent's sum with its rounding constant rounds them.
forcedinline __m256i stepsAvx2 (__m256 x) noexcept
{
    return _mm256_cvtps_epi32 (_mm256_mul_ps (x, _mm256_set1_ps (static_cast<float> (kSteps))));
}

// The powers of up to eight lanes' steps, lanes 0 to 3 in first and 4 to 7 in second. Their
// order is changed before the picks so that interleaving the words puts each lane's power in
// its place.
struct FourPowers
{
    __m256i first;
    __m256i second;
};

forcedinline FourPowers stepPowersAvx2 (__m256i step) noexcept
{
    const __m256i interleaved = _mm256_permutevar8x32_epi32 (step, _mm256_setr_epi32 (0, 1, 4, 5, 2, 3, 6, 7));
    const __m256i high = tableWordsAvx2 (kSplitPowers.high, interleaved);
    const __m256i low = tableWordsAvx2 (kSplitPowers.low, interleaved);
    return { _mm256_unpacklo_epi32 (low, high), _mm256_unpackhi_epi32 (low, high) };
}

// Four lanes' exponents in one wide register, from x, their bends doubled, and the powers of
// their steps: bendExponent's steps in its order, as the baseline pairs take them. A lane that
// bent leaves unmarked holds 0.
forcedinline void storeFourExponentsAvx2 (__m128 x, __m256i powers, __m128i bent, double* out) noexcept
{
    const __m256d wide = _mm256_cvtps_pd (x);
    const __m256d roundToSteps = _mm256_set1_pd (steps::kRoundToSteps);

    const __m256d rounded = _mm256_add_pd (wide, roundToSteps);
    const __m256i k = _mm256_castpd_si256 (rounded);
    const __m256d r = _mm256_sub_pd (wide, _mm256_sub_pd (rounded, roundToSteps));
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
    storeFourExponentsAvx2 (x, stepPowersAvx2 (stepsAvx2 (_mm256_castps128_ps256 (x))).first, _mm_castps_si128 (_mm_cmpneq_ps (b, _mm_setzero_ps())), out);

    // The lanes beyond the table's reach, for the baseline code to take.
    const __m128i magnitude = _mm_and_si128 (_mm_castps_si128 (x), _mm_set1_epi32 (0x7fffffff));
    return static_cast<unsigned> (_mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (magnitude, _mm_set1_epi32 (bend_exponent_lanes::kOutOfReachBits - 1)))));
}

// The eight lanes' exponents from the powers kept at their steps. Returns the lanes beyond the
// table's reach, one bit each, whose exponents are left to the caller.
forcedinline unsigned eightExponentsAvx2 (const float* bend, double* out, const KeptBendPowers& kept) noexcept
{
    // The eight bends doubled, compared and measured in one register, as the groups do four at
    // a time; the unordered comparison marks a NaN bend as bent, as the narrow one does.
    // Loaded a half at a time, as the full mix stores them.
    const __m256 b = loadEightFloatsInHalves (bend);
    const __m256 x = doubled (b);
    const __m256i bent = _mm256_castps_si256 (_mm256_cmp_ps (b, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    const __m256i first = _mm256_load_si256 (reinterpret_cast<const __m256i*> (kept.powers));
    const __m256i second = _mm256_load_si256 (reinterpret_cast<const __m256i*> (kept.powers + kEightLanes / 2));
    storeFourExponentsAvx2 (_mm256_castps256_ps128 (x), first, _mm256_castsi256_si128 (bent), out);
    storeFourExponentsAvx2 (_mm256_extractf128_ps (x, 1), second, _mm256_extracti128_si256 (bent, 1), out + kEightLanes / 2);

    const __m256i magnitude = _mm256_and_si256 (_mm256_castps_si256 (x), _mm256_set1_epi32 (0x7fffffff));
    const __m256i outOfReach = _mm256_cmpgt_epi32 (magnitude, _mm256_set1_epi32 (bend_exponent_lanes::kOutOfReachBits - 1));
    return static_cast<unsigned> (_mm256_movemask_ps (_mm256_castsi256_ps (outOfReach)));
}

// The eight lanes' steps and the powers at them read from the table and kept for the calls
// after, and the exponents taken from them.
[[gnu::noinline]] unsigned keepStepPowersAvx2 (const float* bend, double* out, KeptBendPowers& kept, __m256i step) noexcept
{
    const FourPowers powers = stepPowersAvx2 (step);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (kept.steps), step);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (kept.powers), powers.first);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (kept.powers + KeptBendPowers::kLanes / 2), powers.second);
    return eightExponentsAvx2 (bend, out, kept);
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

unsigned bentExponentsEightAvx2 (const float* bend, double* out, KeptBendPowers& kept) noexcept
{
    // The powers the last call took, while every lane's step stands: the reads from the table,
    // permutes and blends, were a third of the exponents' work. Read again otherwise, out of
    // line, by a jump that leaves this entry no frame of its own to set up on every call.
    constexpr int kEveryLane = (1 << kEightLanes) - 1;
    const __m256i step = stepsAvx2 (doubled (loadEightFloatsInHalves (bend)));
    const __m256i keptSteps = _mm256_load_si256 (reinterpret_cast<const __m256i*> (kept.steps));

    if (_mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (step, keptSteps))) != kEveryLane) [[unlikely]]
        return keepStepPowersAvx2 (bend, out, kept, step);

    return eightExponentsAvx2 (bend, out, kept);
}
} // namespace kest::dsp::bend_exponent_kernels
