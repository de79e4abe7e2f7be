#pragma once

#include "engine/dsp/XorShift.h"

#include <cstdint>

namespace kest::dsp
{
// The state every voice's generator starts from, and the one it falls back to.
inline constexpr std::uint32_t kVoiceRandomSeed = 0x6D2B79F5u;

// Multipliers that spread the start counter, channel and note over the 32 bits.
inline constexpr std::uint32_t kSeedCounterFactor = 65537u;
inline constexpr std::uint32_t kSeedChannelFactor = 131u;
inline constexpr std::uint32_t kSeedNoteFactor = 977u;

// The generator state of a note start: the voice's state mixed with its start counter (low
// 32 bits), channel and note, in wrap-around arithmetic, then stepped once. The mix can
// cancel the state exactly (counter 2,845,951 on channel 11, note 69 against the default
// seed), and a zero state never leaves 0; the default seed stands in for it then.
constexpr std::uint32_t noteStartRandomState (std::uint32_t state, std::uint64_t counter, std::int32_t channel, std::int32_t note) noexcept
{
    const std::uint32_t mix = static_cast<std::uint32_t> (counter) * kSeedCounterFactor
                            + static_cast<std::uint32_t> (channel) * kSeedChannelFactor
                            + static_cast<std::uint32_t> (note) * kSeedNoteFactor;
    const std::uint32_t mixed = state ^ mix;
    return xorshift32 (mixed != 0u ? mixed : kVoiceRandomSeed);
}
} // namespace kest::dsp
