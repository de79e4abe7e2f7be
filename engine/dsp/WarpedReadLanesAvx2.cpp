// Compiled with AVX2 and FMA, but without contracting a product and a sum into one fused step,
// so that the reads' steps round as the scalar ones do while the power and the sine take the
// fused steps they write out: nothing here may run before the dispatcher has seen that the
// machine has them. The library's namespace takes its AVX2 name, as in VectorMathsAvx2.cpp.
#define xsimd korvane_xsimd_avx2
#include "engine/dsp/EightFloatLanes.h"
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/PowMasksAsCompared.h"
#include "engine/dsp/UnitBasePowAvx2.h"
#include "engine/dsp/VectorMathsKernels.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>
#include <limits>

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

// Where the eight lanes from lane find their samples: their tables and each lane's index into
// them, held in registers or, where indicesStored, in memory. A lane's index loads from memory in
// one step where taking it out of a register takes two: the grouped lanes' four pairs of groups
// read side by side, where the steps count more than the wait for the store, while a lone pair,
// as the own shapes read, waits on its indices on the voice's chain and keeps them in registers.
template <bool indicesStored>
struct EightReads;

template <>
struct EightReads<false>
{
    const float* const* tables; // lanes.tables[0] from the first lane; table j kLanes on
    __m128i wholeLow;
    __m128i wholeHigh;

    void take (__m128i low, __m128i high) noexcept
    {
        wholeLow = low;
        wholeHigh = high;
    }

    template <int k>
    std::uint32_t index() const noexcept
    {
        return Avx2::laneI<k % kGroup> (k < kGroup ? wholeLow : wholeHigh);
    }
};

template <>
struct EightReads<true>
{
    const float* const* tables; // as in EightReads<false>
    alignas (16) std::uint32_t whole[kEightLanes];

    void take (__m128i low, __m128i high) noexcept
    {
        _mm_store_si128 (reinterpret_cast<__m128i*> (&whole[0]), low);
        _mm_store_si128 (reinterpret_cast<__m128i*> (&whole[kGroup]), high);
    }

    template <int k>
    std::uint32_t index() const noexcept
    {
        return whole[k];
    }
};

// Lane k's sample in the given table, by its own pointer or at the table's stride from lower
// frame A's.
template <bool atStrides, int k, typename Reads>
[[gnu::always_inline]] inline const float* laneSample (const Reads& reads, int table) noexcept
{
    const std::uint32_t index = reads.template index<k>();

    if constexpr (atStrides)
        return reads.tables[k] + Kernel<Avx2>::tableStride (table) + index;
    else
        return reads.tables[WarpedReadLanes::kLanes * table + k] + index;
}

// Lane k's pair of samples in the given table, broadcast to every 64-bit slot of a register.
template <bool atStrides, int k, typename Reads>
[[gnu::always_inline]] inline __m256d broadcastPair (const Reads& reads, int table) noexcept
{
    return _mm256_broadcast_sd (reinterpret_cast<const double*> (laneSample<atStrides, k> (reads, table)));
}

// The pairs of lanes a, b, c and d in the given table, in that order of the register's 64-bit
// slots: each pair broadcast as it loads and the four taken by blends, one step each, where a
// pair loaded into half a register waited for the other half's merge and a half joined to
// another half waited three steps more.
template <bool atStrides, int a, int b, int c, int d, typename Reads>
[[gnu::always_inline]] inline __m256 fourPairs (const Reads& reads, int table) noexcept
{
    // Loaded first: some compilers make the blend a macro, whose arguments may hold no comma.
    const __m256d pairA = broadcastPair<atStrides, a> (reads, table);
    const __m256d pairB = broadcastPair<atStrides, b> (reads, table);
    const __m256d pairC = broadcastPair<atStrides, c> (reads, table);
    const __m256d pairD = broadcastPair<atStrides, d> (reads, table);
    const __m256d ab = _mm256_blend_pd (pairA, pairB, 0b0010);
    const __m256d cd = _mm256_blend_pd (pairC, pairD, 0b1000);
    return _mm256_castpd_ps (_mm256_blend_pd (ab, cd, 0b1100));
}

// The interpolations of eight lanes in each table, by the table's index.
struct TableInterpolations
{
    __m256 of[WarpedReadLanes::kTables];
};

