#pragma once

#include "engine/modulation/ExactValues.h"
#include "engine/dsp/ParameterValues.h"

#include <cmath>
#include <cstdint>
#include <span>

namespace kest::dsp
{
inline constexpr int kMaxSequencerSteps = 32;

// The standard splitmix64 output for input x (Steele, Lea and Flood): x advanced by the
// golden-ratio increment, then mixed. A pure hash of x, the same in every voice and engine.
constexpr std::uint64_t splitmix64 (std::uint64_t x) noexcept
{
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Floor modulo: the result lies in 0 .. divisor - 1 also for a negative n.
constexpr std::int64_t floorMod (std::int64_t n, std::int64_t divisor) noexcept
{
    const std::int64_t r = n % divisor;
    return r < 0 ? r + divisor : r;
}

// Step counts after which a direction's order repeats: ping-pong visits both ends once.
constexpr std::int64_t sequencerPeriod (std::int32_t steps, std::int32_t direction) noexcept
{
    return direction == 2 && steps > 1 ? 2 * std::int64_t { steps } - 2 : std::int64_t { steps };
}

// The step (0 .. steps - 1) that plays at an absolute step count. Directions: 1 reverse,
// 2 ping-pong (0, 1, ..., steps - 1, steps - 2, ..., 1, then from 0 again), 3 random (a hash
// of the count, so a count always plays the same step), anything else forward.
constexpr std::int32_t seqStepIndex (std::int64_t count, std::int32_t steps, std::int32_t direction) noexcept
{
    if (steps < 1)
        return 0;

    switch (direction)
    {
        case 1:
            return steps - 1 - static_cast<std::int32_t> (floorMod (count, steps));

        case 2:
            if (steps > 1)
            {
                const auto period = sequencerPeriod (steps, direction);
                const auto r = static_cast<std::int32_t> (floorMod (count, period));
                return r < steps ? r : static_cast<std::int32_t> (period) - r;
            }
            return 0;

        case 3:
            return static_cast<std::int32_t> (static_cast<std::uint32_t> (splitmix64 (static_cast<std::uint64_t> (count)) >> 32) % static_cast<std::uint32_t> (steps));

        default:
            return static_cast<std::int32_t> (floorMod (count, steps));
    }
}

// Where a position (in step lengths) falls once swing s is applied: each pair of steps
// keeps a length of 2, its first step lasting 1 + s and its second 1 - s. s must stay below 1
// (the parameter's range ends at 0.75).
struct SwungStep
{
    std::int64_t count {};
    float fraction {};     // 0..1 through the step
};

inline constexpr double kFirstWholeOnlyPosition = 4503599627370496.0; // 2^52: every double from here on is whole

// std::floor of a position. Above 0 and below 2^52 truncation is the floor, and exact: taken
// so, it skips the long way the baseline instruction set, which has no rounding instruction,
// takes for std::floor. Zeros keep std::floor's sign.
inline double positionFloor (double x) noexcept
{
    if (x > 0.0 && x < kFirstWholeOnlyPosition)
        return static_cast<double> (static_cast<std::int64_t> (x));

    return std::floor (x);
}

inline SwungStep swungStep (double position, float swing) noexcept
{
    // Without swing every step lasts 1: the count is the position's floor and the fraction
    // what lies past it, which the pairs below come to as well, each subtraction exact. Above
    // 0 and below 2^52 the floor is a truncation, and the pair is not needed.
    if (exactlyEquals (swing, 0.0f) && position > 0.0 && position < kFirstWholeOnlyPosition)
    {
        const auto count = static_cast<std::int64_t> (position);
        return { count, static_cast<float> (position - static_cast<double> (count)) };
    }

    const double s = swing;
    const double pair = positionFloor (position / 2.0);
    const double r = position - 2.0 * pair;
    const auto firstOfPair = static_cast<std::int64_t> (pair) * 2;

    // Without swing both steps of a pair last 1, and a division by 1 is exact: skipped.
    if (exactlyEquals (swing, 0.0f))
    {
        if (r >= 1.0)
            return { firstOfPair + 1, static_cast<float> (r - 1.0) };

        return { firstOfPair, static_cast<float> (r) };
    }

    if (r >= 1.0 + s)
        return { firstOfPair + 1, static_cast<float> ((r - (1.0 + s)) / (1.0 - s)) };

    return { firstOfPair, static_cast<float> (r / (1.0 + s)) };
}

// Whether a step with this probability sounds when its tie chain starts at the given count.
// The draw is the upper 32 bits of splitmix64 (chainStart + 0x12345678) scaled to 0..1, so
// it repeats for every voice and every pass over the same count.
bool chanceGateOpens (float probability, std::int64_t chainStart) noexcept;

// The decision taken once when a new step count begins.
struct SequencerStepDecision
{
    bool tied {};                 // the step continues a tie from an earlier step
    std::int32_t tieStartStep {}; // the step whose value the chain holds
    bool gateOpen {};
};

// Walks back along tied steps (a step whose tie is 0.5 or more carries into the next one),
// never past the start of the current cycle, then draws the chance of the chain's first step.
SequencerStepDecision decideSequencerStep (std::int64_t count, std::int32_t steps, std::int32_t direction,
                                           std::span<const float, kMaxSequencerSteps> ties,
                                           std::span<const float, kMaxSequencerSteps> chances) noexcept;

// The value a step gives at a fraction of its length: a gate g sounds for the first fraction
// g of the step, a tied or tying step for all of it, a shut gate not at all.
inline float sequencerStepValue (const SequencerStepDecision& decision, std::int32_t step, float fraction,
                                 std::span<const float, kMaxSequencerSteps> ties,
                                 std::span<const float, kMaxSequencerSteps> gates,
                                 std::span<const float, kMaxSequencerSteps> stepValues) noexcept
{
    // A tie switch counts as on above one half.
    const auto index = static_cast<std::size_t> (step);
    const bool held = decision.tied || kest::dsp::isSwitchOn (ties[index]);
    const float gate = gates[index];

    if (decision.gateOpen && (held || gate >= 1.0f || gate > fraction))
        return decision.tied ? stepValues[static_cast<std::size_t> (decision.tieStartStep)] : stepValues[index];

    return 0.0f;
}
} // namespace kest::dsp
