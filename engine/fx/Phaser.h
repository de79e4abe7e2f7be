#pragma once

#include <array>

namespace kest::fx
{
// Six first-order all-passes (z^-1 - a) / (1 - a z^-1) in series per channel, with tanh-bounded
// feedback of the chain's previous output. The notches appear only where the caller mixes the
// all-passed signal with the dry one.
class Phaser
{
public:
    static constexpr int kStages = 6;

    // [audio thread]
    void reset() noexcept;

    // [audio thread] coefficient is the all-pass a shared by the six stages for this sample.
    float process (int channel, float x, float coefficient, float feedback) noexcept;

private:
    std::array<std::array<float, kStages>, 2> stages {};
    std::array<float, 2> lastOutput {};
};
} // namespace kest::fx