// The interpolations by t of the eight lanes in the given tables; the others are left unset.
template <bool atStrides, int... tables, typename Reads>
[[gnu::always_inline]] inline TableInterpolations interpolate (const Reads& reads, __m256 t, __m256 oneMinusT) noexcept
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
template <bool atStrides, bool singleFrame, bool singleLevel, typename Reads>
[[gnu::always_inline]] inline __m256 blendEight (const Reads& reads, __m256 t, __m256 oneMinusT, __m256 u, __m256 w) noexcept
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
template <typename Reads>
[[gnu::always_inline]] inline bool stridesInside (const Reads& reads, const float* lastStridedFrom) noexcept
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
template <bool singleFrame, bool singleLevel, typename Reads>
[[gnu::always_inline]] inline __m256 blendEightLeftOut (const Reads& reads, __m256 t, __m256 oneMinusT, __m256 u, __m256 w, __m256 frameLeftOut,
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
template <bool indicesStored>
struct EightPositions
{
    EightReads<indicesStored> reads;
    __m256 t;
};

// The read's position in the frame of read phases p that lie within a cycle either side of the
// cycle, as the distortion leaves phases that the warps wrapped: the wrap's p less its floor is
// then p with a cycle added below 0, one taken away from 1 on, and p itself between, each sum
// rounded as the floor's subtraction rounds it; and since the frame's size is a power of two,
// scaling p before the sum instead of after it changes no bit. The cycle comes from a compare
// and p's sign beside the scaling, where the floor's rounding and the subtraction stood on the
// read's chain, as did the compare that takes to 0 a sliver below 0 whose sum rounds up to the
// cycle's end. That sliver, and -0, give the frame's end here, and a phase outside those cycles,
// or not a number, a position outside the frame: outsideFrame sends them to the general read.
[[gnu::always_inline]] inline __m256d positionWithinACycle (__m256d p) noexcept
{
    const __m256d frame = Avx2::setD (kFrameSize);
    const __m256d fromOne = Avx2::andD (Avx2::geD (p, Avx2::setD (1.0)), Avx2::setD (-kFrameSize));
    return Avx2::addD (Avx2::mulD (p, frame), _mm256_blendv_pd (fromOne, frame, p));
}

// Whether some lane of the positions low and high lies outside [0, kLastIndex) or is not a
// number: a compare that lets NaN through takes the upper bound, and the positions' own signs
// the lower one, since none of them is -0.
[[gnu::always_inline]] inline bool outsideFrame (__m256d low, __m256d high) noexcept
{
    const __m256d lastIndex = Avx2::setD (kLastIndex);
    const __m256d beyond = _mm256_or_pd (_mm256_cmp_pd (low, lastIndex, _CMP_NLT_UQ), _mm256_cmp_pd (high, lastIndex, _CMP_NLT_UQ));
    return Avx2::maskD (_mm256_or_pd (beyond, _mm256_or_pd (low, high))) != 0;
}

// The positions of the eight lanes from lane, each group's phase steps in double precision as
// the four-lane read takes them: phase (k) and sine (k) give the phases of the lanes from
// lane + k and their sines, which the distortion alone takes. Returns false where some lane
// stands at a table's last index, having set the positions all the same where mostlyInside, whose
// positions all lie inside the frame, and nothing otherwise. mostlyInside: whether the caller's
// read phases nearly always lie inside the cycle, as the own shapes' do, where the extra
// oscillators' leave it on most calls.
template <bool mostlyInside, typename Phase, typename Sine, bool indicesStored>
[[gnu::always_inline]] inline bool takeEightPositionsOf (const WarpedReadLanes& lanes, int lane, Phase&& phase, Sine&& sine,
                                                         EightPositions<indicesStored>& positions) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;

    // One look at the eight lanes' distortions: mostly every lane or none sets one.
    const __m256 distortion = E::loadF (&lanes.distortion[lane]);
    const __m256 distortionSet = E::neF (distortion, E::setF (0.0f));
    const int distortedLanes = E::maskF (distortionSet);
    __m256d low = phase (0);
    __m256d high = phase (kGroup);

    // Every position lies in [0, kFrameSize), not -0, so its floor is the index it truncates
    // to: one rounding instead of the conversion there and back, off the index's own chain.
    const auto take = [&] () noexcept
    {
        positions.reads.tables = &lanes.tables[0][lane];
        positions.reads.take (Avx2::truncate (low), Avx2::truncate (high));
        positions.t = E::join (Avx2::toFloat (Avx2::subD (low, Avx2::floorD (low))), Avx2::toFloat (Avx2::subD (high, Avx2::floorD (high))));
    };

    if constexpr (mostlyInside)
    {
        const __m256d frame = Avx2::setD (kFrameSize);
        const __m256d zeroD = Avx2::setD (0.0);

        // The read's wrap leaves a phase inside (0, 1) as it is: one look at all eight lanes,
        // which the branch predicts, keeps the wrap's floor, subtraction and compare off the
        // read's chain, which the voice's next stage waits on. shifted: every lane's phase
        // shifted by its distortion, as the wrap takes it.
        const auto shifted = [&] (__m256d& lowShifted, __m256d& highShifted) noexcept
        {
            lowShifted = K::distortedBy (low, E::low (distortion), sine (0));
            highShifted = K::distortedBy (high, E::high (distortion), sine (kGroup));
        };
        const auto insideEveryLane = [&] (__m256d first, __m256d second, __m256d end) noexcept
        {
            const __m256d inside = Avx2::andD (Avx2::andD (Avx2::gtD (first, zeroD), Avx2::ltD (first, end)), Avx2::andD (Avx2::gtD (second, zeroD), Avx2::ltD (second, end)));
            return Avx2::maskD (inside) == Avx2::kAllLanes;
        };

        if (distortedLanes == E::kAllLanes)
        {
            // The frame's size is a power of two, so the phase and the shift scaled by it before
            // their sum, the shift's factor scaled exactly, give the scaled sum's very bits, and
            // the scaling moves off the chain from the sine to the read. A shift below the
            // smallest normal double, which scaling it after its rounding could part from, comes
            // only from a phase within about as much of 0, whose position gives index 0 and a
            // fraction of 0 either way, in the frame or through the wrap.
            const auto shiftScaled = [frame] (__m128 d) noexcept { return Avx2::mulD (Avx2::mulD (Avx2::setD (0.45), Avx2::toDouble (d)), frame); };
            const __m256d lowPosition = Avx2::addD (Avx2::mulD (low, frame), Avx2::mulD (shiftScaled (E::low (distortion)), sine (0)));
            const __m256d highPosition = Avx2::addD (Avx2::mulD (high, frame), Avx2::mulD (shiftScaled (E::high (distortion)), sine (kGroup)));

            if (insideEveryLane (lowPosition, highPosition, frame))
            {
                low = lowPosition;
                high = highPosition;
            }
            else
            {
                shifted (low, high);
                low = Avx2::mulD (K::fractionalPart (low), frame);
                high = Avx2::mulD (K::fractionalPart (high), frame);
            }
        }
        else
        {
            if (distortedLanes != 0)
            {
                __m256d lowShifted;
                __m256d highShifted;
                shifted (lowShifted, highShifted);
                low = Avx2::selectD (Avx2::widen (E::low (distortionSet)), lowShifted, low);
                high = Avx2::selectD (Avx2::widen (E::high (distortionSet)), highShifted, high);
            }

            if (! insideEveryLane (low, high, Avx2::setD (1.0)))
            {
                low = K::fractionalPart (low);
                high = K::fractionalPart (high);
            }

            low = Avx2::mulD (low, frame);
            high = Avx2::mulD (high, frame);
        }

        // A position at the last index or past it, never at the frame's end, has that index;
        // the positions are taken all the same, for a caller that reads them there, on a path of
        // their own that leaves the branch where it stood.
        const __m256d lastIndex = Avx2::setD (kLastIndex);

        if (Avx2::maskD (_mm256_or_pd (Avx2::geD (low, lastIndex), Avx2::geD (high, lastIndex))) != 0) [[unlikely]]
        {
            take();
            return false;
        }
    }
    else
    {
        if (distortedLanes == E::kAllLanes)
        {
            low = K::distortedBy (low, E::low (distortion), sine (0));
            high = K::distortedBy (high, E::high (distortion), sine (kGroup));
        }
        else if (distortedLanes != 0)
        {
            low = Avx2::selectD (Avx2::widen (E::low (distortionSet)), K::distortedBy (low, E::low (distortion), sine (0)), low);
            high = Avx2::selectD (Avx2::widen (E::high (distortionSet)), K::distortedBy (high, E::high (distortion), sine (kGroup)), high);
        }

        low = positionWithinACycle (low);
        high = positionWithinACycle (high);

        // As above, and a phase that positionWithinACycle leaves outside the frame, or at its
        // end, goes to the general read with the others.
        if (outsideFrame (low, high))
            return false;
    }

    take();
    return true;
}

