#pragma once

// Included by code compiled for different instruction sets: everything stays private to the
// including file, so that a copy built for AVX2 can never stand in for the baseline one.
#include <emmintrin.h>

namespace kest::dsp
{
namespace
{
// Four double lanes in two SSE2 registers of two. SSE2 has no blend, so selections go by masks.
struct FourDoubleLanesSse2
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

    static D loadD (const double* p) noexcept { return { _mm_loadu_pd (p), _mm_loadu_pd (p + 2) }; }
    static void storeD (double* p, D x) noexcept
    {
        _mm_storeu_pd (p, x.lo);
        _mm_storeu_pd (p + 2, x.hi);
    }
    static D setD (double x) noexcept { return { _mm_set1_pd (x), _mm_set1_pd (x) }; }
    static D addD (D a, D b) noexcept { return each (a, b, _mm_add_pd); }
    static D subD (D a, D b) noexcept { return each (a, b, _mm_sub_pd); }
    static D mulD (D a, D b) noexcept { return each (a, b, _mm_mul_pd); }
    static D divD (D a, D b) noexcept { return each (a, b, _mm_div_pd); }
    static D andD (D a, D b) noexcept { return each (a, b, _mm_and_pd); }
    static D absD (D x) noexcept { return each (setD (-0.0), x, _mm_andnot_pd); }
    static D geD (D a, D b) noexcept { return each (a, b, _mm_cmpge_pd); }
    static D gtD (D a, D b) noexcept { return each (a, b, _mm_cmpgt_pd); }
    static D leD (D a, D b) noexcept { return each (a, b, _mm_cmple_pd); }
    static D ltD (D a, D b) noexcept { return each (a, b, _mm_cmplt_pd); }
    static int maskD (D x) noexcept { return _mm_movemask_pd (x.lo) | (_mm_movemask_pd (x.hi) << 2); }

    static D selectD (D mask, D a, D b) noexcept
    {
        const auto pick = [] (__m128d m, __m128d x, __m128d y) noexcept { return _mm_or_pd (_mm_and_pd (m, x), _mm_andnot_pd (m, y)); };
        return { pick (mask.lo, a.lo, b.lo), pick (mask.hi, a.hi, b.hi) };
    }

    // A float lane's mask over the double lane it stands for.
    static D widen (__m128 mask) noexcept { return { _mm_castps_pd (_mm_unpacklo_ps (mask, mask)), _mm_castps_pd (_mm_unpackhi_ps (mask, mask)) }; }
    static D toDouble (__m128 x) noexcept { return { _mm_cvtps_pd (x), _mm_cvtps_pd (_mm_movehl_ps (x, x)) }; }
    static __m128 toFloat (D x) noexcept { return _mm_movelh_ps (_mm_cvtpd_ps (x.lo), _mm_cvtpd_ps (x.hi)); }
};
} // namespace
} // namespace kest::dsp
