#include "engine/dsp/DecimatorTaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using kest::dsp::decimatorTaps;
using kest::dsp::kDecimatorCentreTap;
using kest::dsp::kDecimatorTapCount;

constexpr double kPi = std::numbers::pi;

// A symmetric filter's response is e^(-i w 131) times this real amplitude.
double amplitudeAt (double cyclesPerSample)
{
    const auto& taps = decimatorTaps();
    double amplitude = taps[kDecimatorCentreTap];

    for (int k = 1; k <= kDecimatorCentreTap; ++k)
        amplitude += 2.0 * taps[static_cast<size_t> (kDecimatorCentreTap + k)] * std::cos (2.0 * kPi * cyclesPerSample * k);

    return amplitude;
}

TEST (DecimatorTaps, SymmetricWithUnitGainAtZeroHertz)
{
    const auto& taps = decimatorTaps();
    static_assert (kDecimatorTapCount == 263 && kDecimatorCentreTap == 131);

    double sum = 0.0;

    for (int j = 0; j < kDecimatorTapCount; ++j)
    {
        EXPECT_EQ (taps[static_cast<size_t> (j)], taps[static_cast<size_t> (kDecimatorTapCount - 1 - j)]) << j;
        sum += taps[static_cast<size_t> (j)];
    }

    EXPECT_NEAR (sum, 1.0, 1.0e-6);
}

TEST (DecimatorTaps, MatchesWindowedSincAndItsWorkedValues)
{
    const auto& taps = decimatorTaps();

    // The raw taps sum to 1 - 5.5e-9, so normalising changes them by far less than the
    // tolerance here: compare against the raw closed form.
    for (int j = 0; j < kDecimatorTapCount; ++j)
    {
        const double d = j - 131;
        const double sinc = j == 131 ? 0.21 : std::sin (0.21 * kPi * d) / (kPi * d);
        const double window = 0.42 - 0.5 * std::cos (2.0 * kPi * j / 262.0) + 0.08 * std::cos (4.0 * kPi * j / 262.0);
        EXPECT_NEAR (taps[static_cast<size_t> (j)], sinc * window, 2.0e-8) << j;
    }

    EXPECT_FLOAT_EQ (taps[131], 0.21000001f);

    constexpr float sides[] { 0.19504838f, 0.15400946f, 0.09717033f, 0.03819234f };

    for (int k = 1; k <= 4; ++k)
    {
        EXPECT_FLOAT_EQ (taps[static_cast<size_t> (131 - k)], sides[k - 1]) << k;
        EXPECT_FLOAT_EQ (taps[static_cast<size_t> (131 + k)], sides[k - 1]) << k;
    }

    // The Blackman window vanishes at both ends.
    EXPECT_LT (std::abs (taps[0]), 1.0e-15f);
}

// Frequencies in cycles per internal sample; the output Nyquist frequency at 4x is 0.125.
// A Blackman-windowed sinc keeps its ripple near 2e-4 and its stop band near -74 dB, with
// a transition about 5.5 / 263 wide centred on the cutoff 0.105.
TEST (DecimatorTaps, PassesTheOutputBandAndStopsWhatWouldAlias)
{
    for (double f = 0.0; f <= 0.09; f += 0.0005)
        EXPECT_NEAR (amplitudeAt (f), 1.0, 1.0e-3) << f;

    // A windowed sinc crosses half amplitude at its cutoff.
    EXPECT_NEAR (amplitudeAt (0.105), 0.5, 0.01);

    const double stopBandLimit = std::pow (10.0, -70.0 / 20.0);

    for (double f = 0.125; f <= 0.5; f += 0.0005)
        EXPECT_LT (std::abs (amplitudeAt (f)), stopBandLimit) << f;
}
} // namespace
