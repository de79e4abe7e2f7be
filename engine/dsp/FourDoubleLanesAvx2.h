#pragma once

// For files compiled with AVX2 only: nothing that includes this may run before the dispatcher
// has seen that the machine has it. Everything stays private to the including file.
#include <immintrin.h>

namespace kest::dsp
{
namespace
{
// Four double lanes in one wide register.
struct FourDoubleLanesAvx2
{
    using D = __m256d;

    static D loadD (const double* p) noexcept { return _mm256_loadu_pd (p); }
    static void storeD (double* p, D x) noexcept { _mm256_storeu_pd (p, x); }
    static D setD (double x) noexcept { return _mm256_set1_pd (x); }
    static D addD (D a, D b) noexcept { return _mm256_add_pd (a, b); }
    static D subD (D a, D b) noexcept { return _mm256_sub_pd (a, b); }
    static D mulD (D a, D b) noexcept { return _mm256_mul_pd (a, b); }
    static D divD (D a, D b) noexcept { return _mm256_div_pd (a, b); }
    static D andD (D a, D b) noexcept { return _mm256_and_pd (a, b); }
    static D absD (D x) noexcept { return _mm256_andnot_pd (_mm256_set1_pd (-0.0), x); }
    static D floorD (D x) noexcept { return _mm256_floor_pd (x); }
    static D geD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GE_OQ); }
    static D gtD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
    static D leD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LE_OQ); }
    static D ltD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LT_OQ); }
    static D selectD (D mask, D a, D b) noexcept { return _mm256_blendv_pd (b, a, mask); }
    static int maskD (D x) noexcept { return _mm256_movemask_pd (x); }

    // A float lane's mask over the double lane it stands for.
    static D widen (__m128 mask) noexcept { return _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm_castps_si128 (mask))); }
    static D toDouble (__m128 x) noexcept { return _mm256_cvtps_pd (x); }
    static __m128 toFloat (D x) noexcept { return _mm256_cvtpd_ps (x); }
};
} // namespace
} // namespace kest::dsp
