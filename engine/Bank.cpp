#include "engine/Bank.h"

#include "engine/dsp/HarmonicLimits.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <bit>
#include <numbers>
#include <vector>

namespace
{
constexpr int kEmptyBankFrames = 4;
constexpr auto kFrameSize = static_cast<std::size_t> (kest::Bank::kFrameSize);
constexpr int kFftOrder = std::bit_width (kFrameSize) - 1;
static_assert (std::size_t { 1 } << kFftOrder == kFrameSize, "a frame is one whole transform");

using DefaultWave = double (*) (double x);

// One cycle each, x = n / 1024 in [0, 1). The triangle starts at -1 and peaks at x = 0.5;
// the square's sample at x = 0.5 already belongs to its lower half.
constexpr DefaultWave defaultWaves[] {
    [] (double x) { return std::sin (2.0 * std::numbers::pi * x); },
    [] (double x) { return 1.0 - 4.0 * std::abs (x - 0.5); },
    [] (double x) { return 2.0 * x - 1.0; },
    [] (double x) { return x < 0.5 ? 1.0 : -1.0; },
};

// Mean and peak are taken in double precision. A frame holding values near the float maximum
// of both signs has a centred range beyond float; it is then scaled from its double-precision
// values, so every finite frame ends finite. Other frames take the centred values rounded to
// float, as they are stored.
void normaliseFrame (float* frame)
{
    double sum = 0.0;

    for (std::size_t n = 0; n < kFrameSize; ++n)
        if (std::isfinite (frame[n]))
            sum += frame[n];

    const double mean = sum * (1.0 / static_cast<double> (kFrameSize));
    std::array<double, kFrameSize> centred {};
    double roundedPeak = 0.0;
    double exactPeak = 0.0;

    for (std::size_t n = 0; n < kFrameSize; ++n)
    {
        const double value = std::isfinite (frame[n]) ? frame[n] - mean : 0.0;
        centred[n] = value;
        roundedPeak = std::max (roundedPeak, static_cast<double> (std::abs (static_cast<float> (value))));
        exactPeak = std::max (exactPeak, std::abs (value));
    }

    const bool fitsFloat = std::isfinite (roundedPeak);
    const double peak = fitsFloat ? roundedPeak : exactPeak;

    for (std::size_t n = 0; n < kFrameSize; ++n)
    {
        const double value = fitsFloat ? static_cast<double> (static_cast<float> (centred[n])) : centred[n];
        frame[n] = static_cast<float> (peak > 1.0 ? value / peak : value);
    }
}
} // namespace

std::shared_ptr<kest::Bank> makeEmptyBank()
{
    // make_shared keeps the control block and the whole bank in one allocation and
    // value-initialises it, so every sample and level starts at 0.
    auto bank = std::make_shared<kest::Bank>();
    bank->frameCount = kEmptyBankFrames;
    return bank;
}

std::shared_ptr<kest::Bank> makeDefaultBank()
{
    auto bank = makeEmptyBank();
    bank->frameCount = static_cast<std::int32_t> (std::size (defaultWaves));

    for (std::size_t f = 0; f < std::size (defaultWaves); ++f)
        for (std::size_t n = 0; n < kFrameSize; ++n)
            bank->samples[f][n] = static_cast<float> (defaultWaves[f] (static_cast<double> (n) / static_cast<double> (kFrameSize)));

    buildMipLevels (*bank, true);
    return bank;
}

std::shared_ptr<kest::Bank> copyBankShared (const kest::Bank& bank)
{
    return std::make_shared<kest::Bank> (bank);
}

void buildMipLevels (kest::Bank& bank, bool normaliseFrames)
{
    const int frameCount = std::min (bank.frameCount, kest::Bank::kMaxFrames);

    if (frameCount <= 0)
        return;

    // The framework's transform; its inverse is scaled by 1 / N, so inverse(forward(x)) == x.
    const juce::dsp::FFT fft (kFftOrder);
    std::vector<juce::dsp::Complex<float>> frameIn (kFrameSize);
    std::vector<juce::dsp::Complex<float>> spectrum (kFrameSize);
    std::vector<juce::dsp::Complex<float>> band (kFrameSize);
    std::vector<juce::dsp::Complex<float>> levelOut (kFrameSize);

    for (int f = 0; f < frameCount; ++f)
    {
        auto* frame = bank.samples[f];

        if (normaliseFrames)
            normaliseFrame (frame);

        for (std::size_t n = 0; n < kFrameSize; ++n)
            frameIn[n] = { frame[n], 0.0f };

        fft.perform (frameIn.data(), spectrum.data(), false);

        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
        {
            // Keep bins 1..H and their mirrors N - H..N - 1 untouched; clear DC, the
            // Nyquist bin and everything between.
            const auto highest = static_cast<std::size_t> (kest::dsp::highestHarmonicAtLevel (m));
            std::fill (band.begin(), band.end(), juce::dsp::Complex<float> {});

            for (std::size_t k = 1; k <= highest; ++k)
            {
                band[k] = spectrum[k];
                band[kFrameSize - k] = spectrum[kFrameSize - k];
            }

            fft.perform (band.data(), levelOut.data(), true);

            auto* level = bank.levels[f][m];

            for (std::size_t n = 0; n < kFrameSize; ++n)
                level[n] = levelOut[n].real();
        }
    }
}
