#pragma once

#include "engine/ParameterIds.h"

#include <array>

namespace kest
{
// A and B always run; C to F are added and removed by their enable switch.
inline constexpr int kFirstExtraOscillator = 2;
inline constexpr int kLastExtraOscillator = kOscillatorCount - 1;
inline constexpr int kExtraOscillatorCount = kOscillatorCount - kFirstExtraOscillator;

// The enable switch of each extra oscillator, by oscillator number minus kFirstExtraOscillator.
inline constexpr std::array<int, kExtraOscillatorCount> extraOscillatorEnables { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled };
} // namespace kest
