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

// Rewrites the levels of frames 0 to frameCount - 1. normaliseFrames first removes each
// frame's mean, zeroes non-finite samples and scales a frame down to peak 1 (never up);
// without it the frames stay bit for bit as stored.
void buildMipLevels (kest::Bank& bank, bool normaliseFrames);

// [audio thread] and [message thread]: a pure read of a finished bank, allocation-free.
//
// phase in cycles (wrapped), scan 0..1 over the frames in use, level 0..9 (fractions
// crossfade neighbouring levels); scan and level are clamped. fastPath skips the reads
// whose weight is exactly 0 and returns the same bits as the full blend.
inline float readWavetable (const kest::Bank& bank, double phase, float scan, float level, bool fastPath) noexcept
{
    constexpr int lastIndex = kest::Bank::kFrameSize - 1;
    constexpr int lastLevel = kest::Bank::kLevelCount - 1;

    if (! (phase > 0.0 && phase < 1.0))
        phase -= std::floor (phase);

    // Covers a wrap that rounds up to exactly 1 (a tiny negative phase) and, for callers
    // that break their contract, a non-finite phase.
    if (! (phase >= 0.0 && phase < 1.0))
        phase = 0.0;

    const double position = phase * kest::Bank::kFrameSize;
    const int i0 = static_cast<int> (position);
    const int i1 = (i0 + 1) & lastIndex;
    const auto t = static_cast<float> (position - i0);

    // Written so that NaN lands on the lower bound: a bad value never becomes an index.
    const float s = scan > 0.0f ? std::min (scan, 1.0f) : 0.0f;
    const int lastFrame = std::clamp (bank.frameCount, 1, kest::Bank::kMaxFrames) - 1;
    const float q = static_cast<float> (lastFrame) * s;
    const int fA = static_cast<int> (q);
    const int fB = std::min (fA + 1, lastFrame);
    const float u = q - static_cast<float> (fA);

    const float l = level > 0.0f ? std::min (level, static_cast<float> (lastLevel)) : 0.0f;
    const int mA = static_cast<int> (l);
    const int mB = std::min (mA + 1, lastLevel);
    const float w = l - static_cast<float> (mA);

    const auto read = [&] (int frame, int mip) noexcept
    {
        const float* table = bank.levels[frame][mip];
        return (1.0f - t) * table[i0] + t * table[i1];
    };

    // Adding +0 turns a zero result into +0: the full blend adds products with zero
    // weights whose signs follow the skipped samples, and only a zero's sign could
    // otherwise tell the two paths apart.
    constexpr float positiveZero = 0.0f;

    if (fastPath)
    {
        const bool singleFrame = juce::exactlyEqual (u, 0.0f);
        const bool singleLevel = juce::exactlyEqual (w, 0.0f);

        if (singleFrame && singleLevel)
            return read (fA, mA) + positiveZero;

        if (singleFrame)
            return (1.0f - w) * read (fA, mA) + w * read (fA, mB) + positiveZero;

        if (singleLevel)
            return (1.0f - u) * read (fA, mA) + u * read (fB, mA) + positiveZero;
    }

    const float lower = (1.0f - u) * read (fA, mA) + u * read (fB, mA);
    const float upper = u * read (fB, mB) + (1.0f - u) * read (fA, mB);
    return lower * (1.0f - w) + upper * w + positiveZero;
}
