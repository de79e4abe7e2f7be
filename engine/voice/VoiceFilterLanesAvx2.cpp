// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/voice/VoiceFilterLanesKernel.h"

#include <immintrin.h>

namespace voice_filter_kernels
{
namespace
{
// Four double lanes in one wide register, with the pair moves the filter states need.
struct FilterAvx2 : kest::dsp::FourDoubleLanesAvx2
{
    // Each lane's two doubles at its address: the first ones in first, the second in second.
    static void loadPairs (double* const (&p)[4], D& first, D& second) noexcept
    {
        const D a = _mm256_set_m128d (_mm_loadu_pd (p[2]), _mm_loadu_pd (p[0]));
        const D b = _mm256_set_m128d (_mm_loadu_pd (p[3]), _mm_loadu_pd (p[1]));
        first = _mm256_unpacklo_pd (a, b);
        second = _mm256_unpackhi_pd (a, b);
    }

    static void storePairs (double* const (&p)[4], D first, D second) noexcept
    {
        const D a = _mm256_unpacklo_pd (first, second);
        const D b = _mm256_unpackhi_pd (first, second);
        _mm_storeu_pd (p[0], _mm256_castpd256_pd128 (a));
        _mm_storeu_pd (p[2], _mm256_extractf128_pd (a, 1));
        _mm_storeu_pd (p[1], _mm256_castpd256_pd128 (b));
        _mm_storeu_pd (p[3], _mm256_extractf128_pd (b, 1));
    }

    // Four doubles at each lane's address, one register per position.
    static void transposeRows (const double* const (&rows)[4], D (&columns)[4]) noexcept
    {
        const D r0 = _mm256_loadu_pd (rows[0]);
        const D r1 = _mm256_loadu_pd (rows[1]);
        const D r2 = _mm256_loadu_pd (rows[2]);
        const D r3 = _mm256_loadu_pd (rows[3]);
        const D t0 = _mm256_unpacklo_pd (r0, r1);
        const D t1 = _mm256_unpackhi_pd (r0, r1);
        const D t2 = _mm256_unpacklo_pd (r2, r3);
        const D t3 = _mm256_unpackhi_pd (r2, r3);
        columns[0] = _mm256_permute2f128_pd (t0, t2, 0x20);
        columns[1] = _mm256_permute2f128_pd (t1, t3, 0x20);
        columns[2] = _mm256_permute2f128_pd (t0, t2, 0x31);
        columns[3] = _mm256_permute2f128_pd (t1, t3, 0x31);
    }
};
} // namespace

void finishAvx2 (VoiceFilterLanes& lanes, int count) noexcept
{
    FilterKernel<FilterAvx2>::finish (lanes, count);
}

void finishBankAvx2 (VoiceFilterBank& bank, int firstLane, int laneCount) noexcept
{
    FilterKernel<FilterAvx2>::finishBank (bank, firstLane, laneCount);
}
} // namespace voice_filter_kernels
