#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <span>
#include <utility>

namespace kest::dsp
{
// Radix-2 complex transform in double precision. Band limiting zeroes whole bins and
// transforms back; double precision keeps the removed harmonics far below anything a
// float table can hold (about -150 dB at 1024 points), where a float transform would not.

constexpr bool isPowerOfTwo (std::size_t n) noexcept
{
    return n != 0 && (n & (n - 1)) == 0;
}

// twiddles[k] = e^(-2 pi i k / n) for k below n / 2, with n = 2 * twiddles.size().
// Each factor comes from its own angle, so rounding does not accumulate along the table.
inline void fillFftTwiddles (std::span<std::complex<double>> twiddles) noexcept
{
    const auto n = static_cast<double> (2 * twiddles.size());

    for (std::size_t k = 0; k < twiddles.size(); ++k)
    {
        const auto angle = -2.0 * std::numbers::pi * static_cast<double> (k) / n;
        twiddles[k] = { std::cos (angle), std::sin (angle) };
    }
}

enum class FftDirection
{
    forward,
    inverse
};

// In place. forward: X[k] = sum x[n] e^(-2 pi i k n / N); inverse: the conjugate sum
// scaled by 1 / N, so inverse(forward(x)) == x. data.size() must be a power of two and
// twice twiddles.size(), the table from fillFftTwiddles.
inline void fft (std::span<std::complex<double>> data,
                 std::span<const std::complex<double>> twiddles,
                 FftDirection direction) noexcept
{
    const auto n = data.size();

    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j |= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    const bool inverse = direction == FftDirection::inverse;

    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto half = length >> 1;
        const auto stride = n / length;

        for (std::size_t start = 0; start < n; start += length)
        {
            for (std::size_t k = 0; k < half; ++k)
            {
                const auto w = inverse ? std::conj (twiddles[k * stride]) : twiddles[k * stride];
                const auto odd = data[start + k + half] * w;
                const auto even = data[start + k];
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
        }
    }

    if (inverse)
    {
        const auto scale = 1.0 / static_cast<double> (n);

        for (auto& value : data)
            value *= scale;
    }
}
} // namespace kest::dsp
