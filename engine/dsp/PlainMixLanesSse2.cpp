/*
 * Supplies the SSE2 lane operations that the shared plain-mix kernel is instantiated with, four
 * float lanes wide, and the entry renderSse2 that runs it. Doubles fit two to a register, so each
 * group of four splits into lo (lanes 0 and 1) and hi (lanes 2 and 3), while integer registers
 * carry four 32-bit table indices. With no hardware gather, gather and loadPairs store the indices
 * to a small aligned array and load lane by lane.
 */
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/PlainMixLanesKernel.h"

#include <emmintrin.h>

namespace kest::dsp::plain_mix_kernels
{
namespace
{
// Four lanes; SSE2 has no gather, so each lane loads its own sample.
struct Sse2 : FourFloatLanes
{
    using D = __m128d;
    using I = __m128i;
    static constexpr int kWidth = 4;


    static int outsideUnitF (F x) noexcept
    {
        // Ordered compares fail on NaN, so a NaN lane counts as outside; the mask keeps only the
        // four lane bits that the complement sets.
        return ~_mm_movemask_ps (_mm_and_ps (_mm_cmpge_ps (x, _mm_setzero_ps()), _mm_cmplt_ps (x, _mm_set1_ps (1.0f)))) & 0xF;
    }

    static D loadD (const double* p) noexcept { return _mm_loadu_pd (p); }
    static void storeD (double* p, D x) noexcept { _mm_storeu_pd (p, x); }
    static D setD (double x) noexcept { return _mm_set1_pd (x); }
    static D addD (D a, D b) noexcept { return _mm_add_pd (a, b); }
    static D subD (D a, D b) noexcept { return _mm_sub_pd (a, b); }
    static D mulD (D a, D b) noexcept { return _mm_mul_pd (a, b); }

    static int outsideUnitD (D x) noexcept
    {
        // Example: x = {0.25, 1.0} gives inside bits 01, so the result is 10, meaning lane 1 lies
        // outside.
        return ~_mm_movemask_pd (_mm_and_pd (_mm_cmpge_pd (x, _mm_setzero_pd()), _mm_cmplt_pd (x, _mm_set1_pd (1.0)))) & 0x3;
    }

    // Every lane of lo and hi in [0, 1).
    static bool insideUnitD (D lo, D hi) noexcept
    {
        const D zero = _mm_setzero_pd();
        const D one = _mm_set1_pd (1.0);
        const D insideLo = _mm_and_pd (_mm_cmpge_pd (lo, zero), _mm_cmplt_pd (lo, one));
        const D insideHi = _mm_and_pd (_mm_cmpge_pd (hi, zero), _mm_cmplt_pd (hi, one));
        return _mm_movemask_pd (_mm_and_pd (insideLo, insideHi)) == 0x3;
    }

    static int atLeastOneD (D x) noexcept { return _mm_movemask_pd (_mm_cmpge_pd (x, _mm_set1_pd (1.0))); }

    static I loadI (const std::int32_t* p) noexcept { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void storeI (std::int32_t* p, I x) noexcept { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), x); }
    static I setI (std::int32_t x) noexcept { return _mm_set1_epi32 (x); }
    static I addI (I a, I b) noexcept { return _mm_add_epi32 (a, b); }
    static I andI (I a, I b) noexcept { return _mm_and_si128 (a, b); }

    // Each conversion fills the low two int32 slots and zeroes the upper two; unpacklo joins lo's
    // pair and hi's pair in lane order 0 to 3.
    static I truncate (D lo, D hi) noexcept { return _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (lo), _mm_cvttpd_epi32 (hi)); }

    static void toDouble (I x, D& lo, D& hi) noexcept
    {
        lo = _mm_cvtepi32_pd (x);
        // 0xEE moves lanes 2 and 3 down into the slots that the conversion reads.
        hi = _mm_cvtepi32_pd (_mm_shuffle_epi32 (x, 0xEE));
    }

    static F toFloat (D lo, D hi) noexcept { return _mm_movelh_ps (_mm_cvtpd_ps (lo), _mm_cvtpd_ps (hi)); }

    static void toDouble (F x, D& lo, D& hi) noexcept
    {
        lo = _mm_cvtps_pd (x);
        hi = _mm_cvtps_pd (_mm_movehl_ps (x, x));
    }

    // The byte mask sets four bits for each equal lane, so any set bit means a match.
    static bool anyEqual (I x, std::int32_t value) noexcept { return _mm_movemask_epi8 (_mm_cmpeq_epi32 (x, _mm_set1_epi32 (value))) != 0; }

    // s0 = base[index], s1 = base[index + 1], each lane's two samples loaded as one pair.
    static void loadPairs (const float* base, I index, F& s0, F& s1) noexcept
    {
        // Unsigned, the indices (never negative) widen to addresses for free.
        alignas (16) std::uint32_t k[kWidth];
        _mm_store_si128 (reinterpret_cast<__m128i*> (k), index);
        const auto pair = [base] (std::uint32_t i) noexcept { return reinterpret_cast<const __m64*> (base + i); };
        const F lanes01 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (k[0])), pair (k[1]));
        const F lanes23 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (k[2])), pair (k[3]));
        // Example: k = {5, 9, ...} gives lanes01 = {b5, b6, b9, b10}; the even picks give s0 and
        // the odd picks give s1.
        s0 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (2, 0, 2, 0));
        s1 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (3, 1, 3, 1));
    }

    static F gather (const float* base, I index) noexcept
    {
        alignas (16) std::int32_t k[kWidth];
        _mm_store_si128 (reinterpret_cast<__m128i*> (k), index);
        // setr keeps lane order, so lane i reads base[k[i]].
        return _mm_setr_ps (base[k[0]], base[k[1]], base[k[2]], base[k[3]]);
    }
};
} // namespace

void renderSse2 (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept
{
    renderLanes<Sse2> (lanes, shared, count, samples);
}
} // namespace kest::dsp::plain_mix_kernels
