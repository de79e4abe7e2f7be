#include "engine/fx/Phaser.h"

#include <cmath>

namespace kest::fx
{
namespace
{
// The stages recirculate like a delay line: a value that is not finite would stay in them for
// good, so it is dropped. Finite values are left unbounded; the all-passes are stable.
float keepFinite (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

void Phaser::reset() noexcept
{
    stages = {};
    lastOutput = {};
}

float Phaser::process (int channel, float x, float coefficient, float feedback) noexcept
{
    const auto c = static_cast<std::size_t> (channel);
    float v = x + std::tanh (lastOutput[c]) * feedback;

    for (auto& state : stages[c])
    {
        const float y = state - coefficient * v;
        state = keepFinite (v + coefficient * y);
        v = y;
    }

    lastOutput[c] = keepFinite (v);
    return v;
}
} // namespace kest::fx