// takeEightPositionsOf the lanes' phases and sines as they stand.
template <bool mostlyInside, bool indicesStored>
[[gnu::always_inline]] inline bool takeEightPositions (const WarpedReadLanes& lanes, int lane, EightPositions<indicesStored>& positions) noexcept
{
    const auto phase = [&lanes, lane] (int k) noexcept { return Avx2::loadD (&lanes.phase[lane + k]); };
    const auto sine = [&lanes, lane] (int k) noexcept { return Avx2::loadD (&lanes.sine[lane + k]); };
    return takeEightPositionsOf<mostlyInside> (lanes, lane, phase, sine, positions);
}

// The samples, blend and fold of the eight lanes from lane at their positions, both groups at
// once. lastStridedFrom: as readEightAvx2 takes it.
template <bool indicesStored>
[[gnu::always_inline]] inline void blendAndFoldEight (WarpedReadLanes& lanes, int lane, const EightPositions<indicesStored>& positions,
                                                      const float* lastStridedFrom) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    const EightReads<indicesStored>& reads = positions.reads;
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

    K::foldInto<E> (&lanes.out[lane], y, E::loadF (&lanes.fold[lane]));
}

// The read of the eight lanes from lane: their positions, then their samples, blend and fold.
// Returns false, having written nothing, where some lane stands at a table's last index.
// mostlyInside, indicesStored and lastStridedFrom: as the two steps take them.
template <bool mostlyInside, bool indicesStored>
[[gnu::always_inline]] inline bool readEightLanes (WarpedReadLanes& lanes, int lane, const float* lastStridedFrom) noexcept
{
    EightPositions<indicesStored> positions;

    if (! takeEightPositions<mostlyInside> (lanes, lane, positions))
        return false;

    blendAndFoldEight (lanes, lane, positions, lastStridedFrom);
    return true;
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

// Kernel::asymmetric of four lanes that all set an asymmetry, with two steps fewer after the
// division, which the chain from the phase to the read waits on: no select keeps a lane that
// sets none, and the half the side from m on adds goes in as a sum, the side before m adding
// +0, instead of a select between the quotient and its sum. That +0 turns a quotient of -0,
// from a phase of -0, into +0, which the sync's wrap, the sine's distortion and the read's
// wrap after it take alike.
[[gnu::always_inline]] inline __m256d asymmetricEveryLane (__m256d p, __m128 asymmetry) noexcept
{
    const __m256d half = Avx2::setD (0.5);
    const __m256d m = Avx2::addD (Avx2::mulD (Avx2::setD (0.49), Avx2::toDouble (asymmetry)), half);
    const __m256d before = Avx2::ltD (p, m);
    const __m256d numerator = Avx2::selectComparedD (before, Avx2::mulD (half, p), Avx2::mulD (half, Avx2::subD (p, m)));
    const __m256d quotient = Avx2::divD (numerator, Avx2::selectComparedD (before, m, Avx2::subD (Avx2::setD (1.0), m)));
    return Avx2::addD (quotient, _mm256_andnot_pd (before, half));
}

// The warps of the eight lanes from lane, whose phases low and high hold: one look at their
// asymmetries and syncs tells which warps run. zeroSignsFree: the phases go on only to the sine
// and the read, where a zero's sign makes no difference, and may take asymmetricEveryLane.
template <bool zeroSignsFree = false>
[[gnu::always_inline]] inline void warpEightPhases (const WarpedReadLanes& lanes, int lane, __m256d& low, __m256d& high) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;

    const __m256 asymmetry = E::loadF (&lanes.asymmetry[lane]);
    const __m256 asymmetrySet = E::neF (asymmetry, E::setF (0.0f));
    const int asymmetric = E::maskF (asymmetrySet);

    if (zeroSignsFree && asymmetric == E::kAllLanes)
    {
        low = asymmetricEveryLane (low, E::low (asymmetry));
        high = asymmetricEveryLane (high, E::high (asymmetry));
    }
    else
    {
        if ((asymmetric & Avx2::kAllLanes) != 0)
            low = K::asymmetric (low, E::low (asymmetry), E::low (asymmetrySet));

        if ((asymmetric >> kGroup) != 0)
            high = K::asymmetric (high, E::high (asymmetry), E::high (asymmetrySet));
    }

    const __m256 sync = E::loadF (&lanes.sync[lane]);
    const __m256 syncSet = E::neF (sync, E::setF (1.0f));
    const int synced = E::maskF (syncSet);

    if (synced == E::kAllLanes)
    {
        low = K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::low (sync)), low));
        high = K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::high (sync)), high));
    }
    else if (synced != 0)
    {
        low = K::synced (low, E::low (sync), E::low (syncSet), synced & Avx2::kAllLanes);
        high = K::synced (high, E::high (sync), E::high (syncSet), synced >> kGroup);
    }
}

