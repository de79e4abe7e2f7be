#include "engine/dsp/FourDoubleLanesSse2.h"
#include "engine/voice/VoiceFilterLanesKernel.h"

#include <emmintrin.h>

namespace voice_filter_kernels
{
namespace
{
// Four double lanes in two registers of two, with the pair moves the filter states need.
struct FilterSse2 : kest::dsp::FourDoubleLanesSse2
{
    // Each lane's two doubles at its address: the first ones in first, the second in second.
    static void loadPairs (double* const (&p)[4], D& first, D& second) noexcept
    {
        const __m128d p0 = _mm_loadu_pd (p[0]);
        const __m128d p1 = _mm_loadu_pd (p[1]);
        const __m128d p2 = _mm_loadu_pd (p[2]);
        const __m128d p3 = _mm_loadu_pd (p[3]);
        first = { _mm_unpacklo_pd (p0, p1), _mm_unpacklo_pd (p2, p3) };
        second = { _mm_unpackhi_pd (p0, p1), _mm_unpackhi_pd (p2, p3) };
    }

    static void storePairs (double* const (&p)[4], D first, D second) noexcept
    {
        _mm_storeu_pd (p[0], _mm_unpacklo_pd (first.lo, second.lo));
        _mm_storeu_pd (p[1], _mm_unpackhi_pd (first.lo, second.lo));
        _mm_storeu_pd (p[2], _mm_unpacklo_pd (first.hi, second.hi));
        _mm_storeu_pd (p[3], _mm_unpackhi_pd (first.hi, second.hi));
    }

    // Four doubles at each lane's address, one register per position.
    static void transposeRows (const double* const (&rows)[4], D (&columns)[4]) noexcept
    {
        for (int half = 0; half < 2; ++half)
        {
            const __m128d r0 = _mm_loadu_pd (rows[0] + 2 * half);
            const __m128d r1 = _mm_loadu_pd (rows[1] + 2 * half);
            const __m128d r2 = _mm_loadu_pd (rows[2] + 2 * half);
            const __m128d r3 = _mm_loadu_pd (rows[3] + 2 * half);
            columns[2 * half] = { _mm_unpacklo_pd (r0, r1), _mm_unpacklo_pd (r2, r3) };
            columns[2 * half + 1] = { _mm_unpackhi_pd (r0, r1), _mm_unpackhi_pd (r2, r3) };
        }
    }
};
} // namespace

void finishSse2 (VoiceFilterLanes& lanes, int count) noexcept
{
    FilterKernel<FilterSse2>::finish (lanes, count);
}

void finishBankSse2 (VoiceFilterBank& bank, int firstLane, int laneCount) noexcept
{
    FilterKernel<FilterSse2>::finishBank (bank, firstLane, laneCount);
}
} // namespace voice_filter_kernels
