#pragma once

#include <cstdint>
#include <span>

// The harmonic recipes of the additive (BankType 1 to 17) and spectral (200 to 203) banks.
// Each frame is the sum over harmonics k of A(k) sin(2 pi k x + phi(k)).

// i is the frame number 0 to 7, k the harmonic number from 1.
struct AdditiveRecipe
{
    std::int32_t id;
    double (*amplitude) (int i, int k);
    double (*phase) (int i, int k);
};

// c = i / 7 runs from 0 at the first frame to 1 at the last.
struct SpectralRecipe
{
    std::int32_t id;
    double (*amplitude) (double c, int k);
    double (*phase) (double c, int k);
};

inline constexpr int kAdditiveHarmonics = 48;
inline constexpr int kSpectralHarmonics = 96;

std::span<const AdditiveRecipe> additiveRecipes() noexcept;
std::span<const SpectralRecipe> spectralRecipes() noexcept;
