#include "engine/voice/VoiceFilterLanesKernel.h"

#include <emmintrin.h>

namespace voice_filter_kernels
{
namespace
{
// Four double lanes in two registers of two. SSE2 has no blend, so the selections go by masks.
struct FilterSse2
{
    struct D
    {
        __m128d lo;
        __m128d hi;
    };

    template <typename Op>
    static D each (D a, D b, Op op) noexcept
    {
        return { op (a.lo, b.lo), op (a.hi, b.hi) };
    }

    static D set (double x) noexcept { return { _mm_set1_pd (x), _mm_set1_pd (x) }; }
    static D add (D a, D b) noexcept { return each (a, b, _mm_add_pd); }
    static D sub (D a, D b) noexcept { return each (a, b, _mm_sub_pd); }
    static D mul (D a, D b) noexcept { return each (a, b, _mm_mul_pd); }
    static D div (D a, D b) noexcept { return each (a, b, _mm_div_pd); }
    static D bitAnd (D a, D b) noexcept { return each (a, b, _mm_and_pd); }
    static D lessEqual (D a, D b) noexcept { return each (a, b, _mm_cmple_pd); }
    static D abs (D x) noexcept { return each (set (-0.0), x, _mm_andnot_pd); }

    static D select (D mask, D a, D b) noexcept
    {
        const auto pick = [] (__m128d m, __m128d x, __m128d y) noexcept { return _mm_or_pd (_mm_and_pd (m, x), _mm_andnot_pd (m, y)); };
        return { pick (mask.lo, a.lo, b.lo), pick (mask.hi, a.hi, b.hi) };
    }

    // A float lane's mask over the double lane it stands for.
    static D widen (__m128 mask) noexcept { return { _mm_castps_pd (_mm_unpacklo_ps (mask, mask)), _mm_castps_pd (_mm_unpackhi_ps (mask, mask)) }; }
    static D toDouble (__m128 x) noexcept { return { _mm_cvtps_pd (x), _mm_cvtps_pd (_mm_movehl_ps (x, x)) }; }
    static __m128 toFloat (D x) noexcept { return _mm_movelh_ps (_mm_cvtpd_ps (x.lo), _mm_cvtpd_ps (x.hi)); }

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
} // namespace voice_filter_kernels