// warpEightPhases of the lanes' phases, in place.
[[gnu::always_inline]] inline void warpEightLanes (WarpedReadLanes& lanes, int lane) noexcept
{
    __m256d low = Avx2::loadD (&lanes.phase[lane]);
    __m256d high = Avx2::loadD (&lanes.phase[lane + kGroup]);
    warpEightPhases (lanes, lane, low, high);
    Avx2::storeD (&lanes.phase[lane], low);
    Avx2::storeD (&lanes.phase[lane + kGroup], high);
}

// The grouped lanes' warps pair by pair, each pair taking its own look at which warps run. Kept
// out of the entry, whose look at all the lanes would otherwise share its compares with these
// and hold them, and every pair's phases, on the stack.
[[gnu::noinline]] void warpGroupedByPairs (WarpedReadLanes& lanes) noexcept
{
#pragma GCC unroll 4
    for (int lane = 0; lane < kGroupedWarpLanes; lane += kEightLanes)
        warpEightLanes (lanes, lane);
}

// The pairs of groups whose phases some lane moved out of the cycle, marked by the pair's first
// group, each of whose phases the loop stored as it moved on: every one of those groups wraps
// its phases and closes its cycles as the loop would have, after it, which then calls nothing
// and keeps what it holds in registers. No other group's step reads what these write.
[[gnu::noinline]] void moveOnAcrossPairs (const GroupRunningState* groups, std::uint32_t crossed) noexcept
{
    using K = Kernel<Avx2>;

    for (; crossed != 0; crossed &= crossed - 1)
    {
        const int g = std::countr_zero (crossed);

        for (int h = g; h < g + 2; ++h)
        {
            const __m256d next = Avx2::loadD (groups[h].phase);
            K::moveOnAcross (groups[h], next, K::insideCycle (next));
        }
    }
}

// advanceAvx2's steps for groupCount groups: a caller that knows the count hands it as a
// constant, and the loop over the pairs is laid out in full.
[[gnu::always_inline]] inline void advancePairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                                 int groupCount, GroupOutputs& out) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    std::uint32_t crossed = 0;
    int g = 0;

    for (; g + 1 < groupCount; g += 2)
    {
        const int lane = kGroup * g;
        // The pointers taken once: the stores below could otherwise alias them.
        const GroupRunningState first = groups[g];
        const GroupRunningState second = groups[g + 1];
        const __m256 o = E::loadF (&kept.lanes.out[lane]);
        const __m256 e = E::loadF (enabled + lane);
        const __m256 raw = E::mulF (e, o);
        const __m256 means = E::join (_mm_loadu_ps (first.cycleMean), _mm_loadu_ps (second.cycleMean));
        E::storeF (&out.raw[lane], raw);
        E::storeF (&out.dcFree[lane], E::mulF (E::subF (o, means), e));
        E::storeF (&out.levelled[lane], E::mulF (raw, E::loadF (level + lane)));

        const __m256d firstNext = K::joinCycle (kept, first, lane, E::low (o));
        const __m256d secondNext = K::joinCycle (kept, second, lane + kGroup, E::high (o));
        Avx2::storeD (first.phase, firstNext);
        Avx2::storeD (second.phase, secondNext);

        if (Avx2::maskD (Avx2::andD (K::insideCycle (firstNext), K::insideCycle (secondNext))) != Avx2::kAllLanes)
            crossed |= 1u << g;
    }

    if (crossed != 0)
        moveOnAcrossPairs (groups, crossed);

    if (g < groupCount)
        K::advanceGroup (kept, enabled, level, groups, g, out);
}

// advancePairs for a full mix's grouped extra oscillators, the count a constant, and for any
// other count: functions of their own, so that the grouped one saves only the registers its
// pairs take, where the general loop's last group calls out.
[[gnu::noinline]] void advanceGroupedPairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                            GroupOutputs& out) noexcept
{
    advancePairs (kept, enabled, level, groups, kGroupedWarpLanes / kGroup, out);
}

[[gnu::noinline]] void advanceAnyPairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                        int groupCount, GroupOutputs& out) noexcept
{
    advancePairs (kept, enabled, level, groups, groupCount, out);
}

