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

// tanhRegisterAvx2 of two registers in one call, each with the same bits, where a caller has
// two that do not wait on each other: their chains run side by side on one set of constants.
struct TwoRegisters
{
    __m256 first;
    __m256 second;
};

TwoRegisters tanhTwoRegistersAvx2 (__m256 first, __m256 second) noexcept;
} // namespace kest::dsp::vector_kernels
