#include "engine/dsp/VectorMathsKernels.h"

namespace kest::dsp::vector_kernels
{
KernelTable sse2Kernels() noexcept
{
    return makeKernelTable<xsimd::sse2> (&plain_mix_kernels::renderSse2);
}

void powSse2 (const double* base, const double* exponent, double* out, int count) noexcept
{
    powKernel<xsimd::sse2> (base, exponent, out, count);
}

void sinTwoPiSse2 (const double* phase, double* out, int count) noexcept
{
    sinTwoPiKernel<xsimd::sse2> (phase, out, count);
}
} // namespace kest::dsp::vector_kernels
