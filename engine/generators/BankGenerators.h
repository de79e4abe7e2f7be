#pragma once

#include "engine/Bank.h"

#include <cstdint>
#include <memory>

// Factory sounds name their oscillator banks by BankType and rebuild them on every load,
// so these generators are part of the sounds: any change to a constant changes them.
// [message thread]: each call allocates and runs a few hundred transforms.

inline constexpr std::int32_t kFirstProceduralBankType = 100;
inline constexpr std::int32_t kLastProceduralBankType = 195;
inline constexpr std::int32_t kFirstSpectralBankType = 200;
inline constexpr std::int32_t kLastSpectralBankType = 203;

// A finished bank: 0 the default bank (4 frames), 1 to 17 additive (8 frames), 100 to 195
// procedural (7 frames), 200 to 203 spectral (8 frames); any other id eight silent frames.
std::shared_ptr<kest::Bank> makeBankOfType (std::int32_t id);

// a = id - 100, 0 to 95: key frames 0, 2, 4, 6 from basic shapes, in-between frames their
// blend plus a stepped pattern.
std::shared_ptr<kest::Bank> makeProceduralBank (std::int32_t a);

// id 200 to 203: eight frames of up to 96 harmonics, each frame scaled to peak 1; another id
// gives eight silent frames.
std::shared_ptr<kest::Bank> makeSpectralBank (std::int32_t id);
