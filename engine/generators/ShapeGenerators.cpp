#include "engine/generators/ShapeGenerators.h"

#include <cmath>
#include <numbers>

const std::array<const char*, kBasicShapeCount> motionShapeNames {
    "Sine", "Triangle", "Ramp up", "Ramp down", "Square", "Steps 4", "Steps 8", "Pulse 25%", "Curve up", "Curve down",
};

const std::array<const char*, kBasicShapeCount> oscillatorShapeNames {
    "Sine", "Triangle", "Saw", "Square", "Pulse 25%", "Pulse 12.5%", "Organ", "Metallic", "Bell", "Hollow",
};

const std::array<float, 8> tableStepValues { -1.0f, 0.2f, 0.8f, -0.3f, 0.5f, -0.8f, 1.0f, 0.0f };

namespace
{
using Waveform = double (*) (double x);

constexpr double twoPi = 2.0 * std::numbers::pi;

double pulse (double x, double width) { return x < width ? 1.0 : -1.0; }

// x is the phase in [0, 1).
constexpr Waveform motionWaveforms[kBasicShapeCount] {
    [] (double x) { return std::sin (twoPi * x); },
    [] (double x) { return 1.0 - 4.0 * std::abs (x - 0.5); },
    [] (double x) { return 2.0 * x - 1.0; },
    [] (double x) { return 1.0 - 2.0 * x; },
    [] (double x) { return pulse (x, 0.5); },
    [] (double x) { return 2.0 * std::floor (4.0 * x) / 3.0 - 1.0; },
    [] (double x) { return 2.0 * std::floor (8.0 * x) / 7.0 - 1.0; },
    [] (double x) { return pulse (x, 0.25); },
    [] (double x) { return 2.0 * x * x - 1.0; },
    [] (double x) { return 2.0 * (1.0 - x) * (1.0 - x) - 1.0; },
};

// The last four are short harmonic sums, each divided by the sum of its amplitudes so the
// peak stays within 1.
constexpr Waveform oscillatorWaveforms[kBasicShapeCount] {
    [] (double x) { return std::sin (twoPi * x); },
    [] (double x) { return 1.0 - 4.0 * std::abs (x - 0.5); },
    [] (double x) { return 2.0 * x - 1.0; },
    [] (double x) { return pulse (x, 0.5); },
    [] (double x) { return pulse (x, 0.25); },
    [] (double x) { return pulse (x, 0.125); },
    [] (double x) { const double t = twoPi * x; return (0.5 * std::sin (2.0 * t) + std::sin (t) + 0.3 * std::sin (4.0 * t)) / 1.8; },
    [] (double x) { const double t = twoPi * x; return (0.7 * std::sin (7.0 * t) + std::sin (t) + 0.5 * std::sin (13.0 * t)) / 2.2; },
    [] (double x) { const double t = twoPi * x; return (0.6 * std::sin (3.0 * t) + std::sin (t) + 0.3 * std::sin (8.0 * t)) / 1.9; },
    [] (double x) { const double t = twoPi * x; return (0.6 * std::sin (3.0 * t) + std::sin (t) + 0.35 * std::sin (5.0 * t)) / 1.95; },
};

using TableFormula = double (*) (int i, double x);

// x = i / 32.
constexpr TableFormula tableFormulas[] {
    [] (int, double x) { return std::sin (twoPi * x); },
    [] (int, double x) { return 1.0 - 4.0 * std::abs (x - 0.5); },
    [] (int, double x) { return 1.0 - 2.0 * x; },
    [] (int i, double) { return static_cast<double> (tableStepValues[static_cast<std::size_t> (i / 4)]); },
    [] (int, double x) { return 2.0 * std::pow (std::sin (std::numbers::pi * x), 4.0) - 1.0; },
    [] (int i, double) { return i < kShapeTableSize / 2 ? 1.0 : -1.0; },
    [] (int, double x) { return 2.0 * std::exp (-6.0 * x) - 1.0; },
};
} // namespace

float basicShape (std::int32_t shape, double x, bool motionSet) noexcept
{
    if (! (x > 0.0 && x < 1.0))
        x -= std::floor (x);

    // A tiny negative phase wraps to exactly 1, where the stepped shapes would leave -1..1;
    // it is the start of the next cycle.
    if (! (x >= 0.0 && x < 1.0))
        x = 0.0;

    if (shape < 0 || shape >= kBasicShapeCount)
        return 0.0f;

    const auto& waveforms = motionSet ? motionWaveforms : oscillatorWaveforms;
    return static_cast<float> (waveforms[shape] (x));
}

ShapeTable makeShapeTable (std::int32_t type) noexcept
{
    const auto formula = (type >= 0 && type < static_cast<std::int32_t> (std::size (tableFormulas)))
                             ? tableFormulas[type]
                             : tableFormulas[0];

    ShapeTable table {};

    for (int i = 0; i < kShapeTableSize; ++i)
        table[static_cast<std::size_t> (i)] = static_cast<float> (formula (i, static_cast<double> (i) / kShapeTableSize));

    return table;
}