// The reads of the lanes up to count, as readAvx2 takes them. The lanes up to a whole group hold
// readable inputs. The pairs of groups that some lane's table end sends group by group are read
// after the loop, which then calls nothing and keeps its constants in registers.
[[gnu::always_inline]] inline void readPairs (WarpedReadLanes& lanes, int count) noexcept
{
    const int readable = (count + kGroup - 1) & ~(kGroup - 1);
    const int paired = readable & ~(kEightLanes - 1);
    std::uint32_t byGroups = 0;

    for (int lane = 0; lane < paired; lane += kEightLanes)
        byGroups |= (readEightLanes<false, true> (lanes, lane, nullptr) ? 0u : 1u) << (lane / kEightLanes);

    if (byGroups != 0 || paired < readable)
        readLeftOver (lanes, byGroups, paired, readable);
}

// readPairs for the grouped extra oscillators' lanes, and for any other count. The grouped
// lanes take every pair's positions before any pair's samples: each pair's read is one long
// chain, and taken pair by pair, the chains waiting on their loads, blends and folds filled the
// core's queues before the later pairs' first steps could start beside them; so the positions'
// steps of all four run side by side, and then the samples' steps of all four. A pair in which
// some lane stands at a table's last index is read group by group after the others, as readPairs
// leaves it.
[[gnu::noinline]] void readGroupedPairs (WarpedReadLanes& lanes) noexcept
{
    constexpr int kPairs = kGroupedWarpLanes / kEightLanes;
    EightPositions<true> positions[kPairs];
    std::uint32_t byGroups = 0;

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
        byGroups |= (takeEightPositions<false> (lanes, kEightLanes * pair, positions[pair]) ? 0u : 1u) << pair;

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
        if (((byGroups >> pair) & 1u) == 0)
            blendAndFoldEight (lanes, kEightLanes * pair, positions[pair], nullptr);

    if (byGroups != 0)
        readLeftOver (lanes, byGroups, kGroupedWarpLanes, kGroupedWarpLanes);
}

constexpr int kGroupedPairs = kGroupedWarpLanes / kEightLanes;

// The positions of the grouped lanes' pair from lane, in low and high: each lane's phase, with
// the distortion's shift where distorted, within a cycle either side of the cycle, scaled to
// the frame.
template <bool distorted>
[[gnu::always_inline]] inline void groupedPairPositions (const WarpedReadLanes& lanes, int lane, __m256d& low, __m256d& high) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    low = Avx2::loadD (&lanes.phase[lane]);
    high = Avx2::loadD (&lanes.phase[lane + kGroup]);

    if constexpr (distorted)
    {
        const __m256 distortion = E::loadF (&lanes.distortion[lane]);
        low = K::distortedBy (low, E::low (distortion), Avx2::loadD (&lanes.sine[lane]));
        high = K::distortedBy (high, E::high (distortion), Avx2::loadD (&lanes.sine[lane + kGroup]));
    }

    low = positionWithinACycle (low);
    high = positionWithinACycle (high);
}

// Whether every lane of the grouped lanes' pair from lane lies inside the frame, [0, kFrameSize)
// and a number: a pair whose look at the positions found some lane at the last index or past it
// is then read here, its lanes at the last index taking the table's first sample as the next.
template <bool distorted>
[[gnu::noinline]] bool groupedPairInsideFrame (const WarpedReadLanes& lanes, int lane) noexcept
{
    __m256d low;
    __m256d high;
    groupedPairPositions<distorted> (lanes, lane, low, high);
    const __m256d frame = Avx2::setD (kFrameSize);
    const __m256d beyond = _mm256_or_pd (_mm256_cmp_pd (low, frame, _CMP_NLT_UQ), _mm256_cmp_pd (high, frame, _CMP_NLT_UQ));
    return Avx2::maskD (_mm256_or_pd (beyond, _mm256_or_pd (low, high))) == 0;
}

// blendEight of eight lanes inside the frame of which some stand at a table's last index: the
// general read's blend there, each lane's pair of samples taken one by one from its own tables,
// the next after the last index the table's first, for each group of four.
[[gnu::noinline]] __m256 blendEightAtTableEnd (const WarpedReadLanes& lanes, int lane, const EightReads<true>& reads, __m256 t, __m256 oneMinusT,
                                               __m256 u, __m256 w) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    const __m128i wholeLow = _mm_load_si128 (reinterpret_cast<const __m128i*> (&reads.whole[0]));
    const __m128i wholeHigh = _mm_load_si128 (reinterpret_cast<const __m128i*> (&reads.whole[kGroup]));
    const __m128 low = K::blendAtTableEnd (lanes, lane, wholeLow, E::low (t), E::low (oneMinusT), E::low (u), E::low (w));
    const __m128 high = K::blendAtTableEnd (lanes, lane + kGroup, wholeHigh, E::high (t), E::high (oneMinusT), E::high (u), E::high (w));
    return E::join (low, high);
}

// readGroupedPairs for lanes that take alike what the template arguments say: every lane the
// distortion or none, and every lane or none leaves frame B out, and the upper level likewise.
// Without those looks, each pair's positions, blend and fold are taken as readGroupedPairs takes
// them, but for one look at all the pairs' positions, and another at all their folds' phases,
// where each pair took its own between its steps and the next pair's: a pair in which some lane
// stands outside the frame is read group by group after the others, one with a lane at the last
// index takes its samples one by one in its place, and
// where some lane's fold leaves the range the fold's one wrap takes, every pair takes the general
// fold.
template <bool distorted, bool singleFrame, bool singleLevel>
[[gnu::noinline]] void readGroupedAlike (WarpedReadLanes& lanes) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    EightPositions<true> positions[kGroupedPairs];
    __m256d outside[kGroupedPairs];

