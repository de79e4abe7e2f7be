#pragma once

// The warped reads' steps of two groups at once, for files compiled with AVX2 or a wider set
// and without FMA: nothing that includes this may run before the dispatcher has seen that the
// machine has the set. Everything stays private to the including file.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Four lanes: the doubles in one wide register, the floats in one narrow one.
struct Avx2 : FourFloatLanes, FourDoubleLanesAvx2
{
    using I = __m128i;
    using FourDoubleLanesAvx2::toDouble;

    static constexpr bool kOneStepFloor = true;

    static F floorF (F x) noexcept { return _mm_floor_ps (x); }
    static F selectF (F mask, F a, F b) noexcept { return _mm_blendv_ps (b, a, mask); }
    // a where x's sign bit is set, b elsewhere: the blend looks at no more than that bit.
    static F selectNegativeF (F x, F a, F b) noexcept { return _mm_blendv_ps (b, a, x); }

    // A compare's mask, which leaves each lane all ones or all zeros, taken by one blend as it
    // stands: GCC 12 folds the blend into "where the mask's sign bit is set" and, for a mask that
    // more than one select takes, tests that sign again with an integer compare before each one.
    static D selectComparedD (D mask, D a, D b) noexcept
    {
        D picked;
        asm ("vblendvpd %3, %2, %1, %0" : "=x"(picked) : "x"(b), "x"(a), "x"(mask));
        return picked;
    }

    static D toDouble (I x) noexcept { return _mm256_cvtepi32_pd (x); }
    static I truncate (D x) noexcept { return _mm256_cvttpd_epi32 (x); }
    // A lane's index, never negative: taken as unsigned, it needs no widening to address.
    template <int k>
    static std::uint32_t laneI (I x) noexcept
    {
        return static_cast<std::uint32_t> (_mm_extract_epi32 (x, k));
    }
};
// Eight float lanes, for the read's steps in single precision: the tables' samples, the blend
// and the fold take two groups at once.
struct WideReadLanes : EightFloatLanes
{
    static constexpr bool kOneStepFloor = true;

    static F join (__m128 low, __m128 high) noexcept { return _mm256_insertf128_ps (_mm256_castps128_ps256 (low), high, 1); }
    static __m128 low (F x) noexcept { return _mm256_castps256_ps128 (x); }
    static __m128 high (F x) noexcept { return _mm256_extractf128_ps (x, 1); }
    static F selectNegativeF (F x, F a, F b) noexcept { return _mm256_blendv_ps (b, a, x); }

    // As Avx2::selectComparedD: a compare's mask taken by one blend as it stands, without the
    // integer compare before it that GCC 12 adds to test the mask's sign again.
    static F selectComparedF (F mask, F a, F b) noexcept
    {
        F picked;
        asm ("vblendvps %3, %2, %1, %0" : "=x"(picked) : "x"(b), "x"(a), "x"(mask));
        return picked;
    }
};

constexpr int kEightLanes = 2 * kGroup;

// Eight lanes read group by group, for a pair in which some lane stands at a table's last index.
[[gnu::noinline]] void readEachGroup (WarpedReadLanes& lanes, int lane) noexcept
{
    Kernel<Avx2>::readGroup (lanes, lane);
    Kernel<Avx2>::readGroup (lanes, lane + kGroup);
}

// Where the eight lanes from lane find their samples: each lane's index into its tables, and
// whether each set weight is set in every lane, so that every table the blend reads lies at its
// stride from the lane's lower frame A.
struct EightReads
{
    const float* const* tables; // lanes.tables[0] from the first lane; table j kLanes on
    __m128i wholeLow;
    __m128i wholeHigh;
};

// Lane k's sample in the given table, by its own pointer or at the table's stride from lower
// frame A's.
template <bool atStrides, int k>
[[gnu::always_inline]] inline const float* laneSample (const EightReads& reads, int table) noexcept
{
    const std::uint32_t index = Avx2::laneI<k % kGroup> (k < kGroup ? reads.wholeLow : reads.wholeHigh);

    if constexpr (atStrides)
        return reads.tables[k] + Kernel<Avx2>::tableStride (table) + index;
    else
        return reads.tables[WarpedReadLanes::kLanes * table + k] + index;
}

// Lane k's pair of samples in the given table, broadcast to every 64-bit slot of a register.
template <bool atStrides, int k>
[[gnu::always_inline]] inline __m256d broadcastPair (const EightReads& reads, int table) noexcept
{
    return _mm256_broadcast_sd (reinterpret_cast<const double*> (laneSample<atStrides, k> (reads, table)));
}

