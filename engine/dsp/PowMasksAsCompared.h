#pragma once

// For files compiled with AVX2 and FMA only, with the library's namespace under its AVX2 name
// (see VectorMathsAvx2.cpp): nothing that includes this may run before the dispatcher has seen
// that the machine has them. Everything stays private to the including file.
#include <immintrin.h>
#include <xsimd/xsimd.hpp>

namespace kest::dsp::vector_kernels
{
namespace
{
using Avx2Arch = xsimd::fma3<xsimd::avx2>;

// GCC 12 folds a blend into "where the mask's sign bit is set" and, for a compare's mask taken
// by more than one select, tests that sign again with an integer compare before each one: it
// does not see that a compare leaves each lane all ones or all zeros. These take the compare's
// mask as it stands, one blend or one and a select, for the lanes the library's selects give.
struct PowMasksAsCompared
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    using Mask = xsimd::batch_bool<double, Avx2Arch>;

    static Batch select (const Mask& mask, const Batch& yes, const Batch& no) noexcept
    {
        __m256d picked;
        asm ("vblendvpd %3, %2, %1, %0" : "=x"(picked) : "x"(static_cast<__m256d> (no)), "x"(static_cast<__m256d> (yes)), "x"(static_cast<__m256d> (mask)));
        return picked;
    }

    static Batch keepWhere (const Mask& mask, const Batch& value) noexcept { return _mm256_and_pd (mask, value); }
    static Batch dropWhere (const Mask& mask, const Batch& value) noexcept { return _mm256_andnot_pd (mask, value); }
};
} // namespace
} // namespace kest::dsp::vector_kernels
