// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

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

    static D toDouble (I x) noexcept { return _mm256_cvtepi32_pd (x); }
    static I truncate (D x) noexcept { return _mm256_cvttpd_epi32 (x); }
    template <int k>
    static int laneI (I x) noexcept
    {
        return _mm_extract_epi32 (x, k);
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
};

constexpr int kEightLanes = 2 * kGroup;

// The read of the eight lanes from lane: each group's phase steps in double precision as the
// four-lane read takes them, then both groups' samples, blend and fold at once. A pair of
// groups in which some lane stands at a table's last index goes group by group.
void readEightLanes (WarpedReadLanes& lanes, int lane) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;

    const __m256 distortion = E::loadF (&lanes.distortion[lane]);
    const __m256 distortionSet = E::neF (distortion, E::setF (0.0f));
    const __m256d low = Avx2::mulD (K::readPhase (lanes, lane, E::low (distortion), E::low (distortionSet)), Avx2::setD (kFrameSize));
    const __m256d high = Avx2::mulD (K::readPhase (lanes, lane + kGroup, E::high (distortion), E::high (distortionSet)), Avx2::setD (kFrameSize));
    const __m128i wholeLow = Avx2::truncate (low);
    const __m128i wholeHigh = Avx2::truncate (high);

    if (K::atTableEnd (wholeLow) || K::atTableEnd (wholeHigh))
    {
        K::readGroup (lanes, lane);
        K::readGroup (lanes, lane + kGroup);
        return;
    }

    const __m256 t = E::join (Avx2::toFloat (Avx2::subD (low, Avx2::toDouble (wholeLow))), Avx2::toFloat (Avx2::subD (high, Avx2::toDouble (wholeHigh))));
    const __m256 oneMinusT = E::subF (E::setF (1.0f), t);

    // Each lane's index taken once into a register, for every table's pair loads.
    const std::ptrdiff_t i0 = _mm_extract_epi32 (wholeLow, 0);
    const std::ptrdiff_t i1 = _mm_extract_epi32 (wholeLow, 1);
    const std::ptrdiff_t i2 = _mm_extract_epi32 (wholeLow, 2);
    const std::ptrdiff_t i3 = _mm_extract_epi32 (wholeLow, 3);
    const std::ptrdiff_t i4 = _mm_extract_epi32 (wholeHigh, 0);
    const std::ptrdiff_t i5 = _mm_extract_epi32 (wholeHigh, 1);
    const std::ptrdiff_t i6 = _mm_extract_epi32 (wholeHigh, 2);
    const std::ptrdiff_t i7 = _mm_extract_epi32 (wholeHigh, 3);

    const auto read = [&] (int table) noexcept {
        const float* const* tables = &lanes.tables[table][lane];
        const auto pairs = [] (const float* a, const float* b) noexcept { return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pairAt (a)), pairAt (b)); };
        const __m256 lanes0145 = E::join (pairs (tables[0] + i0, tables[1] + i1), pairs (tables[4] + i4, tables[5] + i5));
        const __m256 lanes2367 = E::join (pairs (tables[2] + i2, tables[3] + i3), pairs (tables[6] + i6, tables[7] + i7));
        const __m256 s0 = _mm256_shuffle_ps (lanes0145, lanes2367, _MM_SHUFFLE (2, 0, 2, 0));
        const __m256 s1 = _mm256_shuffle_ps (lanes0145, lanes2367, _MM_SHUFFLE (3, 1, 3, 1));
        return E::addF (E::mulF (oneMinusT, s0), E::mulF (t, s1));
    };

    const __m256 y = K::blend<E> (read, E::loadF (&lanes.frameWeight[lane]), E::loadF (&lanes.levelWeight[lane]));
    K::foldInto<E> (&lanes.out[lane], y, E::loadF (&lanes.fold[lane]));
}
} // namespace

void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Avx2>::warp (lanes, count);
}

void readAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    // The lanes up to a whole group hold readable inputs.
    const int groups = (count + kGroup - 1) / kGroup;
    int lane = 0;

    for (; lane + kEightLanes <= kGroup * groups; lane += kEightLanes)
        readEightLanes (lanes, lane);

    for (; lane < count; lane += kGroup)
        Kernel<Avx2>::readGroup (lanes, lane);
}

void takePhasesAvx2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    Kernel<Avx2>::takePhases (lanes, groups, groupCount);
}

void advanceAvx2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    Kernel<Avx2>::advance (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp::warped_read_kernels
