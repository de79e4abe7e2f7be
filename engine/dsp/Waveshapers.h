#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kest::dsp
{
// Distortion shapes by number: "Soft / tanh", "Hard clip", "Sine fold".
enum WaveshaperShape : int
{
    softShape = 0,
    hardClipShape = 1,
    sineFoldShape = 2
};

constexpr int kNumWaveshaperShapes = 3;

// Below this step between two driven inputs the antiderivative quotient cancels badly
// (and is 0 / 0 for equal inputs), so the shape is evaluated at the midpoint instead.
constexpr float kAntiderivativeMinimumStep = 1.0e-4f;

inline float waveshape (float x, int shape) noexcept
{
    switch (shape)
    {
        case softShape:     return std::tanh (x);
        case hardClipShape: return std::clamp (x, -1.0f, 1.0f);
        default:            return std::sin (x);
    }
}

// Antiderivative of each shape: log cosh t for tanh, written as |t| + log1p(exp(-2|t|)) - ln 2
// so that it cannot overflow; t^2 / 2 inside the clip and |t| - 1/2 beyond it; -cos t for sin.
inline double shapeAntiderivative (double t, int shape) noexcept
{
    const double magnitude = std::abs (t);

    switch (shape)
    {
        case softShape:     return magnitude + std::log1p (std::exp (-2.0 * magnitude)) - std::numbers::ln2;
        case hardClipShape: return magnitude <= 1.0 ? t * t * 0.5 : magnitude - 0.5;
        default:            return -std::cos (t);
    }
}

// First-order antiderivative anti-aliasing: the mean of the shape over the segment from the
// previous driven input to the current one, (F(current) - F(previous)) / (current - previous).
inline float antialiasedWaveshape (float current, float previous, int shape) noexcept
{
    const float step = current - previous;

    if (std::abs (step) < kAntiderivativeMinimumStep)
        return waveshape ((previous + current) * 0.5f, shape);

    const double difference = shapeAntiderivative (static_cast<double> (current), shape)
                            - shapeAntiderivative (static_cast<double> (previous), shape);
    return static_cast<float> (difference / static_cast<double> (step));
}
} // namespace kest::dsp
