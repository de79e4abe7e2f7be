#include "sounddesign/wave/MorphFrameGenerator.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

const std::array<const char*, numMorphStyles> morphStyleNames { "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch" };

namespace
{
constexpr int kSize = kest::Bank::kFrameSize;
constexpr int kNyquistBin = kSize / 2;
constexpr int kHighestHarmonic = kNyquistBin - 1;

// Below this magnitude a harmonic counts as absent and takes the other side's phase, so a
// harmonic fading in or out does not also rotate.
constexpr float kSilentMagnitude = 1.0e-5f;

// The switch of harmonic l is a smoothstep of this width in position, centred between the
// fundamental's point and bin 511's point on a logarithmic harmonic scale.
constexpr float kFirstSwitchPoint = 0.12f;
constexpr float kSwitchPointSpan = 0.76f;
constexpr float kSwitchWidth = 0.16f;

// The sweep lifts every harmonic by up to 1 + this in mid-morph.
constexpr float kSweepLift = 3.0f;

// A blend quieter than this is left at unity gain: matching its level would only lift noise.
constexpr double kSilentRms = 1.0e-8;
constexpr double kMaxMatchGain = 8.0;

constexpr int kFftOrder = std::bit_width (static_cast<unsigned> (kSize)) - 1;
static_assert (1 << kFftOrder == kSize, "a frame is one whole transform");

using Spectrum = std::array<juce::dsp::Complex<float>, kSize>;

// Forward unscaled; the framework's inverse is scaled by 1 / N, so a round trip returns the frame.
void forwardTransform (const juce::dsp::FFT& fft, ConstMorphFrame frame, Spectrum& spectrum) noexcept
{
    Spectrum input {};
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = { frame[k], 0.0f };

    fft.perform (input.data(), spectrum.data(), false);
}

double rmsOf (std::span<const float, kSize> frame) noexcept
{
    double sum = 0.0;
    for (const float sample : frame)
        sum += static_cast<double> (sample) * static_cast<double> (sample);
    return std::sqrt (sum / kSize);
}

float switchWeight (int harmonic, float position) noexcept
{
    static const float logHighest = std::log (static_cast<float> (kHighestHarmonic));
    const float centre = kFirstSwitchPoint + kSwitchPointSpan * std::log (static_cast<float> (harmonic)) / logHighest;
    const float g = std::clamp ((position - centre) / kSwitchWidth + 0.5f, 0.0f, 1.0f);
    return g * g * (3.0f - 2.0f * g);
}

void blendSpectra (MorphFrame result, const juce::dsp::FFT& fft, const Spectrum& a, const Spectrum& b, float position, int style)
{
    constexpr float kTwoPi = 6.2831855f;

    const float stretch = style == harmonicSweep ? std::sin (std::numbers::pi_v<float> * position) * kSweepLift + 1.0f : 1.0f;
    Spectrum y {};

    for (int l = 1; l <= kHighestHarmonic; ++l)
    {
        const auto bin = static_cast<size_t> (l);
        const float e = style == spectralSwitch ? switchWeight (l, position) : position;

        const auto ca = a[bin];
        const auto cb = b[bin];
        const float magnitudeA = std::hypot (ca.real(), ca.imag());
        const float magnitudeB = std::hypot (cb.real(), cb.imag());
        float phaseA = std::atan2 (ca.imag(), ca.real());
        float phaseB = std::atan2 (cb.imag(), cb.real());

        if (magnitudeA < kSilentMagnitude)
            phaseA = phaseB;
        if (magnitudeB < kSilentMagnitude)
            phaseB = phaseA;

        // The shorter way round, so a half-cycle shift rotates rather than cancels.
        const float turn = std::remainder (phaseB - phaseA, kTwoPi);
        const float magnitude = (1.0f - e) * magnitudeA + e * magnitudeB;
        const auto c = std::polar (magnitude, phaseA + e * turn);

        // Energy lifted beyond bin 511 is dropped.
        const float target = static_cast<float> (l) * stretch;
        const int j = static_cast<int> (target);
        const float w = target - static_cast<float> (j);
        if (j < kNyquistBin)
            y[static_cast<size_t> (j)] += (1.0f - w) * c;
        if (j + 1 < kNyquistBin)
            y[static_cast<size_t> (j + 1)] += w * c;
    }

    // The spectrum of a real frame: mirrored conjugates, DC and Nyquist left at 0.
    for (int k = 1; k < kNyquistBin; ++k)
        y[static_cast<size_t> (kSize - k)] = std::conj (y[static_cast<size_t> (k)]);

    Spectrum output {};
    fft.perform (y.data(), output.data(), true);

    for (size_t k = 0; k < output.size(); ++k)
        result[k] = output[k].real();
}

// DC removed, level matched when asked, peak limited: every finished frame is centred, within
// +-1 and at most 8 times louder than the blend.
void finishFrame (MorphFrame result, double rmsFrom, double rmsTo, float position, bool matchRms) noexcept
{
    double sum = 0.0;
    for (const float sample : result)
        sum += static_cast<double> (sample) * (1.0 / kSize);

    const auto mean = static_cast<float> (sum);
    for (auto& sample : result)
        sample -= mean;

    const double rms = rmsOf (result);
    double gain = 1.0;

    if (matchRms && rms > kSilentRms)
    {
        const double target = (1.0 - position) * rmsFrom + position * rmsTo;
        gain = std::min (target / rms, kMaxMatchGain);
    }

    float peak = 0.0f;
    for (const float sample : result)
        peak = std::max (peak, std::abs (sample));

    if (peak > 0.0f)
        gain = std::min (gain, 1.0 / static_cast<double> (peak));

    const auto g = static_cast<float> (gain);
    for (auto& sample : result)
        sample *= g;
}
} // namespace

// The transform and the endpoints' spectra, made at the first spectral frame.
struct MorphFrameGenerator::Spectra
{
    explicit Spectra (ConstMorphFrame from, ConstMorphFrame to)
    {
        forwardTransform (fft, from, a);
        forwardTransform (fft, to, b);
    }

    const juce::dsp::FFT fft { kFftOrder };
    Spectrum a {}, b {};
};

MorphFrameGenerator::MorphFrameGenerator (ConstMorphFrame fromFrame, ConstMorphFrame toFrame)
    : from (fromFrame), to (toFrame), rmsFrom (rmsOf (fromFrame)), rmsTo (rmsOf (toFrame))
{
}

MorphFrameGenerator::~MorphFrameGenerator() = default;

void MorphFrameGenerator::generate (MorphFrame result, float position, int style, bool matchRms)
{
    if (! (position > 0.0f))
    {
        std::copy (from.begin(), from.end(), result.begin());
        return;
    }

    if (position >= 1.0f)
    {
        std::copy (to.begin(), to.end(), result.begin());
        return;
    }

    if (style == spectralBlend || style == harmonicSweep || style == spectralSwitch)
    {
        if (spectra == nullptr)
            spectra = std::make_unique<Spectra> (from, to);

        blendSpectra (result, spectra->fft, spectra->a, spectra->b, position, style);
        finishFrame (result, rmsFrom, rmsTo, position, matchRms);
        return;
    }

    for (size_t k = 0; k < result.size(); ++k)
        result[k] = (1.0f - position) * from[k] + position * to[k];

    if (matchRms)
        finishFrame (result, rmsFrom, rmsTo, position, matchRms);
}

void generateMorphFrame (MorphFrame result, ConstMorphFrame from, ConstMorphFrame to, float position, int style, bool matchRms)
{
    MorphFrameGenerator (from, to).generate (result, position, style, matchRms);
}
