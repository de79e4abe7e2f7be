#include "engine/fx/Distortion.h"

#include "engine/dsp/FxMaths.h"

#include <algorithm>
#include <cmath>

namespace kest::fx
{
void Distortion::prepare (double newSampleRate, float newSmoothingCoefficient) noexcept
{
    sampleRate = newSampleRate;
    smoothingCoefficient = newSmoothingCoefficient;
    takenDrive.forget();
    takenTone.forget();
}

void Distortion::reset (int shape) noexcept
{
    previousDriven = {};
    toneState = {};

    for (int j = 0; j < dsp::kNumWaveshaperShapes; ++j)
        weights[static_cast<std::size_t> (j)] = j == shape ? 1.0f : 0.0f;
}

void Distortion::takeCoefficients (const Settings& settings) noexcept
{
    if (takenDrive.moved ({ settings.driveDecibels }))
    {
        driveGain = dsp::decibelsToGain (settings.driveDecibels);
        makeUpGain = 1.0f / std::sqrt (driveGain);
    }

    if (takenTone.moved ({ settings.toneHz }))
        toneFilterCoefficient = dsp::lowPassCoefficient (dsp::limitCorner (static_cast<double> (settings.toneHz), sampleRate), sampleRate);
}

void Distortion::process (StereoFrame& frame, const Settings& settings) noexcept
{
    for (int j = 0; j < dsp::kNumWaveshaperShapes; ++j)
    {
        auto& weight = weights[static_cast<std::size_t> (j)];
        weight += ((j == settings.shape ? 1.0f : 0.0f) - weight) * smoothingCoefficient;
    }

    takeCoefficients (settings);
    frame.left = processChannel (0, frame.left, driveGain, makeUpGain, toneFilterCoefficient, settings);
    frame.right = processChannel (1, frame.right, driveGain, makeUpGain, toneFilterCoefficient, settings);
}

float Distortion::processChannel (int channel, float x, float drive, float makeUp, float toneCoefficient, const Settings& settings) noexcept
{
    const auto c = static_cast<std::size_t> (channel);

    // A driven input that is not a number would stay in the shaper's memory and silence every
    // later sample; it shapes as 0 instead. Infinities meet the clamp like any loud input.
    float driven = std::clamp (x * drive, -kDrivenLimit, kDrivenLimit);

    if (std::isnan (driven))
        driven = 0.0f;

    const float previous = previousDriven[c];
    float shaped = 0.0f;

    // All three shapes run every sample so that a crossfade finds each one current.
    for (int j = 0; j < dsp::kNumWaveshaperShapes; ++j)
        shaped += weights[static_cast<std::size_t> (j)] * dsp::antialiasedWaveshape (driven, previous, j);

    previousDriven[c] = driven;
    toneState[c] += (shaped * makeUp - toneState[c]) * toneCoefficient;
    return x + (toneState[c] - x) * settings.mix * settings.level;
}
} // namespace kest::fx
