#pragma once

#include <span>
#include <vector>

// Measurements on test signals, computed in double precision.
namespace kest::test
{
double rms (std::span<const float> signal);
double peakAbsolute (std::span<const float> signal);

// 20 log10 |amplitude|; -infinity for 0.
double toDecibels (double amplitude);

// Amplitude of harmonic k of a signal that holds exactly one cycle: a sine of amplitude A
// at harmonic k gives A. Harmonic 0 gives |mean|, and the Nyquist harmonic (size / 2) the
// amplitude of the alternating +-A sequence.
double magnitudeAtHarmonic (std::span<const float> cycle, int harmonic);

// Amplitude of the component at frequency, by correlation over the whole signal: exact for
// a whole number of periods in the signal, otherwise leakage applies.
double magnitudeAtFrequency (std::span<const float> signal, double frequency, double sampleRate);

// startPhase in cycles.
std::vector<float> makeSine (int numSamples, double frequency, double sampleRate, double amplitude = 1.0, double startPhase = 0.0);
} // namespace kest::test
