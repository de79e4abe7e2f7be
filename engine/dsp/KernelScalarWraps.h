#pragma once

// The scalar wraps of the oscillator phases, for the kernels built once per instruction set to
// take the rare lanes that leave the cycle. Step for step they are wrapOscillatorPhase and
// wrapUnit, but private to the including file: a shared inline copy compiled for AVX2 could
// stand in for the baseline one.
namespace kest::dsp::kernel_wraps
{
namespace
{
inline double wrapPhase (double phase) noexcept
{
    if (phase >= 0.0 && phase < 1.0)
        return phase;

    const double wrapped = phase - __builtin_floor (phase);
    return wrapped >= 0.0 && wrapped < 1.0 ? wrapped : 0.0;
}

inline float wrapUnitValue (float x) noexcept
{
    if (x >= 0.0f && x < 1.0f)
        return x;

    const float wrapped = x - __builtin_floorf (x);
    return wrapped >= 0.0f && wrapped < 1.0f ? wrapped : 0.0f;
}
} // namespace
} // namespace kest::dsp::kernel_wraps
