#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kest
{
// One oscillator's wavetable: single-cycle frames and, per frame, ten band-limited copies.
// Level m keeps harmonics 1 to max(511 >> m, 1) and never DC or the Nyquist bin.
// Filled by one builder, finished by buildMipLevels, then shared read-only.
struct Bank
{
    static constexpr int kFrameSize = 1024;
    static constexpr int kMaxFrames = 16;
    static constexpr int kLevelCount = 10;
    static constexpr int kSampleCount = kMaxFrames * kFrameSize;

    std::int32_t frameCount {};
    float samples[kMaxFrames][kFrameSize] {};
    float levels[kMaxFrames][kLevelCount][kFrameSize] {};
};
} // namespace kest

// Builders. [message thread] (or the host's thread for a state restore): they allocate.

// frameCount 4, every sample and level 0, still mutable.
std::shared_ptr<kest::Bank> makeEmptyBank();

// Four finished frames: sine, triangle, saw, square.
std::shared_ptr<kest::Bank> makeDefaultBank();

// A mutable copy of a bank, frames and levels alike: the start of every edit, since a published
// bank is never changed.
std::shared_ptr<kest::Bank> copyBankShared (const kest::Bank& bank);

// Rewrites the levels of frames 0 to frameCount - 1. normaliseFrames first removes each
// frame's mean, zeroes non-finite samples and scales a frame down to peak 1 (never up);
// without it the frames stay bit for bit as stored.
void buildMipLevels (kest::Bank& bank, bool normaliseFrames);
