#pragma once

// Included only by code compiled with AVX2, and everything stays private to the including
// file, so that no copy of these operations can end up in baseline code.
#ifndef __AVX2__
#error "Only code compiled with AVX2 takes the eight-float lanes"
#endif

#include <immintrin.h>

namespace kest::dsp
{
namespace
{
// Eight float lanes in one wide register: the operations every wide lane kernel takes the
// same way.
struct EightFloatLanes
{
    using F = __m256;

    static constexpr int kAllLanes = 0xFF; // maskF with every lane set

    static F loadF (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void storeF (float* p, F x) noexcept { _mm256_storeu_ps (p, x); }
    static F setF (float x) noexcept { return _mm256_set1_ps (x); }
    static F addF (F a, F b) noexcept { return _mm256_add_ps (a, b); }
    static F subF (F a, F b) noexcept { return _mm256_sub_ps (a, b); }
    static F mulF (F a, F b) noexcept { return _mm256_mul_ps (a, b); }
    static F andF (F a, F b) noexcept { return _mm256_and_ps (a, b); }
    static F absF (F x) noexcept { return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x); }
    static F floorF (F x) noexcept { return _mm256_floor_ps (x); }
    static F eqF (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
    static F neF (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_NEQ_UQ); }
    static F geF (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
    static F ltF (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    static int maskF (F x) noexcept { return _mm256_movemask_ps (x); }
};
} // namespace
} // namespace kest::dsp