#pragma GCC unroll 4
    for (int pair = 0; pair < kGroupedPairs; ++pair)
    {
        const int lane = kEightLanes * pair;
        __m256d low;
        __m256d high;
        groupedPairPositions<distorted> (lanes, lane, low, high);

        // As takeEightPositionsOf takes them, outsideFrame's compares and signs kept by pair.
        const __m256d lastIndex = Avx2::setD (kLastIndex);
        const __m256d beyond = _mm256_or_pd (_mm256_cmp_pd (low, lastIndex, _CMP_NLT_UQ), _mm256_cmp_pd (high, lastIndex, _CMP_NLT_UQ));
        outside[pair] = _mm256_or_pd (beyond, _mm256_or_pd (low, high));

        positions[pair].reads.tables = &lanes.tables[0][lane];
        positions[pair].reads.take (Avx2::truncate (low), Avx2::truncate (high));
        positions[pair].t = E::join (Avx2::toFloat (Avx2::subD (low, Avx2::floorD (low))), Avx2::toFloat (Avx2::subD (high, Avx2::floorD (high))));
    }

    // The pairs with some lane at the last index or outside the frame: those inside it blend
    // their samples one by one (atTableEnd), the others are read group by group (byGroups).
    std::uint32_t atTableEnd = 0;
    std::uint32_t byGroups = 0;

    if (Avx2::maskD (_mm256_or_pd (_mm256_or_pd (outside[0], outside[1]), _mm256_or_pd (outside[2], outside[3]))) != 0)
    {
#pragma GCC unroll 1
        for (int pair = 0; pair < kGroupedPairs; ++pair)
            if (Avx2::maskD (outside[pair]) != 0)
                (groupedPairInsideFrame<distorted> (lanes, kEightLanes * pair) ? atTableEnd : byGroups) |= 1u << pair;
    }

    // Each pair's blend with its tables at their strides, as blendAndFoldEight reads them where no
    // lane leaves out a table that another reads, and foldInto's phase with its look at the range.
    // A pair read group by group takes its place with the value 0, inside the range.
    const __m256 one = E::setF (1.0f);
    __m256 y[kGroupedPairs];
    __m256 phase4[kGroupedPairs];
    __m256 inRange = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));

#pragma GCC unroll 4
    for (int pair = 0; pair < kGroupedPairs; ++pair)
    {
        const int lane = kEightLanes * pair;
        const __m256 t = positions[pair].t;
        const __m256 oneMinusT = E::subF (one, t);
        const __m256 u = E::loadF (&lanes.frameWeight[lane]);
        const __m256 w = E::loadF (&lanes.levelWeight[lane]);

        if ((((byGroups | atTableEnd) >> pair) & 1u) == 0) [[likely]]
        {
            y[pair] = blendEight<true, singleFrame, singleLevel> (positions[pair].reads, t, oneMinusT, u, w);
        }
        else if (((byGroups >> pair) & 1u) != 0)
        {
            y[pair] = E::setF (0.0f);
            phase4[pair] = one;
            continue;
        }
        else
        {
            y[pair] = blendEightAtTableEnd (lanes, lane, positions[pair].reads, t, oneMinusT, u, w);
        }

        phase4[pair] = E::addF (E::mulF (y[pair], E::addF (E::loadF (&lanes.fold[lane]), one)), one);
        inRange = E::andF (inRange, E::ltF (E::absF (phase4[pair]), E::setF (4.0f)));
    }

    if (E::maskF (inRange) == E::kAllLanes)
    {
#pragma GCC unroll 4
        for (int pair = 0; pair < kGroupedPairs; ++pair)
        {
            const __m256 wrapped4 = E::selectNegativeF (phase4[pair], E::addF (phase4[pair], E::setF (4.0f)), phase4[pair]);
            E::storeF (&lanes.out[kEightLanes * pair], E::subF (one, E::absF (E::subF (wrapped4, E::setF (2.0f)))));
        }
    }
    else
    {
#pragma GCC unroll 4
        for (int pair = 0; pair < kGroupedPairs; ++pair)
            K::foldInto<E> (&lanes.out[kEightLanes * pair], y[pair], E::loadF (&lanes.fold[kEightLanes * pair]));
    }

    if (byGroups != 0)
        readLeftOver (lanes, byGroups, kGroupedWarpLanes, kGroupedWarpLanes);
}

using GroupedAlikeRead = void (*) (WarpedReadLanes&) noexcept;

// Indexed by 4 distorted + 2 singleFrame + singleLevel.
constexpr GroupedAlikeRead kGroupedAlikeReads[] {
    &readGroupedAlike<false, false, false>, &readGroupedAlike<false, false, true>, &readGroupedAlike<false, true, false>,
    &readGroupedAlike<false, true, true>,   &readGroupedAlike<true, false, false>, &readGroupedAlike<true, false, true>,
    &readGroupedAlike<true, true, false>,   &readGroupedAlike<true, true, true>,
};

[[gnu::noinline]] void readAnyPairs (WarpedReadLanes& lanes, int count) noexcept
{
    readPairs (lanes, count);
}

// The phases of groupCount groups, as takePhasesAvx2 takes them: two groups at once, as mostly
// both groups' phases stand inside the cycle.
[[gnu::always_inline]] inline void takePhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    using K = Kernel<Avx2>;
    int g = 0;

    for (; g + 1 < groupCount; g += 2)
    {
        const __m256d first = Avx2::loadD (groups[g].phase);
        const __m256d second = Avx2::loadD (groups[g + 1].phase);
        const __m256d firstInside = K::insideCycle (first);
        const __m256d secondInside = K::insideCycle (second);
        double* const phases = &lanes.phase[kGroup * g];

        if (Avx2::maskD (Avx2::andD (firstInside, secondInside)) == Avx2::kAllLanes)
        {
            Avx2::storeD (phases, first);
            Avx2::storeD (phases + kGroup, second);
        }
        else
        {
            Avx2::storeD (phases, K::wrapOutside (first, firstInside));
            Avx2::storeD (phases + kGroup, K::wrapOutside (second, secondInside));
        }
    }

    if (g < groupCount)
        K::takePhase (lanes, groups, g);
}

