/*
 * Implements the spectrum's axis mapping as pure functions: a log frequency axis from 20 Hz to a
 * top set by the rate, a linear dB axis, FFT bin frequencies, the grid with its labels, and the
 * peak readout.
 */
#include "editor/monitor/SpectrumAxis.h"

#include <algorithm>
#include <cmath>

namespace spectrum
{
namespace
{
// The axis must span something, or the logarithm's divisor is zero.
constexpr double kLowestAxisTop = 21.0;
} // namespace

double axisTop (double analysedRate) noexcept
{
    // For example 44100 Hz gives a Nyquist of 22050, cut to 20000; a rate of 30 gives 15, raised
    // to 21; zero or a negative rate gives 20000.
    const double nyquist = analysedRate > 0.0 ? analysedRate * 0.5 : kHighestFrequency;
    return std::max (std::min (nyquist, kHighestFrequency), kLowestAxisTop);
}

float frequencyToX (double frequency, double top, juce::Rectangle<float> plot) noexcept
{
    // For example 200 Hz with a 20 kHz top gives log 10 / log 1000 = 1/3 of the plot's width from
    // its left edge.
    const double fraction = std::log (frequency / kLowestFrequency) / std::log (top / kLowestFrequency);
    return plot.getX() + plot.getWidth() * static_cast<float> (fraction);
}

float levelToY (float db, juce::Rectangle<float> plot) noexcept
{
    const float fraction = (std::clamp (db, kFloorDb, kCeilingDb) - kFloorDb) / (kCeilingDb - kFloorDb);
    return plot.getY() + plot.getHeight() - fraction * plot.getHeight();
}

double binFrequency (int bin, double analysedRate) noexcept
{
    // At 48000 Hz bin 1 is 48000 / 4096, about 11.7 Hz.
    return bin * analysedRate / kFftSize;
}

std::vector<double> visibleGridFrequencies (double top)
{
    std::vector<double> shown;
    for (const double frequency : kFrequencyGrid)
        if (top >= frequency)
            shown.push_back (frequency);
    return shown;
}

juce::String frequencyGridLabel (double frequency)
{
    if (frequency < 1000.0)
        return juce::String (juce::roundToInt (frequency));
    // For example 2000 gives "2k" and 500 gives "500".
    return juce::String (juce::roundToInt (frequency / 1000.0)) + "k";
}

float magnitudeToDisplayDb (float magnitude) noexcept
{
    if (! (magnitude > 0.0f))
        return kFloorDb;
    return std::clamp (std::max (20.0f * std::log10 (magnitude), kFloorDb), kFloorDb, kCeilingDb);
}

juce::String peakReadoutText (const std::array<float, kBinCount>& displayDb, double analysedRate)
{
    // Starts at bin 1 to skip DC; among equal levels the lowest bin wins.
    const auto loudest = std::max_element (displayDb.begin() + 1, displayDb.end());
    // A peak exactly at -85 dBFS still counts as too quiet.
    if (! (*loudest > kReadoutThresholdDb))
        return "Play a note to see its spectrum";

    const auto bin = static_cast<int> (std::distance (displayDb.begin(), loudest));
    return "Peak " + juce::String (binFrequency (bin, analysedRate)) + " Hz / " + juce::String (*loudest, 1) + " dBFS";
}
} // namespace spectrum