// The pairs of lanes a, b, c and d in the given table, in that order of the register's 64-bit
// slots: each pair broadcast as it loads and the four taken by blends, one step each, where a
// pair loaded into half a register waited for the other half's merge and a half joined to
// another half waited three steps more.
template <bool atStrides, int a, int b, int c, int d>
[[gnu::always_inline]] inline __m256 fourPairs (const EightReads& reads, int table) noexcept
{
    const __m256d ab = _mm256_blend_pd (broadcastPair<atStrides, a> (reads, table), broadcastPair<atStrides, b> (reads, table), 0b0010);
    const __m256d cd = _mm256_blend_pd (broadcastPair<atStrides, c> (reads, table), broadcastPair<atStrides, d> (reads, table), 0b1000);
    return _mm256_castpd_ps (_mm256_blend_pd (ab, cd, 0b1100));
}

// The interpolations of eight lanes in each table, by the table's index.
struct TableInterpolations
{
    __m256 of[WarpedReadLanes::kTables];
};

// The interpolations by t of the eight lanes in the given tables; the others are left unset.
template <bool atStrides, int... tables>
[[gnu::always_inline]] inline TableInterpolations interpolate (const EightReads& reads, __m256 t, __m256 oneMinusT) noexcept
{
    using E = WideReadLanes;
    constexpr std::size_t n = sizeof...(tables);
    constexpr std::array<int, n> read { tables... };

    __m256 lanes0145[n];
    __m256 lanes2367[n];

#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i)
        lanes0145[i] = fourPairs<atStrides, 0, 1, 4, 5> (reads, read[i]);

#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i)
        lanes2367[i] = fourPairs<atStrides, 2, 3, 6, 7> (reads, read[i]);

    TableInterpolations out;

#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i)
    {
        const __m256 s0 = _mm256_shuffle_ps (lanes0145[i], lanes2367[i], _MM_SHUFFLE (2, 0, 2, 0));
        const __m256 s1 = _mm256_shuffle_ps (lanes0145[i], lanes2367[i], _MM_SHUFFLE (3, 1, 3, 1));
        out.of[read[i]] = E::addF (E::mulF (oneMinusT, s0), E::mulF (t, s1));
    }

    return out;
}

// The blend of eight lanes, every lane leaving frame B out (singleFrame) or not, and the upper
// level likewise.
template <bool atStrides, bool singleFrame, bool singleLevel>
[[gnu::always_inline]] inline __m256 blendEight (const EightReads& reads, __m256 t, __m256 oneMinusT, __m256 u, __m256 w) noexcept
{
    TableInterpolations interpolated;

    if constexpr (singleFrame && singleLevel)
        interpolated = interpolate<atStrides, 0> (reads, t, oneMinusT);
    else if constexpr (singleFrame)
        interpolated = interpolate<atStrides, 0, 2> (reads, t, oneMinusT);
    else if constexpr (singleLevel)
        interpolated = interpolate<atStrides, 0, 1> (reads, t, oneMinusT);
    else
        interpolated = interpolate<atStrides, 0, 1, 2, 3> (reads, t, oneMinusT);

    const auto read = [&interpolated] (int table) noexcept { return interpolated.of[table]; };
    return Kernel<Avx2>::blendOf<WideReadLanes, singleFrame, singleLevel> (read, u, w);
}

// Whether every one of the eight lanes' lower frame A tables lies at or before lastStridedFrom
// (none where it is null): then each of their tables at its stride lies inside the bank.
[[gnu::always_inline]] inline bool stridesInside (const EightReads& reads, const float* lastStridedFrom) noexcept
{
    if (lastStridedFrom == nullptr)
        return false;

    // Addresses fit in 63 bits, so they compare as signed numbers.
    const __m256i last = _mm256_set1_epi64x (static_cast<long long> (reinterpret_cast<std::uintptr_t> (lastStridedFrom)));
    const auto* const first = reinterpret_cast<const __m256i*> (reads.tables);
    const __m256i beyond = _mm256_or_si256 (_mm256_cmpgt_epi64 (_mm256_loadu_si256 (first), last), _mm256_cmpgt_epi64 (_mm256_loadu_si256 (first + 1), last));
    return _mm256_testz_si256 (beyond, beyond) != 0;
}