// takePhasePairs for the grouped extra oscillators' groups, the count a constant, and for any other.
[[gnu::noinline]] void takeGroupedPhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups) noexcept
{
    takePhasePairs (lanes, groups, kGroupedWarpLanes / kGroup);
}

[[gnu::noinline]] void takeAnyPhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    takePhasePairs (lanes, groups, groupCount);
}

// The blend and fold of the eight lanes from 0 at positions inside the frame of which some stand
// at a table's last index, group by group as the general read takes a group there: each lane's
// pair of samples one by one from its own tables, the table's first after its last index.
[[gnu::noinline]] void blendAndFoldAtTableEnd (WarpedReadLanes& lanes, const EightPositions<false>& positions) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    const __m256 t = positions.t;
    const __m256 oneMinusT = E::subF (E::setF (1.0f), t);
    const __m256 u = E::loadF (&lanes.frameWeight[0]);
    const __m256 w = E::loadF (&lanes.levelWeight[0]);
    const __m128 low = K::blendAtTableEnd (lanes, 0, positions.reads.wholeLow, E::low (t), E::low (oneMinusT), E::low (u), E::low (w));
    const __m128 high = K::blendAtTableEnd (lanes, kGroup, positions.reads.wholeHigh, E::high (t), E::high (oneMinusT), E::high (u), E::high (w));
    K::foldInto<Avx2> (&lanes.out[0], low, Avx2::loadF (&lanes.fold[0]));
    K::foldInto<Avx2> (&lanes.out[kGroup], high, Avx2::loadF (&lanes.fold[kGroup]));
}

// The steps of the eight lanes whose phases low and high hold, as renderEightAvx2 takes them.
// phasesAt: where those phases also lie in memory, as the modulator's do, or null, as the
// carrier's, which the call takes in registers.
[[gnu::always_inline]] inline void renderEightFrom (WarpedReadLanes& lanes, __m256d low, __m256d high, const double* phasesAt, const double* exponent,
                                                    EightStages stages, const float* lastStridedFrom) noexcept
{
    using Batch = xsimd::batch<double, vector_kernels::Avx2Arch>;
    using Power = vector_kernels::TablePowAvx2<false>;
    static_assert (2 * Batch::size == kEightLanes, "eight lanes fill two registers");

    if (stages.bent)
    {
        const std::array<Batch, 2> bases { Batch (low), Batch (high) };
        const Batch smallestNormal (std::numeric_limits<double>::min());
        const auto anySubnormal = bases[0] < smallestNormal || bases[1] < smallestNormal;
        const auto take = [&low, &high] (std::size_t r, const Batch& powers) noexcept { (r == 0 ? low : high) = powers; };

        // Phases in memory give each lane's row of the logarithm's table by a scalar load and
        // three steps, where taking it out of the register took as many steps and one or two
        // moves across, all on the chain to the power.
        if (phasesAt != nullptr)
            vector_kernels::powOfRegisters<vector_kernels::Avx2Arch, Power> (bases, anySubnormal, exponent, take,
                                                                             [phasesAt] (std::size_t r, const Batch& base, const Batch& exponents) noexcept
                                                                             { return Power::ofNormalBasesAt (phasesAt + Batch::size * r, base, exponents); });
        else
            vector_kernels::powOfRegisters<vector_kernels::Avx2Arch, Power> (bases, anySubnormal, exponent, take);
    }

    if (stages.shifted)
        warpEightPhases<true> (lanes, 0, low, high);

    __m256d sineLow;
    __m256d sineHigh;

    if (stages.distorted)
    {
        sineLow = vector_kernels::sinTwoPiOfPhase<vector_kernels::Avx2Arch> (Batch (low));
        sineHigh = vector_kernels::sinTwoPiOfPhase<vector_kernels::Avx2Arch> (Batch (high));
    }
    else
    {
        sineLow = Avx2::loadD (&lanes.sine[0]);
        sineHigh = Avx2::loadD (&lanes.sine[kGroup]);
    }

    const auto phase = [low, high] (int k) noexcept { return k == 0 ? low : high; };
    const auto sine = [sineLow, sineHigh] (int k) noexcept { return k == 0 ? sineLow : sineHigh; };
    EightPositions<false> positions;

    if (takeEightPositionsOf<true> (lanes, 0, phase, sine, positions))
    {
        blendAndFoldEight (lanes, 0, positions, lastStridedFrom);
        return;
    }

    // Some lane stands at a table's last index: the positions taken, read group by group.
    blendAndFoldAtTableEnd (lanes, positions);
}
} // namespace

void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    // Two groups at once.
    const int readable = (count + kGroup - 1) & ~(kGroup - 1);
    const int paired = readable & ~(kEightLanes - 1);

    for (int lane = 0; lane < paired; lane += kEightLanes)
        warpEightLanes (lanes, lane);

    if (paired < readable)
        Kernel<Avx2>::warpGroup (lanes, paired);
}

void warpEightAvx2 (WarpedReadLanes& lanes) noexcept
{
    warpEightLanes (lanes, 0);
}

