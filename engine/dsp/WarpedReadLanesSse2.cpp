#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

#include <cmath>
#include <emmintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Four lanes: the doubles in two registers of two. SSE2 has no rounding instruction and no
// blend, so the floors are taken lane by lane and the selections by masks.
struct Sse2 : FourFloatLanes
{
    using I = __m128i;

    struct D
    {
        __m128d lo;
        __m128d hi;
    };

    static F selectF (F mask, F a, F b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }

    static F floorF (F x) noexcept
    {
        alignas (16) float v[4];
        _mm_store_ps (v, x);

        for (float& e : v)
            e = std::floor (e);

        return _mm_load_ps (v);
    }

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
    static D geD (D a, D b) noexcept { return each (a, b, _mm_cmpge_pd); }
    static D gtD (D a, D b) noexcept { return each (a, b, _mm_cmpgt_pd); }
    static D ltD (D a, D b) noexcept { return each (a, b, _mm_cmplt_pd); }
    static int maskD (D x) noexcept { return _mm_movemask_pd (x.lo) | (_mm_movemask_pd (x.hi) << 2); }

    static D selectD (D mask, D a, D b) noexcept
    {
        const auto select = [] (__m128d m, __m128d x, __m128d y) noexcept { return _mm_or_pd (_mm_and_pd (m, x), _mm_andnot_pd (m, y)); };
        return { select (mask.lo, a.lo, b.lo), select (mask.hi, a.hi, b.hi) };
    }

    static D floorD (D x) noexcept
    {
        alignas (16) double v[4];
        storeD (v, x);

        for (double& e : v)
            e = std::floor (e);

        return { _mm_load_pd (v), _mm_load_pd (v + 2) };
    }

    // A float lane's mask over the double lane it stands for.
    static D widen (F mask) noexcept { return { _mm_castps_pd (_mm_unpacklo_ps (mask, mask)), _mm_castps_pd (_mm_unpackhi_ps (mask, mask)) }; }
    static D toDouble (F x) noexcept { return { _mm_cvtps_pd (x), _mm_cvtps_pd (_mm_movehl_ps (x, x)) }; }
    static D toDouble (I x) noexcept { return { _mm_cvtepi32_pd (x), _mm_cvtepi32_pd (_mm_shuffle_epi32 (x, 0xEE)) }; }
    static F toFloat (D x) noexcept { return _mm_movelh_ps (_mm_cvtpd_ps (x.lo), _mm_cvtpd_ps (x.hi)); }
    static I truncate (D x) noexcept { return _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (x.lo), _mm_cvttpd_epi32 (x.hi)); }
    static void storeI (std::int32_t* p, I x) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (p), x); }
};
} // namespace

void warpSse2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Sse2>::warp (lanes, count);
}

void readSse2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Sse2>::read (lanes, count);
}
} // namespace kest::dsp::warped_read_kernels
