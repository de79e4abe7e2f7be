// Compiled with AVX2 and FMA enabled: nothing here may run before the dispatcher has seen
// that the machine has them, so this file holds the kernels alone. The library's namespace
// takes another name here, so that none of its inline functions compiled for AVX2 can stand
// in, at link time, for the baseline copy the rest of the engine calls.
#define xsimd korvane_xsimd_avx2
#include "engine/dsp/VectorMathsAvx2.h"
#include "engine/dsp/VectorMathsKernels.h"

namespace kest::dsp::vector_kernels
{
using Avx2Arch = xsimd::fma3<xsimd::avx2>;

namespace
{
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

KernelTable avx2Kernels() noexcept
{
    return makeKernelTable<Avx2Arch> (&plain_mix_kernels::renderAvx2);
}

void powAvx2 (const double* base, const double* exponent, double* out, int count) noexcept
{
    powKernel<Avx2Arch> (base, exponent, out, count);
}

void powEightAvx2 (const double* base, const double* exponent, double* out) noexcept
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    static_assert (kPowEightLanes == 2 * Batch::size, "eight lanes fill two registers");
    // The own shapes' phases come from stores of two lanes each, just before the call: a wide
    // load of two such stores waits for both to reach the cache, where each half loads straight
    // from its store.
    const auto loadHalves = [] (const double* p) noexcept { return Batch (_mm256_loadu2_m128d (p + 2, p)); };
    const Batch lowBase = loadHalves (base);
    const Batch highBase = loadHalves (base + Batch::size);
    const Batch lowExponent = Batch::load_unaligned (exponent);
    const Batch highExponent = Batch::load_unaligned (exponent + Batch::size);

    // The own shapes' phases are normal but for a phase of 0 now and then: one look at all eight,
    // which the branch predicts, keeps the subnormal base's compare and select off the chains.
    const Batch smallestNormal (std::numeric_limits<double>::min());
    const auto anySubnormal = (lowBase < smallestNormal) || (highBase < smallestNormal);

    if (! xsimd::any (anySubnormal))
    {
        unitBasePow<Avx2Arch, PowMasksAsCompared, true> (lowBase, lowExponent).store_unaligned (out);
        unitBasePow<Avx2Arch, PowMasksAsCompared, true> (highBase, highExponent).store_unaligned (out + Batch::size);
        return;
    }

    unitBasePow<Avx2Arch, PowMasksAsCompared> (lowBase, lowExponent).store_unaligned (out);
    unitBasePow<Avx2Arch, PowMasksAsCompared> (highBase, highExponent).store_unaligned (out + Batch::size);
}

void powGroupedAvx2 (const double* base, const double* exponent, double* out) noexcept
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    constexpr int lanes = static_cast<int> (Batch::size);
    static_assert (kPowGroupedLanes % lanes == 0, "the grouped lanes fill whole registers");

#pragma GCC unroll 8
    for (int i = 0; i < kPowGroupedLanes; i += lanes)
        unitBasePow<Avx2Arch, PowMasksAsCompared> (Batch::load_unaligned (base + i), Batch::load_unaligned (exponent + i)).store_unaligned (out + i);
}

void sinTwoPiAvx2 (const double* phase, double* out, int count) noexcept
{
    sinTwoPiKernel<Avx2Arch> (phase, out, count);
}

void sinTwoPiEightAvx2 (const double* phase, double* out) noexcept
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    static_assert (kSinEightLanes == 2 * Batch::size, "eight lanes fill two registers");
    const Batch low = sinTwoPiOfPhase<Avx2Arch> (Batch::load_unaligned (phase));
    const Batch high = sinTwoPiOfPhase<Avx2Arch> (Batch::load_unaligned (phase + Batch::size));
    low.store_unaligned (out);
    high.store_unaligned (out + Batch::size);
}

void sinTwoPiGroupedAvx2 (const double* phase, double* out) noexcept
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    constexpr int lanes = static_cast<int> (Batch::size);
    static_assert (kSinGroupedLanes % lanes == 0, "the grouped lanes fill whole registers");

#pragma GCC unroll 8
    for (int i = 0; i < kSinGroupedLanes; i += lanes)
        sinTwoPiOfPhase<Avx2Arch> (Batch::load_unaligned (phase + i)).store_unaligned (out + i);
}

void tanhAvx2 (const float* x, float* out, int count) noexcept
{
    tanhKernel<Avx2Arch> (x, out, count);
}

__m256 tanhRegisterAvx2 (__m256 x) noexcept
{
    using Batch = xsimd::batch<float, Avx2Arch>;
    static_assert (kTanhEightLanes == Batch::size, "eight lanes fill one register");
    return xsimd::tanh (Batch (x));
}

void tanhEightAvx2 (const float* x, float* out) noexcept
{
    _mm256_storeu_ps (out, tanhRegisterAvx2 (_mm256_loadu_ps (x)));
}

void tanhSixteenAvx2 (const float* x, float* out) noexcept
{
    using Batch = xsimd::batch<float, Avx2Arch>;
    static_assert (kTanhSixteenLanes == 2 * Batch::size, "sixteen lanes fill two registers");
    const Batch low = xsimd::tanh (Batch::load_unaligned (x));
    const Batch high = xsimd::tanh (Batch::load_unaligned (x + Batch::size));
    low.store_unaligned (out);
    high.store_unaligned (out + Batch::size);
}
} // namespace kest::dsp::vector_kernels