void warpGroupedAvx2 (WarpedReadLanes& lanes) noexcept
{
    static_assert (kGroupedWarpLanes % kEightLanes == 0, "the grouped lanes fill whole pairs of groups");
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    constexpr int kPairs = kGroupedWarpLanes / kEightLanes;

    // One look at all the lanes: a full mix's extra oscillators mostly sync every lane and leave
    // the asymmetry out of all, and then no pair needs its own looks.
    __m256 sync[kPairs];
    __m256 anyAsymmetric = E::setF (0.0f);
    __m256 everySynced = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
    {
        sync[pair] = E::loadF (&lanes.sync[kEightLanes * pair]);
        anyAsymmetric = _mm256_or_ps (anyAsymmetric, E::neF (E::loadF (&lanes.asymmetry[kEightLanes * pair]), E::setF (0.0f)));
        everySynced = E::andF (everySynced, E::neF (sync[pair], E::setF (1.0f)));
    }

    if (E::maskF (anyAsymmetric) == 0 && E::maskF (everySynced) == E::kAllLanes)
    {
#pragma GCC unroll 4
        for (int pair = 0; pair < kPairs; ++pair)
        {
            double* const phase = &lanes.phase[kEightLanes * pair];
            Avx2::storeD (phase, K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::low (sync[pair])), Avx2::loadD (phase))));
            Avx2::storeD (phase + kGroup, K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::high (sync[pair])), Avx2::loadD (phase + kGroup))));
        }

        return;
    }

    warpGroupedByPairs (lanes);
}

void readEightAvx2 (WarpedReadLanes& lanes, const float* lastStridedFrom) noexcept
{
    if (! readEightLanes<true, false> (lanes, 0, lastStridedFrom))
        readEachGroup (lanes, 0);
}

void renderEightAvx2 (WarpedReadLanes& lanes, const double* exponent, EightStages stages, const float* lastStridedFrom) noexcept
{
    // The phases come from stores of two lanes each, just before the call: each half loads
    // straight from its store, where a wide load of two such stores waits for both to reach the
    // cache.
    renderEightFrom (lanes, _mm256_loadu2_m128d (&lanes.phase[2], &lanes.phase[0]), _mm256_loadu2_m128d (&lanes.phase[kGroup + 2], &lanes.phase[kGroup]),
                     lanes.phase, exponent, stages, lastStridedFrom);
}

bool renderCarrierEightAvx2 (WarpedReadLanes& lanes, const float* modulatorOut, const CarrierPhaseSources& sources, const double* exponent, EightStages stages,
                             const float* lastStridedFrom) noexcept
{
    // Each group's offsets in a register of their own, from loads of their own, where the upper
    // group's, taken from a wide register, waited on its extraction on the chain.
    const auto offsetOf = [&] (int lane) noexcept
    {
        return Avx2::addF (Avx2::mulF (Avx2::loadF (modulatorOut + lane), Avx2::loadF (&sources.depth[lane])), Avx2::loadF (&sources.extra[lane]));
    };
    const __m256d low = Avx2::addD (Avx2::loadD (&sources.phase[0]), Avx2::toDouble (offsetOf (0)));
    const __m256d high = Avx2::addD (Avx2::loadD (&sources.phase[kGroup]), Avx2::toDouble (offsetOf (kGroup)));

    const auto inRange = [] (__m256d sum) noexcept { return Avx2::andD (Avx2::geD (sum, Avx2::setD (-1.0)), Avx2::ltD (sum, Avx2::setD (2.0))); };

    if (Avx2::maskD (Avx2::andD (inRange (low), inRange (high))) != Avx2::kAllLanes)
        return false;

    // Below the cycle a sum takes one cycle more, which may round up to 1 and then wraps to 0;
    // from 1 on, one less, which is exact below 2. A sum rounds up to 1 exactly from -2^-54 on,
    // whose tie rounds to the even 1, so the wrap compares the sum itself, beside the addition,
    // rather than the addition's result after it.
    constexpr double kLowestRoundingUpToOne = -0x1p-54;
    const auto wrap = [] (__m256d sum) noexcept
    {
        const __m256d one = Avx2::setD (1.0);
        const __m256d raisedWrapped = _mm256_andnot_pd (Avx2::geD (sum, Avx2::setD (kLowestRoundingUpToOne)), Avx2::addD (sum, one));
        const __m256d fromOne = Avx2::selectComparedD (Avx2::geD (sum, one), Avx2::subD (sum, one), sum);
        return Avx2::selectComparedD (Avx2::ltD (sum, Avx2::setD (0.0)), raisedWrapped, fromOne);
    };

    renderEightFrom (lanes, wrap (low), wrap (high), nullptr, exponent, stages, lastStridedFrom);
    return true;
}

void readGroupedAvx2 (WarpedReadLanes& lanes, GroupedLanesAlike alike) noexcept
{
    if (alike.alike)
        kGroupedAlikeReads[(alike.distorted ? 4 : 0) + (alike.singleFrame ? 2 : 0) + (alike.singleLevel ? 1 : 0)](lanes);
    else
        readGroupedPairs (lanes);
}

void readAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    // A full mix's grouped extra oscillators read exactly their lanes, whose count the loop then
    // takes as it stands.
    if (count == kGroupedWarpLanes)
        readGroupedPairs (lanes);
    else
        readAnyPairs (lanes, count);
}

void takePhasesAvx2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    // As in readAvx2, the grouped extra oscillators' count taken as it stands.
    if (groupCount == kGroupedWarpLanes / kGroup)
        takeGroupedPhasePairs (lanes, groups);
    else
        takeAnyPhasePairs (lanes, groups, groupCount);
}

void advanceAvx2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    // Two groups at once: their outputs in eight lanes, and one look at whether both groups'
    // phases move on inside the cycle. A full mix's grouped extra oscillators hand exactly their
    // groups, whose count the loop then takes as it stands.
    if (groupCount == kGroupedWarpLanes / kGroup)
        advanceGroupedPairs (kept, enabled, level, groups, out);
    else
        advanceAnyPairs (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp::warped_read_kernels
