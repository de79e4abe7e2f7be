// Compiled with AVX-512 and FMA enabled: nothing here may run before the dispatcher has seen
// that the machine has them and runs them at full clock. The library's namespace takes another
// name here, as in the AVX2 file, so that none of its inline functions compiled for AVX-512 can
// stand in, at link time, for a copy the rest of the engine calls.
#define xsimd korvane_xsimd_avx512
#include "engine/dsp/VectorMathsKernels.h"

namespace kest::dsp::vector_kernels
{
namespace
{
using Avx512Arch = xsimd::avx512f;
using Batch = xsimd::batch<double, Avx512Arch>;
constexpr int kLanes = static_cast<int> (Batch::size);
} // namespace

// The same steps as the AVX2 entries, eight lanes to a register: the grouped extra oscillators'
// thirty-two lanes run as four chains side by side instead of eight, and give the same bits.
void powGroupedAvx512 (const double* base, const double* exponent, double* out) noexcept
{
    powOfFixedLanes<Avx512Arch, LibraryMasks<Avx512Arch>, kPowGroupedLanes> (base, exponent, out);
}

void sinTwoPiGroupedAvx512 (const double* phase, double* out) noexcept
{
    static_assert (kSinGroupedLanes % kLanes == 0, "the grouped lanes fill whole registers");

#pragma GCC unroll 4
    for (int i = 0; i < kSinGroupedLanes; i += kLanes)
        sinTwoPiOfPhase<Avx512Arch> (Batch::load_unaligned (phase + i)).store_unaligned (out + i);
}
} // namespace kest::dsp::vector_kernels
