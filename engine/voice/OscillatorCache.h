#pragma once

#include "engine/WavetableRead.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// What one oscillator of a voice derived from its inputs, each part kept until those inputs
// change bit for bit: the read plan (bank, its frame count, scan, level) and the
// bend exponent (bend). A default record holds nothing.
struct OscillatorCache
{
    bool planValid {};
    const kest::Bank* bank {};
    std::int32_t frameCount {};
    std::uint32_t scanBits {};
    std::uint32_t levelBits {};
    WavetableReadPlan plan {};

    bool bendValid {};
    std::uint32_t bendBits {};
    float bendExponent {};
};

inline const WavetableReadPlan& cachedReadPlan (OscillatorCache& cache, const kest::Bank& bank, float scan, float level) noexcept
{
    const auto scanBits = std::bit_cast<std::uint32_t> (scan);
    const auto levelBits = std::bit_cast<std::uint32_t> (level);

    if (! cache.planValid || cache.bank != &bank || cache.frameCount != bank.frameCount || cache.scanBits != scanBits
        || cache.levelBits != levelBits)
    {
        cache.planValid = true;
        cache.bank = &bank;
        cache.frameCount = bank.frameCount;
        cache.scanBits = scanBits;
        cache.levelBits = levelBits;
        cache.plan = makeReadPlan (bank, scan, level);

        // The tables the plan's blend leaves out name the lower frame A's table instead, so
        // that a read taking the full blend (the oscillator lanes) multiplies the zero weight
        // by a sample it reads anyway; the plan's own blend never reads them.
        auto& plan = cache.plan;
        const bool singleFrame = plan.blend == WavetableReadPlan::Blend::single || plan.blend == WavetableReadPlan::Blend::levels;
        const bool singleLevel = plan.blend == WavetableReadPlan::Blend::single || plan.blend == WavetableReadPlan::Blend::frames;
        plan.lowerB = singleFrame ? plan.lowerA : plan.lowerB;
        plan.upperA = singleLevel ? plan.lowerA : plan.upperA;
        plan.upperB = singleFrame || singleLevel ? plan.lowerA : plan.upperB;
    }

    return cache.plan;
}
