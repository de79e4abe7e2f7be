#include "engine/dsp/VectorMathsKernels.h"

namespace kest::dsp::vector_kernels
{
KernelTable sse2Kernels() noexcept
{
    return makeKernelTable<xsimd::sse2> (&plain_mix_kernels::renderSse2);
}
} // namespace kest::dsp::vector_kernels
