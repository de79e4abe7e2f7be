// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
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
} // namespace

void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Avx2>::warp (lanes, count);
}

void readAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Avx2>::read (lanes, count);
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
