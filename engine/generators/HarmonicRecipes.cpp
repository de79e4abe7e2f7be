/*
 * Defines the amplitude and phase laws of the additive and spectral recipes as captureless
 * lambdas. These are stored as function pointers in two constant tables, and the span accessors
 * hand the tables out in order for the bank builders to search by id. Additive laws take the frame
 * number i, spectral laws take the fraction c, and both take the harmonic number k from 1.
 */
#include "engine/generators/HarmonicRecipes.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double pi = std::numbers::pi;

// [P]: 1 when the condition holds, else 0.
double when (bool condition) { return condition ? 1.0 : 0.0; }

bool isOdd (int k) { return k % 2 != 0; }

// A Gaussian bump of harmonic amplitudes around `centre`, `width` harmonics wide.
double bump (int k, double centre, double width)
{
    // The bump is 1 at k = centre and falls to e^-1, about 0.37, one width away; for example,
    // bump(12, 10, 2) = e^-1.
    const double d = (k - centre) / width;
    return std::exp (-d * d);
}

double noPhase (int, int) { return 0.0; }

// Later recipes turn harmonics k mod 3 = 1 and 2 further with every frame, so the wave
// shape moves while the spectrum's magnitudes follow the recipe alone.
double thirdsPhase (int i, int k) { return (k % 3) * 0.14 * i; }

// A negative amplitude flips a harmonic's sign. Recipe 15 keeps the odd harmonics with signs +, -,
// + for k = 1, 3, 5, and its fall-off exponent drops from 2 at i = 0 to 0.88 at i = 7. In recipe 1
// the decay constant 2 i + 3 rises from 3 to 17 across the frames. Recipe 8 keeps at full level
// each k with k mod (i mod 4 + 2) = 1, so frame 0 keeps the odd harmonics and ducks the rest to
// 0.05.
constexpr AdditiveRecipe additiveTable[] {
    { 1, [] (int i, int k) { return when (isOdd (k)) * std::exp (-k / (2.0 * i + 3.0)) / k; }, noPhase },
    { 2, [] (int i, int k) { return (0.35 * bump (k, 2.0 * i + 10.0, 3.0) + 0.7 * bump (k, 1.7 * i + 3.0, 1.8)) / std::sqrt (k) + 0.4 * when (k == 1); }, noPhase },
    { 3, [] (int i, int k) { return when (k == 1) + 0.5 * when (k == i + 3) + 0.28 * when (k == 2 * i + 7) + 0.12 * when (k == i + 13); }, noPhase },
    { 4, [] (int i, int k) { return std::exp (-k / (4.0 * i + 4.0)) / std::pow (k, 0.65); }, noPhase },
    { 5, [] (int i, int k) { return std::exp (-k / (2.0 * i + 5.0)) * (isOdd (k) ? 1.0 : 0.28) / k; }, noPhase },
    { 6, [] (int i, int k) { return bump (k, 1.4 * i + 2.0, 0.7) / std::sqrt (k) + 0.3 * when (k == 1); }, noPhase },
    { 7, [] (int i, int k) { return std::sin (k * pi * (0.055 * i + 0.08)) / k; }, noPhase },
    { 8, [] (int i, int k) { return std::exp (-k / 15.0) * (k % (i % 4 + 2) == 1 ? 1.0 : 0.05) / std::sqrt (k); }, noPhase },
    { 9, [] (int i, int k) { return when (k == 1) + (0.1 * i + 0.2) * when (k == 2) + 0.7 * when (k == 4) + 0.08 * i * when (k == 8); }, noPhase },
    { 10, [] (int i, int k) { return bump (k, i + 4.0, 2.5) * (isOdd (k) ? 1.0 : 0.1) + 0.25 * when (k == 1); }, noPhase },
    { 11, [] (int i, int k) { return when (k == 1) + 0.7 * when (k == i + 5) + 0.4 * when (k == 17 - i) + 0.2 * when (k == i + 23); }, thirdsPhase },
    { 12, [] (int i, int k) { return std::pow (std::cos ((0.07 * i + 0.13) * k), 4.0) * std::exp (-k / 20.0) / k; }, thirdsPhase },
    { 13, [] (int i, int k) { return std::sin (k * k * (0.033 * i + 0.12)) * std::exp (-k / (3.0 * i + 5.0)) / std::sqrt (k); }, thirdsPhase },
    { 14, [] (int i, int k) { return when (k == 1) + 0.5 * when (k % 3 == 0) * std::exp (-k / (3.0 * i + 3.0)); }, thirdsPhase },
    { 15, [] (int i, int k) { return when (isOdd (k)) * ((k - 1) / 2 % 2 == 0 ? 1.0 : -1.0) / std::pow (k, 2.0 - 0.16 * i); }, thirdsPhase },
    { 16, [] (int i, int k) { return bump (k, 3.0 * i + 15.0, i + 2.0) / std::sqrt (k) + 0.07 * when (k == 1); }, thirdsPhase },
    { 17, [] (int i, int k) { return std::exp (-k / 12.0) * std::sin ((0.17 * i + 0.5) * k) / k + 0.5 * when (k == 1); }, thirdsPhase },
};

double noSpectralPhase (double, int) { return 0.0; }

// Recipe 200 holds harmonic 1 at 1.1 and cuts a notch, down to 0.15 of the roll-off at its centre,
// which moves from harmonic 5 at c = 0 to harmonic 13 at c = 1. Recipes 202 and 203 also turn
// their phases as c grows.
constexpr SpectralRecipe spectralTable[] {
    { 200, [] (double c, int k) { return (k == 1 ? 1.1 : std::exp (-k / (24.0 * c + 10.0)) / std::pow (k, 0.75)) * (1.0 - 0.85 * bump (k, 8.0 * c + 5.0, 1.4)); }, noSpectralPhase },
    { 201, [] (double c, int k) { return 0.85 * bump (k, 7.0 * c + 3.0, 1.25) + 0.55 * when (k == 1) + 0.5 * bump (k, 11.0 * c + 12.0, 2.1) + 0.18 * bump (k, 28.0 - 10.0 * c, 3.0); }, noSpectralPhase },
    { 202, [] (double c, int k) { return k == 1 ? 0.8 : std::sin (k * pi * (0.26 * c + 0.13)) * std::exp (-k / 30.0) / std::sqrt (k); }, [] (double c, int k) { return (k % 4) * 0.18 * c; } },
    { 203, [] (double c, int k) { return 0.65 * bump (k, 3.0 * c + 6.0, 1.1) + 0.6 * when (k == 1) + 0.25 * when (k == 2) + 0.45 * bump (k, 17.0 - 7.0 * c, 1.3) + 0.2 * bump (k, 12.0 * c + 31.0, 2.0); }, [] (double c, int k) { return (k % 3) * 0.3 * c; } },
};
} // namespace

// The spans view tables with static storage, so they stay valid for the whole run.
std::span<const AdditiveRecipe> additiveRecipes() noexcept { return additiveTable; }
std::span<const SpectralRecipe> spectralRecipes() noexcept { return spectralTable; }
