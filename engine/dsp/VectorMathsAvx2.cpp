// Compiled with AVX2 and FMA enabled: nothing here may run before the dispatcher has seen
// that the machine has them, so this file holds the kernels alone. The library's namespace
// takes another name here, so that none of its inline functions compiled for AVX2 can stand
// in, at link time, for the baseline copy the rest of the engine calls.
#define xsimd korvane_xsimd_avx2
#include "engine/dsp/PowMasksAsCompared.h"
#include "engine/dsp/UnitBasePowAvx2.h"
#include "engine/dsp/VectorMathsAvx2.h"
#include "engine/dsp/VectorMathsKernels.h"

namespace kest::dsp::vector_kernels
{
KernelTable avx2Kernels() noexcept
{
    return makeKernelTable<Avx2Arch, TablePowAvx2<true>> (&plain_mix_kernels::renderAvx2);
}

void powAvx2 (const double* base, const double* exponent, double* out, int count) noexcept
{
    powKernel<Avx2Arch, TablePowAvx2<true>> (base, exponent, out, count);
}

void powEightAvx2 (const double* base, const double* exponent, double* out) noexcept
{
    using Batch = xsimd::batch<double, Avx2Arch>;
    static_assert (kPowEightLanes == 2 * Batch::size, "eight lanes fill two registers");
    // The own shapes' phases come from stores of two lanes each, just before the call: a wide
    // load of two such stores waits for both to reach the cache, where each half loads straight
    // from its store. Those phases are normal but for a phase of 0 now and then.
    powOfFixedLanes<Avx2Arch, TablePowAvx2<false>, kPowEightLanes> (base, exponent, out,
                                                                 [] (const double* p) noexcept { return Batch (_mm256_loadu2_m128d (p + 2, p)); });
}

void powGroupedAvx2 (const double* base, const double* exponent, double* out) noexcept
{
    powOfFixedLanes<Avx2Arch, TablePowAvx2<true>, kPowGroupedLanes> (base, exponent, out);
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

namespace
{
// xsimd::tanh with the chain of its long form cut down, for a caller that waits on it: the
// library's own steps and constants, a few of them merged where the merged step gives the very
// same bits, so that every lane gives what the library gives, NaN alike (checked on every float,
// in registers of one form and of both).
// - The exponent's count is round(x (2 / ln 2)) rather than round((x + x) / ln 2): x + x and
//   2 / ln 2 are exact, so both products are one rounding of the same value, and the count no
//   longer waits for the sum.
// - exp(x + x) + 1 is one fused step of the reduced exponential, its scale 2^k and 1, where the
//   library scales, then adds: the reduced exponential lies within a factor of sqrt 2 of 1 and
//   k below the limit is at most 128, whose scale is infinite and gives infinity either way, so
//   the scaled value is exact and the fused step's one rounding is the sum's.
// - Of the library's two limits on the exponential, the lower one never holds for x + x, which
//   is never negative, and a lane past the upper one, whose exponential is infinite, gives
//   1 - 2 / infinity = 1: those lanes take 1 beside the short form's lanes, at the end, rather
//   than two selects on the chain.
// - The kernel's two branches stay as the library has them: where every lane is within the
//   short form, none computes the exponential.
template <typename Arch>
[[gnu::always_inline]] inline xsimd::batch<float, Arch> tanhOnShortChain (const xsimd::batch<float, Arch>& self) noexcept
{
    using Batch = xsimd::batch<float, Arch>;
    using Reduction = xsimd::kernel::detail::exp_reduction<float, Arch, xsimd::kernel::detail::exp_tag>;
    namespace constants = xsimd::constants;
    constexpr int kMantissaBits = 23;
    constexpr int kExponentBias = 127;

    const Batch one (1.0f);
    const Batch x = xsimd::abs (self);
    const auto shortForm = x < (Batch (5.0f) / Batch (8.0f));
    const Batch sign = xsimd::bitofsign (self);
    Batch z = one;

    if (xsimd::any (shortForm))
    {
        z = xsimd::kernel::detail::tanh_kernel<Batch>::tanh (x);

        if (xsimd::all (shortForm))
            return z ^ sign;
    }

    const Batch twice = x + x;
    const Batch k = xsimd::nearbyint ((constants::invlog_2<Batch>() + constants::invlog_2<Batch>()) * x);
    Batch reduced = xsimd::fnma (k, constants::log_2hi<Batch>(), twice);
    reduced = xsimd::fnma (k, constants::log_2lo<Batch>(), reduced);
    const auto scaleBits = (xsimd::to_int (k) + kExponentBias) << kMantissaBits;
    const Batch expPlusOne = xsimd::fma (Reduction::approx (reduced), xsimd::bitwise_cast<Batch> (scaleBits), one);
    const Batch longForm = xsimd::fma (Batch (-2.0f), one / expPlusOne, one);
    const auto expInfinite = twice >= Reduction::maxlog();
    return xsimd::select (shortForm || expInfinite, xsimd::select (shortForm, z, one), longForm) ^ sign;
}
} // namespace

__m256 tanhRegisterAvx2 (__m256 x) noexcept
{
    using Batch = xsimd::batch<float, Avx2Arch>;
    static_assert (kTanhEightLanes == Batch::size, "eight lanes fill one register");
    return tanhOnShortChain (Batch (x));
}

TwoRegisters tanhTwoRegistersAvx2 (__m256 first, __m256 second) noexcept
{
    using Batch = xsimd::batch<float, Avx2Arch>;
    return { tanhOnShortChain (Batch (first)), tanhOnShortChain (Batch (second)) };
}

void tanhEightAvx2 (const float* x, float* out) noexcept
{
    _mm256_storeu_ps (out, tanhRegisterAvx2 (_mm256_loadu_ps (x)));
}

void tanhSixteenAvx2 (const float* x, float* out) noexcept
{
    using Batch = xsimd::batch<float, Avx2Arch>;
    static_assert (kTanhSixteenLanes == 2 * Batch::size, "sixteen lanes fill two registers");
    const TwoRegisters y = tanhTwoRegistersAvx2 (_mm256_loadu_ps (x), _mm256_loadu_ps (x + Batch::size));
    _mm256_storeu_ps (out, y.first);
    _mm256_storeu_ps (out + Batch::size, y.second);
}
} // namespace kest::dsp::vector_kernels
