#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace kest::fx
{
// The settings a costly coefficient was last taken from, kept as bits: a setting that is not a
// number is then taken once like any other, where a compare of values would never find it
// unmoved. A new rate forgets them, since the coefficient depends on it as well.
template <std::size_t N>
class TakenSettings
{
public:
    // True when nothing was taken since the last forget() or some setting differs, as bits,
    // from the ones last taken; either way these become the ones taken.
    bool moved (const std::array<float, N>& settings) noexcept
    {
        bool differs = ! taken;

        for (std::size_t k = 0; k < N; ++k)
        {
            const auto settingBits = std::bit_cast<std::uint32_t> (settings[k]);
            differs = differs || settingBits != bits[k];
            bits[k] = settingBits;
        }

        taken = true;
        return differs;
    }

    void forget() noexcept { taken = false; }

private:
    bool taken = false;
    std::array<std::uint32_t, N> bits {};
};
} // namespace kest::fx
