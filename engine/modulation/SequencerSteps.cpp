/*
 * Decides, once for each new sequencer step count, whether the step continues a tie chain and
 * whether its chance gate opens, using the header's period, step-index and hash helpers. The
 * chance draw is keyed by the count where the chain starts, so every step of one tie chain shares
 * a single gate decision.
 */
#include "engine/modulation/SequencerSteps.h"
#include "engine/dsp/ParameterValues.h"


#include <cmath>

namespace kest::dsp
{
namespace
{
constexpr std::uint64_t kChanceHashOffset = 0x12345678ull;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

std::size_t at (std::int32_t step) noexcept
{
    return static_cast<std::size_t> (step);
}
} // namespace

bool chanceGateOpens (float probability, std::int64_t chainStart) noexcept
{
    if (probability >= 1.0f)
        return true;

    // Written as a negated comparison, so a NaN probability also keeps the gate shut.
    if (! (probability > 0.0f))
        return false;

    const auto draw = static_cast<std::uint32_t> (splitmix64 (static_cast<std::uint64_t> (chainStart) + kChanceHashOffset) >> 32);
    // The draw lies in 0 .. 1 - 2^-32, so a probability of 0.25 opens the gate for about a quarter
    // of chain starts.
    return static_cast<double> (probability) > draw * kTwoToMinus32;
}

SequencerStepDecision decideSequencerStep (std::int64_t count, std::int32_t steps, std::int32_t direction,
                                           std::span<const float, kMaxSequencerSteps> ties,
                                           std::span<const float, kMaxSequencerSteps> chances) noexcept
{
    const std::int64_t period = sequencerPeriod (steps, direction);
    // With 4 forward steps and a count of 6, the period is 4 and the cycle starts at count 4, so
    // the walk back never crosses into count 3.
    const std::int64_t cycleStart = (count - floorMod (count, period));

    std::int64_t m = count;
    std::int32_t tieStep = seqStepIndex (count, steps, direction);

    // Each pass steps back while the previous count's step has its tie on, leaving m at the
    // chain's first count and tieStep at that count's step.
    while (m > cycleStart)
    {
        const std::int32_t previous = seqStepIndex (m - 1, steps, direction);
        if (! kest::dsp::isSwitchOn (ties[at (previous)]))
            break;

        --m;
        tieStep = previous;
    }

    // Tied is true only when the walk moved back at least one count.
    return { m != count, tieStep, chanceGateOpens (chances[at (tieStep)], m) };
}

} // namespace kest::dsp
