#pragma once

#include "engine/Bank.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// The part of a wavetable read that depends on the bank, the scan and the band-limit level
// but not on the phase: which tables take part and with what weights. readWithPlan then
// repeats readWavetable's arithmetic step for step, so it gives the same bits.
struct WavetableReadPlan
{
    enum class Blend : std::int32_t
    {
        single, // one frame, one level
        levels, // one frame, two levels
        frames, // two frames, one level
        full    // two frames, two levels
    };

    Blend blend {};
    const float* lowerA {}; // frame A at the lower level
    const float* lowerB {}; // frame B at the lower level
    const float* upperA {}; // frame A at the upper level
    const float* upperB {}; // frame B at the upper level
    float u {};             // weight of frame B
    float w {};             // weight of the upper level
};

inline WavetableReadPlan makeReadPlan (const kest::Bank& bank, float scan, float level, bool fastPath) noexcept
{
    constexpr int lastLevel = kest::Bank::kLevelCount - 1;

    const float s = scan > 0.0f ? std::min (scan, 1.0f) : 0.0f;
    const int lastFrame = std::clamp (bank.frameCount, 1, kest::Bank::kMaxFrames) - 1;
    const float q = static_cast<float> (lastFrame) * s;
    const int fA = static_cast<int> (q);
    const int fB = std::min (fA + 1, lastFrame);

    const float l = level > 0.0f ? std::min (level, static_cast<float> (lastLevel)) : 0.0f;
    const int mA = static_cast<int> (l);
    const int mB = std::min (mA + 1, lastLevel);

    WavetableReadPlan plan;
    plan.u = q - static_cast<float> (fA);
    plan.w = l - static_cast<float> (mA);
    plan.lowerA = bank.levels[fA][mA];
    plan.lowerB = bank.levels[fB][mA];
    plan.upperA = bank.levels[fA][mB];
    plan.upperB = bank.levels[fB][mB];

    const bool singleFrame = fastPath && juce::exactlyEqual (plan.u, 0.0f);
    const bool singleLevel = fastPath && juce::exactlyEqual (plan.w, 0.0f);

    if (singleFrame)
        plan.blend = singleLevel ? WavetableReadPlan::Blend::single : WavetableReadPlan::Blend::levels;
    else
        plan.blend = singleLevel ? WavetableReadPlan::Blend::frames : WavetableReadPlan::Blend::full;

    return plan;
}

// [audio thread] readWavetable (bank, phase, scan, level, fastPath) for the plan made from
// that bank, scan, level and fastPath.
inline float readWithPlan (const WavetableReadPlan& plan, double phase) noexcept
{
    constexpr int lastIndex = kest::Bank::kFrameSize - 1;

    if (! (phase > 0.0 && phase < 1.0))
        phase -= std::floor (phase);

    if (! (phase >= 0.0 && phase < 1.0))
        phase = 0.0;

    const double position = phase * kest::Bank::kFrameSize;
    const int i0 = static_cast<int> (position);
    const int i1 = (i0 + 1) & lastIndex;
    const auto t = static_cast<float> (position - i0);

    const auto read = [&] (const float* table) noexcept { return (1.0f - t) * table[i0] + t * table[i1]; };

    // As in readWavetable: adding +0 gives a zero result the sign the full blend gives it.
    constexpr float positiveZero = 0.0f;
    const float u = plan.u;
    const float w = plan.w;

    switch (plan.blend)
    {
        case WavetableReadPlan::Blend::single:
            return read (plan.lowerA) + positiveZero;

        case WavetableReadPlan::Blend::levels:
            return (1.0f - w) * read (plan.lowerA) + w * read (plan.upperA) + positiveZero;

        case WavetableReadPlan::Blend::frames:
            return (1.0f - u) * read (plan.lowerA) + u * read (plan.lowerB) + positiveZero;

        case WavetableReadPlan::Blend::full:
            break;
    }

    const float lower = (1.0f - u) * read (plan.lowerA) + u * read (plan.lowerB);
    const float upper = u * read (plan.upperB) + (1.0f - u) * read (plan.upperA);
    return lower * (1.0f - w) + upper * w + positiveZero;
}

// What one oscillator of a voice derived from its inputs, each part kept until those inputs
// change bit for bit: the read plan (bank, its frame count, scan, level, fast path) and the
// bend exponent (bend). A default record holds nothing.
struct OscillatorCache
{
    bool planValid {};
    const kest::Bank* bank {};
    std::int32_t frameCount {};
    std::uint32_t scanBits {};
    std::uint32_t levelBits {};
    bool fastPath {};
    WavetableReadPlan plan {};

    bool bendValid {};
    std::uint32_t bendBits {};
    float bendExponent {};
};

inline const WavetableReadPlan& cachedReadPlan (OscillatorCache& cache, const kest::Bank& bank, float scan, float level, bool fastPath) noexcept
{
    const auto scanBits = std::bit_cast<std::uint32_t> (scan);
    const auto levelBits = std::bit_cast<std::uint32_t> (level);

    if (! cache.planValid || cache.bank != &bank || cache.frameCount != bank.frameCount || cache.scanBits != scanBits
        || cache.levelBits != levelBits || cache.fastPath != fastPath)
    {
        cache.planValid = true;
        cache.bank = &bank;
        cache.frameCount = bank.frameCount;
        cache.scanBits = scanBits;
        cache.levelBits = levelBits;
        cache.fastPath = fastPath;
        cache.plan = makeReadPlan (bank, scan, level, fastPath);
    }

    return cache.plan;
}
