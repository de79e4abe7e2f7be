#pragma once

// For files compiled with AVX2 only: nothing that includes this may run before the dispatcher
// has seen that the machine has it.
#include <immintrin.h>

namespace kest::dsp::vector_kernels
{
// tanhEightAvx2 with its lanes in a register, for the AVX2 kernels of other files: where the
// caller's next step waits for the result, as a filter's stage waits for its shaped drive,
// the lanes go and come back without a trip through memory on either side of the call, and
// the library's steps run with a few merged where the merged step gives the same bits, which
// shortens the chain the caller waits on.
__m256 tanhRegisterAvx2 (__m256 x) noexcept;
} // namespace kest::dsp::vector_kernels
