#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Where the output spectrum draws a frequency and a level, and what its grid shows: pure
// functions of the sample rate and the plot area.
namespace spectrum
{
inline constexpr int kFftOrder = 12;
inline constexpr int kFftSize = 1 << kFftOrder;
inline constexpr int kBinCount = kFftSize / 2 + 1;

inline constexpr float kFloorDb = -96.0f;
inline constexpr float kCeilingDb = 0.0f;
inline constexpr double kLowestFrequency = 20.0;
inline constexpr double kHighestFrequency = 20000.0;

// Peaks at or below this level are too quiet to name in the readout.
inline constexpr float kReadoutThresholdDb = -85.0f;

inline constexpr std::array<float, 5> kLevelGrid { 0.0f, -24.0f, -48.0f, -72.0f, -96.0f };
inline constexpr std::array<double, 10> kFrequencyGrid { 20.0, 50.0, 100.0, 200.0, 500.0,
                                                         1000.0, 2000.0, 5000.0, 10000.0, 20000.0 };

// The top of the frequency axis: the Nyquist frequency of the analysed rate (20 kHz before any
// analysis), never above 20 kHz and a little above the axis's 20 Hz start.
double axisTop (double analysedRate) noexcept;

// The x of a frequency on the logarithmic axis from 20 Hz to the axis top across the plot.
float frequencyToX (double frequency, double top, juce::Rectangle<float> plot) noexcept;

// The y of a level in dBFS, -96 at the plot's bottom and 0 at its top.
float levelToY (float db, juce::Rectangle<float> plot) noexcept;

// The frequency of FFT bin k at the analysed rate.
double binFrequency (int bin, double analysedRate) noexcept;

// The grid frequencies the axis reaches, in order.
std::vector<double> visibleGridFrequencies (double top);

// "50", "500", "1k", "20k".
juce::String frequencyGridLabel (double frequency);

// A power-averaged stereo magnitude (window-scaled, full-scale sine near 1) in dBFS on the
// display's scale: -96 for silence or NaN, 0 for anything at or over full scale.
float magnitudeToDisplayDb (float magnitude) noexcept;

// The expanded view's readout: the first loudest bin above DC, named when it is above -85 dBFS.
juce::String peakReadoutText (const std::array<float, kBinCount>& displayDb, double analysedRate);
} // namespace spectrum
