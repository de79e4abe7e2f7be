#include "engine/dsp/DecimatorTaps.h"

#include <cmath>
#include <numbers>

namespace kest::dsp
{
namespace
{
std::array<float, kDecimatorTapCount> computeDecimatorTaps() noexcept
{
    constexpr double pi = std::numbers::pi;
    constexpr double sincScale = 2.0 * kDecimatorCutoff;
    constexpr double windowSpan = kDecimatorTapCount - 1;

    // Only the first half and the centre are evaluated; mirroring them keeps the filter
    // exactly linear-phase, which separate evaluation of the cosines would not.
    std::array<double, kDecimatorTapCount> raw {};

    for (int j = 0; j <= kDecimatorCentreTap; ++j)
    {
        const double d = j - kDecimatorCentreTap;
        const double sinc = j == kDecimatorCentreTap ? sincScale : std::sin (sincScale * pi * d) / (pi * d);
        const double window = 0.42 - 0.5 * std::cos (2.0 * pi * j / windowSpan) + 0.08 * std::cos (4.0 * pi * j / windowSpan);
        raw[static_cast<size_t> (j)] = sinc * window;
        raw[static_cast<size_t> (kDecimatorTapCount - 1 - j)] = sinc * window;
    }

    double sum = 0.0;

    for (const double tap : raw)
        sum += tap;

    std::array<float, kDecimatorTapCount> taps {};

    for (size_t j = 0; j < taps.size(); ++j)
        taps[j] = static_cast<float> (raw[j] / sum);

    return taps;
}
} // namespace

const std::array<float, kDecimatorTapCount>& decimatorTaps() noexcept
{
    static const std::array<float, kDecimatorTapCount> taps = computeDecimatorTaps();
    return taps;
}
} // namespace kest::dsp