// The blend of eight lanes of which some leave out a table that others read, every table read
// at its stride: a left-out table's read is replaced by lower frame A's, the table a plan names
// there, so that each lane blends what its own tables give. frameLeftOut and levelLeftOut mark
// the lanes whose frame and level weights are 0; singleFrame and singleLevel, whether every
// lane's is.
template <bool singleFrame, bool singleLevel>
[[gnu::always_inline]] inline __m256 blendEightLeftOut (const EightReads& reads, __m256 t, __m256 oneMinusT, __m256 u, __m256 w, __m256 frameLeftOut,
                                                        __m256 levelLeftOut) noexcept
{
    static_assert (! (singleFrame && singleLevel), "a blend that leaves every table out but lower frame A's has no lane to mark");
    using E = WideReadLanes;
    TableInterpolations interpolated;

    if constexpr (singleFrame)
    {
        interpolated = interpolate<true, 0, 2> (reads, t, oneMinusT);
        interpolated.of[2] = E::selectComparedF (levelLeftOut, interpolated.of[0], interpolated.of[2]);
    }
    else if constexpr (singleLevel)
    {
        interpolated = interpolate<true, 0, 1> (reads, t, oneMinusT);
        interpolated.of[1] = E::selectComparedF (frameLeftOut, interpolated.of[0], interpolated.of[1]);
    }
    else
    {
        interpolated = interpolate<true, 0, 1, 2, 3> (reads, t, oneMinusT);
        interpolated.of[1] = E::selectComparedF (frameLeftOut, interpolated.of[0], interpolated.of[1]);
        interpolated.of[2] = E::selectComparedF (levelLeftOut, interpolated.of[0], interpolated.of[2]);
        interpolated.of[3] = E::selectComparedF (_mm256_or_ps (frameLeftOut, levelLeftOut), interpolated.of[0], interpolated.of[3]);
    }

    const auto read = [&interpolated] (int table) noexcept { return interpolated.of[table]; };
    return Kernel<Avx2>::blendOf<WideReadLanes, singleFrame, singleLevel> (read, u, w);
}

// Where the eight lanes from lane read: their tables and indices, and the fraction between each
// index's sample and the next.
struct EightPositions
{
    EightReads reads;
    __m256 t;
};

// The samples and blend of the eight lanes from lane at their positions, both groups at once,
// before the fold. lastStridedFrom: as readEightAvx2 takes it.
[[gnu::always_inline]] inline __m256 blendEightAt (const WarpedReadLanes& lanes, int lane, const EightPositions& positions, const float* lastStridedFrom) noexcept
{
    using E = WideReadLanes;
    const EightReads& reads = positions.reads;
    const __m256 t = positions.t;
    const __m256 oneMinusT = E::subF (E::setF (1.0f), t);
    const __m256 u = E::loadF (&lanes.frameWeight[lane]);
    const __m256 w = E::loadF (&lanes.levelWeight[lane]);
    const __m256 zero = E::setF (0.0f);
    const __m256 frameLeftOut = E::eqF (u, zero);
    const __m256 levelLeftOut = E::eqF (w, zero);
    const int frameZero = E::maskF (frameLeftOut);
    const int levelZero = E::maskF (levelLeftOut);
    const bool singleFrame = frameZero == E::kAllLanes;
    const bool singleLevel = levelZero == E::kAllLanes;
    __m256 y;

    if ((singleFrame || frameZero == 0) && (singleLevel || levelZero == 0))
    {
        if (singleFrame)
            y = singleLevel ? blendEight<true, true, true> (reads, t, oneMinusT, u, w) : blendEight<true, true, false> (reads, t, oneMinusT, u, w);
        else
            y = singleLevel ? blendEight<true, false, true> (reads, t, oneMinusT, u, w) : blendEight<true, false, false> (reads, t, oneMinusT, u, w);
    }
    else if (stridesInside (reads, lastStridedFrom))
    {
        // Some lanes leave out a table that others read, and every lane may read at the strides.
        if (singleFrame)
            y = blendEightLeftOut<true, false> (reads, t, oneMinusT, u, w, frameLeftOut, levelLeftOut);
        else
            y = singleLevel ? blendEightLeftOut<false, true> (reads, t, oneMinusT, u, w, frameLeftOut, levelLeftOut)
                            : blendEightLeftOut<false, false> (reads, t, oneMinusT, u, w, frameLeftOut, levelLeftOut);
    }
    else
    {
        // Some lanes leave out a table that others read: each reads its own.
        if (singleFrame)
            y = blendEight<false, true, false> (reads, t, oneMinusT, u, w);
        else
            y = singleLevel ? blendEight<false, false, true> (reads, t, oneMinusT, u, w) : blendEight<false, false, false> (reads, t, oneMinusT, u, w);
    }

    return y;
}

// The samples, blend and fold of the eight lanes from lane at their positions.
[[gnu::always_inline]] inline void blendAndFoldEight (WarpedReadLanes& lanes, int lane, const EightPositions& positions, const float* lastStridedFrom) noexcept
{
    using E = WideReadLanes;
    Kernel<Avx2>::foldInto<E> (&lanes.out[lane], blendEightAt (lanes, lane, positions, lastStridedFrom), E::loadF (&lanes.fold[lane]));
}

// What the loop over pairs of groups leaves: the pairs byGroups marks, group by group, and a
// last group past the pairs. Kept out of the loop's function, which then saves no registers.
[[gnu::noinline]] void readLeftOver (WarpedReadLanes& lanes, std::uint32_t byGroups, int paired, int readable) noexcept
{
    for (; byGroups != 0; byGroups &= byGroups - 1)
        readEachGroup (lanes, kEightLanes * std::countr_zero (byGroups));

    if (paired < readable)
        Kernel<Avx2>::readGroup (lanes, paired);
}
} // namespace
} // namespace kest::dsp::warped_read_kernels
