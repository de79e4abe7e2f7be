#pragma once

#include "engine/Bank.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The part of a wavetable read that depends on the bank, the scan and the band-limit level
// but not on the phase: which tables take part and with what weights. A voice keeps its plan
// while those stand still and pays only for the phase-dependent part per sample.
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

// Reads whose weight is exactly 0 are left out of the plan; they could change no bit of the
// result but a zero's sign, which readWithPlan settles.
inline WavetableReadPlan makeReadPlan (const kest::Bank& bank, float scan, float level) noexcept
{
    constexpr int lastLevel = kest::Bank::kLevelCount - 1;

    // Written so that NaN lands on the lower bound: a bad value never becomes an index.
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

    const bool singleFrame = juce::exactlyEqual (plan.u, 0.0f);
    const bool singleLevel = juce::exactlyEqual (plan.w, 0.0f);

    if (singleFrame)
        plan.blend = singleLevel ? WavetableReadPlan::Blend::single : WavetableReadPlan::Blend::levels;
    else
        plan.blend = singleLevel ? WavetableReadPlan::Blend::frames : WavetableReadPlan::Blend::full;

    return plan;
}

// [audio thread] The phase-dependent part of a read at a phase in [0, 1): linear interpolation
// between the two table samples around the phase in each table the plan names, then the
// plan's blend.
inline float readWithPlanInCycle (const WavetableReadPlan& plan, double phase) noexcept
{
    constexpr int lastIndex = kest::Bank::kFrameSize - 1;

    const double position = phase * kest::Bank::kFrameSize;
    const int i0 = static_cast<int> (position);
    const int i1 = (i0 + 1) & lastIndex;
    const auto t = static_cast<float> (position - i0);

    const auto read = [&] (const float* table) noexcept { return (1.0f - t) * table[i0] + t * table[i1]; };

    // Adding +0 turns a zero result into +0: the full blend adds products with zero weights
    // whose signs follow the skipped samples, and only a zero's sign could otherwise tell
    // a shortened blend from the full one.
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

// [audio thread] The same at any phase, wrapped into the cycle first.
inline float readWithPlan (const WavetableReadPlan& plan, double phase) noexcept
{
    if (! (phase > 0.0 && phase < 1.0))
        phase -= std::floor (phase);

    // Covers a wrap that rounds up to exactly 1 (a tiny negative phase) and, for callers
    // that break their contract, a non-finite phase.
    if (! (phase >= 0.0 && phase < 1.0))
        phase = 0.0;

    return readWithPlanInCycle (plan, phase);
}

// [audio thread] and [message thread]: a pure read of a finished bank, allocation-free.
//
// phase in cycles (wrapped), scan 0..1 over the frames in use, level 0..9 (fractions
// crossfade neighbouring levels); scan and level are clamped.
inline float readWavetable (const kest::Bank& bank, double phase, float scan, float level) noexcept
{
    return readWithPlan (makeReadPlan (bank, scan, level), phase);
}
