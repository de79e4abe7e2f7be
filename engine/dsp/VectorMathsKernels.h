#pragma once

// The vector-maths kernels for one instruction set, Arch an xsimd architecture. Included only
// by the file that compiles them for that set, with the matching compiler flags.

#include "engine/dsp/VectorMaths.h"

#include <xsimd/xsimd.hpp>

#include <cstddef>
#include <numbers>

namespace kest::dsp::vector_kernels
{
struct KernelTable
{
    void (*pow) (const double*, const double*, double*, int) noexcept;
    void (*sinTwoPi) (const double*, double*, int) noexcept;
    void (*tanh) (const float*, float*, int) noexcept;
};

// A run whose length is not a multiple of the lane count ends in one padded batch; the pad
// lanes compute a harmless value that is never stored.
template <typename T, typename Arch, typename Op>
inline void forEachBatch (const T* a, const T* b, T* out, int count, T padA, T padB, Op&& op) noexcept
{
    using Batch = xsimd::batch<T, Arch>;
    constexpr std::size_t laneCount = Batch::size;
    constexpr int lanes = static_cast<int> (laneCount);
    int i = 0;

    for (; i + lanes <= count; i += lanes)
    {
        const Batch x = Batch::load_unaligned (a + i);
        const Batch y = b != nullptr ? Batch::load_unaligned (b + i) : Batch (padB);
        op (x, y).store_unaligned (out + i);
    }

    if (i < count)
    {
        alignas (64) T ta[laneCount];
        alignas (64) T tb[laneCount];
        alignas (64) T to[laneCount];

        for (int k = 0; k < lanes; ++k)
        {
            ta[k] = i + k < count ? a[i + k] : padA;
            tb[k] = b != nullptr && i + k < count ? b[i + k] : padB;
        }

        op (Batch::load_aligned (ta), Batch::load_aligned (tb)).store_aligned (to);

        for (int k = 0; i + k < count; ++k)
            out[i + k] = to[k];
    }
}

template <typename Arch>
inline void powKernel (const double* base, const double* exponent, double* out, int count) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    forEachBatch<double, Arch> (base, exponent, out, count, 0.5, 1.0, [] (const Batch& x, const Batch& y) { return xsimd::pow (x, y); });
}

template <typename Arch>
inline void sinTwoPiKernel (const double* phase, double* out, int count) noexcept
{
    using Batch = xsimd::batch<double, Arch>;
    forEachBatch<double, Arch> (phase, nullptr, out, count, 0.0, 0.0,
                                [] (const Batch& x, const Batch&) { return xsimd::sin (Batch (2.0 * std::numbers::pi) * x); });
}

template <typename Arch>
inline void tanhKernel (const float* x, float* out, int count) noexcept
{
    using Batch = xsimd::batch<float, Arch>;
    forEachBatch<float, Arch> (x, nullptr, out, count, 0.0f, 0.0f, [] (const Batch& v, const Batch&) { return xsimd::tanh (v); });
}

template <typename Arch>
inline KernelTable makeKernelTable() noexcept
{
    return { &powKernel<Arch>, &sinTwoPiKernel<Arch>, &tanhKernel<Arch> };
}

KernelTable sse2Kernels() noexcept;
KernelTable avx2Kernels() noexcept;
} // namespace kest::dsp::vector_kernels
