#include "engine/dsp/FourDoubleLanesSse2.h"
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

#include <cmath>
#include <emmintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Four lanes: the doubles in two registers of two. SSE2 has no rounding instruction, so the
// floors are taken lane by lane.
struct Sse2 : FourFloatLanes, FourDoubleLanesSse2
{
    using I = __m128i;
    using FourDoubleLanesSse2::toDouble;

    static constexpr bool kOneStepFloor = false;

    static F selectF (F mask, F a, F b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }
    // a where x's sign bit is set, b elsewhere: the sign spread over its lane selects.
    static F selectNegativeF (F x, F a, F b) noexcept { return selectF (_mm_castsi128_ps (_mm_srai_epi32 (_mm_castps_si128 (x), 31)), a, b); }
    // A compare's mask selects as any other does here.
    static D selectComparedD (D mask, D a, D b) noexcept { return selectD (mask, a, b); }

    static F floorF (F x) noexcept
    {
        alignas (16) float v[4];
        _mm_store_ps (v, x);

        for (float& e : v)
            e = std::floor (e);

        return _mm_load_ps (v);
    }

    static D floorD (D x) noexcept
    {
        alignas (16) double v[4];
        storeD (v, x);

        for (double& e : v)
            e = std::floor (e);

        return { _mm_load_pd (v), _mm_load_pd (v + 2) };
    }

    static D toDouble (I x) noexcept { return { _mm_cvtepi32_pd (x), _mm_cvtepi32_pd (_mm_shuffle_epi32 (x, 0xEE)) }; }
    static I truncate (D x) noexcept { return _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (x.lo), _mm_cvttpd_epi32 (x.hi)); }
    // A lane's index, never negative: taken as unsigned, it needs no widening to address.
    template <int k>
    static std::uint32_t laneI (I x) noexcept
    {
        return static_cast<std::uint32_t> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (x, k)));
    }
};
} // namespace

// The entries stay out of line: inlined into the dispatchers, their loops made every call of
// the wider set save and restore registers on the way through.
[[gnu::noinline]] void warpSse2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Sse2>::warp (lanes, count);
}

[[gnu::noinline]] void readSse2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Sse2>::read (lanes, count);
}

[[gnu::noinline]] void takePhasesSse2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    Kernel<Sse2>::takePhases (lanes, groups, groupCount);
}

[[gnu::noinline]] void advanceSse2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    Kernel<Sse2>::advance (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp::warped_read_kernels
