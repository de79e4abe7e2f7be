// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/voice/VoiceFilterLanesKernel.h"

#include <immintrin.h>

namespace voice_filter_kernels
{
namespace
{
// Four double lanes in one wide register.
struct FilterAvx2
{
    using D = __m256d;

    static D set (double x) noexcept { return _mm256_set1_pd (x); }
    static D add (D a, D b) noexcept { return _mm256_add_pd (a, b); }
    static D sub (D a, D b) noexcept { return _mm256_sub_pd (a, b); }
    static D mul (D a, D b) noexcept { return _mm256_mul_pd (a, b); }
    static D div (D a, D b) noexcept { return _mm256_div_pd (a, b); }
    static D bitAnd (D a, D b) noexcept { return _mm256_and_pd (a, b); }
    static D abs (D x) noexcept { return _mm256_andnot_pd (_mm256_set1_pd (-0.0), x); }
    static D lessEqual (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LE_OQ); }
    static D select (D mask, D a, D b) noexcept { return _mm256_blendv_pd (b, a, mask); }

    // A float lane's mask over the double lane it stands for.
    static D widen (__m128 mask) noexcept { return _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm_castps_si128 (mask))); }
    static D toDouble (__m128 x) noexcept { return _mm256_cvtps_pd (x); }
    static __m128 toFloat (D x) noexcept { return _mm256_cvtpd_ps (x); }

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
} // namespace voice_filter_kernels
