#pragma once

#include "engine/dsp/Waveshapers.h"
#include "engine/fx/StereoFrame.h"
#include "engine/fx/TakenSettings.h"

#include <array>

namespace kest::fx
{
// The chain's first section: a driven waveshaper (tanh, hard clip or sine fold, crossfaded when
// the shape changes) with first-order antiderivative anti-aliasing, a make-up gain that takes
// half the drive off again, and a one-pole tone low-pass on the shaped signal.
class Distortion
{
public:
    struct Settings
    {
        int shape = dsp::softShape;  // raw choice, truncated and clamped by the caller
        float driveDecibels = 0.0f;
        float toneHz = 8000.0f;
        float mix = 0.0f;
        float level = 0.0f;          // section fade level, 0 to 1
    };

    // Driven inputs are held within this range before shaping.
    static constexpr float kDrivenLimit = 128.0f;

    // [message thread]
    void prepare (double newSampleRate, float newSmoothingCoefficient) noexcept;

    // [audio thread] Clears the shaper and tone memories and puts the whole weight on shape.
    void reset (int shape) noexcept;

    // [audio thread]
    void process (StereoFrame& frame, const Settings& settings) noexcept;

    const std::array<float, dsp::kNumWaveshaperShapes>& shapeWeights() const noexcept { return weights; }

private:
    float processChannel (int channel, float x, float drive, float makeUp, float toneCoefficient, const Settings& settings) noexcept;

    // The drive's gain and make-up and the tone's coefficient take a power, a root and an
    // exponential: taken again only when the drive or the tone moved since, as bits, or the rate.
    void takeCoefficients (const Settings& settings) noexcept;

    double sampleRate = 48000.0;
    TakenSettings<1> takenDrive;
    TakenSettings<1> takenTone;
    float driveGain = 1.0f;
    float makeUpGain = 1.0f;
    float toneFilterCoefficient = 0.0f;
    float smoothingCoefficient = 0.001f;
    std::array<float, 2> previousDriven {};
    std::array<float, 2> toneState {};
    std::array<float, dsp::kNumWaveshaperShapes> weights { 1.0f, 0.0f, 0.0f };
};
} // namespace kest::fx
