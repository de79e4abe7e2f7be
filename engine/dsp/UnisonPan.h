#pragma once

// Where the unison mix places each of its engines in the stereo field, and how much each
// weighs. Engines run 1, 2 or 7 at a time; engine 0 is the main engine, and the order is the
// detune order, most flattened engine furthest left.
namespace kest::dsp
{
constexpr int kUnisonCentreEngine = 3;        // the undetuned engine of seven
constexpr float kUnisonCentreWeight = 1.4f;

// Pan position of engine k of count at spread w: -w .. +w, 0 alone.
constexpr float unisonPosition (int engine, int count, float spread) noexcept
{
    if (count < 2)
        return 0.0f;

    if (count == 2)
        return engine == 0 ? -spread : spread;

    // (k / 3 - 1) w, written so that mirrored engines get exactly opposite positions.
    return (static_cast<float> (engine - kUnisonCentreEngine) / 3.0f) * spread;
}

// The centre engine of seven weighs more, so it stays present between the detuned pairs.
constexpr float unisonWeight (int engine, int count) noexcept
{
    return count == 7 && engine == kUnisonCentreEngine ? kUnisonCentreWeight : 1.0f;
}

// Linear pan: the two gains sum to 2, so a centred engine reaches each side at 1 and an
// engine at +-1 reaches one side only, at 2.
constexpr float panLeftGain (float position) noexcept { return 1.0f - position; }
constexpr float panRightGain (float position) noexcept { return 1.0f + position; }
} // namespace kest::dsp
