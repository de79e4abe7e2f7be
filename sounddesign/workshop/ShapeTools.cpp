/*
 * Implements the reshaping transforms as loops over a copy of the input, reading each entry only
 * from the untouched source array. applyLfoTool covers all kShapeTableSize samples.
 * applySequencerTool and moveStepSettings cover only the clamped step count. movedFrom gives both
 * of those one index mapping, so a step's value and its per-step settings land on the same new
 * step.
 */
#include "sounddesign/workshop/ShapeTools.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kInvert = 0, kReverse = 1, kSmooth = 2, kCurveDown = 3, kCurveUp = 4, kResetSine = 5;
// Sequencer button numbers. Invert and Reverse keep 0 and 1, so kInvert and kReverse above serve
// both groups.
constexpr int kShiftEarlier = 2, kShiftLater = 3, kRandomize = 4, kClear = 5;

// Both keep the sign and leave -1, 0 and 1 in place; the second is the single-precision
// constant the tool has always used, not 4/3 exactly.
constexpr float kCurveDownExponent = 0.75f, kCurveUpExponent = 1.333333f;

size_t wrap (int index, int size) noexcept
{
    // The second modulo brings negative remainders into range: wrap (-1, 32) = ((-1 % 32) + 32) %
    // 32 = 31, and wrap (32, 32) = 0.
    return static_cast<size_t> (((index % size) + size) % size);
}

float signedPower (float value, float exponent) noexcept
{
    const float magnitude = std::pow (std::abs (value), exponent);
    // The power is taken of the magnitude and the sign put back afterwards, so signedPower (-0.5f,
    // 0.75f) is about -0.595 rather than NaN.
    return value < 0.0f ? -magnitude : (value > 0.0f ? magnitude : 0.0f);
}

int clampSteps (int stepCount) noexcept
{
    // Keeps every loop bound a valid index: a count of 0 becomes 1 and 40 becomes kShapeTableSize.
    return std::clamp (stepCount, 1, kShapeTableSize);
}

// Where step k of the result takes its value from, for the buttons that move steps.
size_t movedFrom (int button, int k, int n) noexcept
{
    switch (button)
    {
        case kReverse: return static_cast<size_t> (n - 1 - k);
        case kShiftEarlier: return wrap (k + 1, n);
        // The default case is Shift >. With n = 8, Shift < fills step 7 from wrap (8, 8) = 0, and
        // Shift > fills step 0 from wrap (-1, 8) = 7.
        default: return wrap (k - 1, n);
    }
}
} // namespace

ShapeTable applyLfoTool (const ShapeTable& src, int button)
{
    auto dst = src;
    constexpr int n = kShapeTableSize;

    for (int k = 0; k < n; ++k)
    {
        const auto i = static_cast<size_t> (k);
        switch (button)
        {
            case kInvert: dst[i] = -src[i]; break;
            case kReverse: dst[i] = src[static_cast<size_t> (n - 1 - k)]; break;
            // Weights 1-2-1 around each sample, wrapping at both ends. A centre of 1 between 0 and
            // 1 becomes (2 + 0 + 1) / 4 = 0.75.
            case kSmooth: dst[i] = (2.0f * src[i] + src[wrap (k - 1, n)] + src[wrap (k + 1, n)]) / 4.0f; break;
            case kCurveDown: dst[i] = signedPower (src[i], kCurveDownExponent); break;
            case kCurveUp: dst[i] = signedPower (src[i], kCurveUpExponent); break;
            // One full sine cycle across the table. With n = 32, sample 8 gives sin (pi / 2) = 1.
            case kResetSine: dst[i] = (float) std::sin (juce::MathConstants<double>::twoPi * k / n); break;
            default: break;
        }
    }

    return dst;
}

ShapeTable applySequencerTool (const ShapeTable& src, int button, int stepCount, juce::Random& random)
{
    auto dst = src;
    const int n = clampSteps (stepCount);

    for (int k = 0; k < n; ++k)
    {
        const auto i = static_cast<size_t> (k);
        switch (button)
        {
            case kInvert: dst[i] = -src[i]; break;
            case kReverse:
            case kShiftEarlier:
            case kShiftLater: dst[i] = src[movedFrom (button, k, n)]; break;
            // nextDouble lies in 0 up to but not including 1, so each value lies in -1 up to but
            // not including 1.
            case kRandomize: dst[i] = (float) (2.0 * random.nextDouble() - 1.0); break;
            case kClear: dst[i] = 0.0f; break;
            default: break;
        }
    }

    return dst;
}

bool toolMovesSteps (int button) noexcept
{
    return button == kReverse || button == kShiftEarlier || button == kShiftLater;
}

std::array<float, kShapeTableSize> moveStepSettings (const std::array<float, kShapeTableSize>& settings, int button, int stepCount)
{
    auto moved = settings;
    if (! toolMovesSteps (button))
        return moved;

    // The same clamp as applySequencerTool, so settings and values are moved over exactly the same
    // steps.
    const int n = clampSteps (stepCount);
    for (int k = 0; k < n; ++k)
        moved[static_cast<size_t> (k)] = settings[movedFrom (button, k, n)];
    return moved;
}
