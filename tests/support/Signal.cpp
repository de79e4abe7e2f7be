/*
 * Computes signal statistics and single-bin discrete Fourier sums in double precision, and
 * generates sines. Both Fourier measurements pass the raw bin magnitude through amplitudeScale to
 * get a sinusoid's amplitude.
 */
#include "support/Signal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>

namespace kest::test
{
namespace
{
// For size 64, a sine of amplitude A at bin 5 gives a raw magnitude of 32A, and 2/64 turns that
// into A; a constant c gives 64c, and 1/64 turns that into c.
double amplitudeScale (std::size_t size, bool sumsWithoutMirror)
{
    // A real sinusoid splits its amplitude between bin k and its mirror; DC and Nyquist do not.
    return (sumsWithoutMirror ? 1.0 : 2.0) / static_cast<double> (size);
}
} // namespace

double rms (std::span<const float> signal)
{
    // An empty signal returns 0 rather than dividing by zero.
    if (signal.empty())
        return 0.0;

    double sum = 0.0;

    for (const float sample : signal)
        sum += static_cast<double> (sample) * static_cast<double> (sample);

    return std::sqrt (sum / static_cast<double> (signal.size()));
}

double peakAbsolute (std::span<const float> signal)
{
    double peak = 0.0;

    for (const float sample : signal)
        peak = std::max (peak, static_cast<double> (std::abs (sample)));

    return peak;
}

double toDecibels (double amplitude)
{
    const double magnitude = std::abs (amplitude);
    return magnitude > 0.0 ? 20.0 * std::log10 (magnitude) : -std::numeric_limits<double>::infinity();
}

double magnitudeAtHarmonic (std::span<const float> cycle, int harmonic)
{
    const auto size = cycle.size();

    if (size == 0 || harmonic < 0)
        return 0.0;

    // Harmonics alias modulo the size: with 64 samples, harmonic 65 reads bin 1.
    const auto k = static_cast<std::size_t> (harmonic) % size;
    std::complex<double> sum;

    for (std::size_t n = 0; n < size; ++n)
    {
        // k n reduced modulo the size keeps the angle exact for long cycles.
        const auto turn = static_cast<double> ((k * n) % size) / static_cast<double> (size);
        sum += static_cast<double> (cycle[n]) * std::polar (1.0, -2.0 * std::numbers::pi * turn);
    }

    // Only an even size has a Nyquist bin; for 64 samples, k = 32 takes the unmirrored scale.
    const bool unmirrored = k == 0 || 2 * k == size;
    return std::abs (sum) * amplitudeScale (size, unmirrored);
}

double magnitudeAtFrequency (std::span<const float> signal, double frequency, double sampleRate)
{
    if (signal.empty())
        return 0.0;

    std::complex<double> sum;

    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        // Wrapping the phase to one cycle keeps the angle small, which limits rounding for long
        // signals.
        const double cycles = std::fmod (frequency * static_cast<double> (n) / sampleRate, 1.0);
        sum += static_cast<double> (signal[n]) * std::polar (1.0, -2.0 * std::numbers::pi * cycles);
    }

    // Nyquist is matched within a relative tolerance because frequency is a double, so 24000 Hz at
    // 48000 Hz is caught. Zero or negative frequencies take the DC scale.
    const bool unmirrored = frequency <= 0.0 || std::abs (2.0 * frequency - sampleRate) <= 1.0e-9 * sampleRate;
    return std::abs (sum) * amplitudeScale (signal.size(), unmirrored);
}

std::vector<float> makeSine (int numSamples, double frequency, double sampleRate, double amplitude, double startPhase)
{
    // A negative numSamples gives an empty vector.
    std::vector<float> signal (static_cast<std::size_t> (std::max (numSamples, 0)));

    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        // startPhase is added before wrapping, so 0.25 starts the sine at its peak.
        const double cycles = std::fmod (startPhase + frequency * static_cast<double> (n) / sampleRate, 1.0);
        signal[n] = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * cycles));
    }

    return signal;
}
} // namespace kest::test
