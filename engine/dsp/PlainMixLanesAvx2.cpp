// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/EightFloatLanes.h"
#include "engine/dsp/PlainMixLanesKernel.h"

#include <immintrin.h>

namespace kest::dsp::plain_mix_kernels
{
namespace
{
// Eight lanes, the doubles in two halves of four.
struct Avx2 : EightFloatLanes
{
    using D = __m256d;
    using I = __m256i;
    static constexpr int kWidth = 8;

    static int outsideUnitF (F x) noexcept
    {
        const F inside = _mm256_and_ps (_mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps (x, _mm256_set1_ps (1.0f), _CMP_LT_OQ));
        return ~_mm256_movemask_ps (inside) & 0xFF;
    }

    static D loadD (const double* p) noexcept { return _mm256_loadu_pd (p); }
    static void storeD (double* p, D x) noexcept { _mm256_storeu_pd (p, x); }
    static D setD (double x) noexcept { return _mm256_set1_pd (x); }
    static D addD (D a, D b) noexcept { return _mm256_add_pd (a, b); }
    static D subD (D a, D b) noexcept { return _mm256_sub_pd (a, b); }
    static D mulD (D a, D b) noexcept { return _mm256_mul_pd (a, b); }

    static int outsideUnitD (D x) noexcept
    {
        const D inside = _mm256_and_pd (_mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd (x, _mm256_set1_pd (1.0), _CMP_LT_OQ));
        return ~_mm256_movemask_pd (inside) & 0xF;
    }

    // Every lane of lo and hi in [0, 1).
    static bool insideUnitD (D lo, D hi) noexcept
    {
        const D zero = _mm256_setzero_pd();
        const D one = _mm256_set1_pd (1.0);
        const D insideLo = _mm256_and_pd (_mm256_cmp_pd (lo, zero, _CMP_GE_OQ), _mm256_cmp_pd (lo, one, _CMP_LT_OQ));
        const D insideHi = _mm256_and_pd (_mm256_cmp_pd (hi, zero, _CMP_GE_OQ), _mm256_cmp_pd (hi, one, _CMP_LT_OQ));
        return _mm256_movemask_pd (_mm256_and_pd (insideLo, insideHi)) == 0xF;
    }

    static int atLeastOneD (D x) noexcept { return _mm256_movemask_pd (_mm256_cmp_pd (x, _mm256_set1_pd (1.0), _CMP_GE_OQ)); }

    static I loadI (const std::int32_t* p) noexcept { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); }
    static void storeI (std::int32_t* p, I x) noexcept { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), x); }
    static I setI (std::int32_t x) noexcept { return _mm256_set1_epi32 (x); }
    static I addI (I a, I b) noexcept { return _mm256_add_epi32 (a, b); }
    static I andI (I a, I b) noexcept { return _mm256_and_si256 (a, b); }

    static I truncate (D lo, D hi) noexcept { return _mm256_set_m128i (_mm256_cvttpd_epi32 (hi), _mm256_cvttpd_epi32 (lo)); }

    static void toDouble (I x, D& lo, D& hi) noexcept
    {
        lo = _mm256_cvtepi32_pd (_mm256_castsi256_si128 (x));
        hi = _mm256_cvtepi32_pd (_mm256_extracti128_si256 (x, 1));
    }

    static F toFloat (D lo, D hi) noexcept { return _mm256_set_m128 (_mm256_cvtpd_ps (hi), _mm256_cvtpd_ps (lo)); }

    static void toDouble (F x, D& lo, D& hi) noexcept
    {
        lo = _mm256_cvtps_pd (_mm256_castps256_ps128 (x));
        hi = _mm256_cvtps_pd (_mm256_extractf128_ps (x, 1));
    }

    static bool anyEqual (I x, std::int32_t value) noexcept
    {
        return _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (x, _mm256_set1_epi32 (value))) != 0;
    }

    // s0 = base[index], s1 = base[index + 1], each lane's two samples loaded as one pair: half
    // the elements of two gathers, and shorter to wait for. Lanes 0, 1 and 4, 5 sit in one
    // register, 2, 3 and 6, 7 in the other, so that one in-lane shuffle sorts them.
    static void loadPairs (const float* base, I index, F& s0, F& s1) noexcept
    {
        // Unsigned, the indices (never negative) widen to addresses for free.
        alignas (32) std::uint32_t k[kWidth];
        _mm256_store_si256 (reinterpret_cast<__m256i*> (k), index);
        const auto pair = [base] (std::uint32_t i) noexcept { return reinterpret_cast<const __m64*> (base + i); };
        const auto two = [&] (int first) noexcept { return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (k[first])), pair (k[first + 1])); };
        const F a = _mm256_set_m128 (two (4), two (0));
        const F b = _mm256_set_m128 (two (6), two (2));
        s0 = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0));
        s1 = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1));
    }

    static F gather (const float* base, I index) noexcept { return _mm256_i32gather_ps (base, index, 4); }
};
} // namespace

void renderAvx2 (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept
{
    renderLanes<Avx2> (lanes, shared, count, samples);
}
} // namespace kest::dsp::plain_mix_kernels
