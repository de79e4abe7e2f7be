#pragma once

// Included by code compiled for different instruction sets: everything stays private to the
// including file, so that a copy built for AVX2 can never stand in for the baseline one.
#include <xmmintrin.h>

namespace kest::dsp
{
namespace
{
// Four float lanes in one SSE register: the operations every lane kernel takes the same way
// on either instruction set.
struct FourFloatLanes
{
    using F = __m128;

    static constexpr int kAllLanes = 0xF; // maskF with every lane set

    static F loadF (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void storeF (float* p, F x) noexcept { _mm_storeu_ps (p, x); }
    static F setF (float x) noexcept { return _mm_set1_ps (x); }
    static F addF (F a, F b) noexcept { return _mm_add_ps (a, b); }
    static F subF (F a, F b) noexcept { return _mm_sub_ps (a, b); }
    static F mulF (F a, F b) noexcept { return _mm_mul_ps (a, b); }
    static F andF (F a, F b) noexcept { return _mm_and_ps (a, b); }
    static F absF (F x) noexcept { return _mm_andnot_ps (_mm_set1_ps (-0.0f), x); }
    static F eqF (F a, F b) noexcept { return _mm_cmpeq_ps (a, b); }
    static F neF (F a, F b) noexcept { return _mm_cmpneq_ps (a, b); }
    static F geF (F a, F b) noexcept { return _mm_cmpge_ps (a, b); }
    static F ltF (F a, F b) noexcept { return _mm_cmplt_ps (a, b); }
    static int maskF (F x) noexcept { return _mm_movemask_ps (x); }
};
} // namespace
} // namespace kest::dsp
