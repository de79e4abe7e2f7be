/*
 * Checks the sequencer's stateless step arithmetic against tables of worked values. It covers how
 * a running step count becomes a step index in each play direction, how a swung position splits
 * into a step count and a fraction, the position floor, the chance draw, tie chains and the gate
 * window. The free functions keep no state between calls, so each case is one call and its
 * expected result. The tie and gate tests pass the decision returned by decideSequencerStep
 * straight into sequencerStepValue, so those two are checked as a chain.
 */
#include "engine/modulation/SequencerSteps.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace
{
using namespace kest::dsp;

using StepRow = std::array<float, kMaxSequencerSteps>;

// Builds a row with every one of the kMaxSequencerSteps slots set to one value, for gate, tie and
// chance rows that are the same on every step.
StepRow filled (float value)
{
    // The declaration leaves the floats unset; fill writes every slot before the row is returned.
    StepRow row;
    row.fill (value);
    return row;
}

// Upper 32 bits of splitmix64's reference first output for seed 0 (0xE220A8397B1DCDAF).
constexpr std::uint32_t kHashOfZero = 0xE220A839u;
} // namespace

// Direction 0 plays forward and 1 plays in reverse, both wrapping by floor modulo. Direction 2
// bounces without repeating its ends, so its cycle is 2 x steps - 2 long: 6 counts for 4 steps, 4
// for 3 and 2 for 2. A single step is always index 0. Worked: reverse with 4 steps at count -2
// gives -2 mod 4 = 2 and 3 - 2 = 1. Ping-pong at count -2 gives -2 mod 6 = 4, which is index 2 on
// the way back down.
TEST (SequencerSteps, StepIndexFollowsEachDirection)
{
    struct Case
    {
        int direction;
        int steps;
        std::int64_t firstCount;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { 0, 4, 0, { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { 0, 4, -3, { 1, 2, 3, 0, 1 } },           // floor modulo below zero
        { 1, 4, 0, { 3, 2, 1, 0, 3, 2 } },
        { 1, 4, -2, { 1, 0, 3 } },
        { 2, 4, 0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        { 2, 3, 0, { 0, 1, 2, 1, 0, 1, 2 } },
        { 2, 2, 0, { 0, 1, 0, 1 } },
        { 2, 1, 0, { 0, 0, 0 } },
        { 2, 4, -2, { 2, 1, 0, 1 } },
        { 7, 4, 0, { 0, 1, 2, 3, 0 } },            // unknown directions play forward
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "direction " << c.direction << ", " << c.steps << " steps");
        // Each case walks consecutive counts from firstCount, so expected lists the indices those
        // counts must give in order.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (seqStepIndex (c.firstCount + static_cast<std::int64_t> (i), c.steps, c.direction), c.expected[i]) << "count " << c.firstCount + static_cast<std::int64_t> (i);
    }
}

// Direction 3 picks the step from splitmix64 of the count: the upper 32 bits of the hash, modulo
// the step count. The index must stay in range, repeat for the same count, and reach every step
// over 1000 counts that run through negative counts.
TEST (SequencerSteps, RandomOrderIsAFixedHashOfTheCountWithinTheSteps)
{
    // The hash itself is pinned first, so a wrong step index below can be told apart from a
    // changed hash.
    EXPECT_EQ (splitmix64 (0), 0xE220A8397B1DCDAFull);
    // For count 0 the index is the upper half of the seed-0 hash reduced modulo the step count,
    // for both 4 and 7 steps.
    EXPECT_EQ (seqStepIndex (0, 4, 3), static_cast<int> (kHashOfZero % 4));
    EXPECT_EQ (seqStepIndex (0, 7, 3), static_cast<int> (kHashOfZero % 7));

    for (const int steps : { 1, 5, 16, 32 })
    {
        std::set<int> played;
        for (std::int64_t count = -500; count < 500; ++count)
        {
            const int step = seqStepIndex (count, steps, 3);
            ASSERT_GE (step, 0);
            ASSERT_LT (step, steps);
            // A second call with the same count must agree, so the order has no hidden state:
            // replaying a count replays its step.
            ASSERT_EQ (step, seqStepIndex (count, steps, 3)) << "count " << count;
            played.insert (step);
        }
        // A single step must give 0 every time, and larger counts must still hit every index at
        // least once.
        EXPECT_EQ (played.size(), static_cast<size_t> (steps)) << "every step turns up";
    }
}

// Swing stretches each pair of steps unevenly: the first step lasts 1 + swing and the second 1 -
// swing. Worked with swing 0.5: position 3.6 lies 1.6 into the pair that starts at 2. That is past
// the 1.5 boundary, so it is count 3 with fraction (1.6 - 1.5) / 0.5 = 0.2. Position -0.5 lies
// exactly 1.5 into the pair at -2, so it is count -1 with fraction 0.
TEST (SequencerSteps, SwingLengthensTheFirstStepOfEachPair)
{
    struct Case { double position; float swing; std::int64_t count; float fraction; };
    const Case cases[] = {
        { 0.0, 0.5f, 0, 0.0f },
        { 0.75, 0.5f, 0, 0.5f },
        { 1.4, 0.5f, 0, 1.4f / 1.5f },
        { 1.5, 0.5f, 1, 0.0f },
        { 1.75, 0.5f, 1, 0.5f },
        { 2.0, 0.5f, 2, 0.0f },
        { 3.6, 0.5f, 3, 0.2f },
        { -0.5, 0.5f, -1, 0.0f },
        { 5.25, 0.0f, 5, 0.25f },
        { 1.0, 0.75f, 0, 1.0f / 1.75f },
    };
    for (const auto& c : cases)
    {
        // The fraction is the share of the current, possibly stretched step that has passed, not
        // of a plain unit step.
        const auto swung = swungStep (c.position, c.swing);
        EXPECT_EQ (swung.count, c.count) << c.position << " swing " << c.swing;
        EXPECT_NEAR (swung.fraction, c.fraction, 1.0e-6f) << c.position << " swing " << c.swing;
    }
}

// Without swing the step is the position's floor and the share past it, bit for bit what the
// pairs of steps give: on both sides of whole and even positions, for the smallest positions,
// around 2^52 and at the clamp's ends, for zeros and for negatives.
TEST (SequencerSteps, UnswungStepsMatchThePairsBitForBit)
{
    // The reference takes the floor per pair, then finds the remainder r in [0, 2) and picks the
    // first or second step. Worked: 5.25 gives pair 2 and r 1.25, so count 5 with fraction 0.25.
    const auto viaPairs = [] (double position)
    {
        const double pair = std::floor (position / 2.0);
        const double r = position - 2.0 * pair;
        const auto firstOfPair = static_cast<std::int64_t> (pair) * 2;
        return r >= 1.0 ? SwungStep { firstOfPair + 1, static_cast<float> (r - 1.0) } : SwungStep { firstOfPair, static_cast<float> (r) };
    };

    // The positions sit on both sides of whole and even values, among denormals and around 2^52.
    // Near 2^52 a double can no longer hold a half, so the remainder arithmetic has no spare bits
    // there.
    const double cases[] = { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), 3.0 * std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(), 1.0e-300, 0.5, 1.0 - 0x1p-53, 1.0, 1.0 + 0x1p-52, 2.0 - 0x1p-52, 2.0,
                             2.0 + 0x1p-51, 3.999999999, 5.25, 12345.678, 1.0e12 - 0.25, 1.0e12, 0x1p52 - 1.5, 0x1p52 - 0.5, 0x1p52,
                             0x1p52 + 2.0, -0.25, -1.0, -2.5, -1.0e12 };

    for (const double position : cases)
    {
        const auto swung = swungStep (position, 0.0f);
        const auto expected = viaPairs (position);
        EXPECT_EQ (swung.count, expected.count) << position;
        // The floats are compared by their bits, so a -0.0 against 0.0 or a one-ulp difference
        // fails here where a near-equality check would pass.
        EXPECT_EQ (std::bit_cast<std::uint32_t> (swung.fraction), std::bit_cast<std::uint32_t> (expected.fraction)) << position;
    }
}

// The position's floor is std::floor's bit for bit on both sides of every edge of the
// truncation it takes: zeros of either sign, whole and half steps, negatives, the largest
// positions and 2^52, past which every double is whole.
TEST (SequencerSteps, PositionFloorIsStdFloorBitForBit)
{
    // Beyond 2^52 every double is whole. The cases also include 2^63 and both infinities, which
    // cannot become a 64-bit integer, so they must still come back from positionFloor unchanged.
    const double cases[] = { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), 0.5, 1.0, 1.0 - 0x1p-53, 2.5, 1.0e12,
                             0x1p52 - 0.5, 0x1p52, 0x1p52 + 2.0, 0x1p63, -0.5, -1.0, -2.5, -1.0e12,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (const double x : cases)
        EXPECT_EQ (std::bit_cast<std::uint64_t> (positionFloor (x)), std::bit_cast<std::uint64_t> (std::floor (x))) << x;

    // NaN has many bit patterns, so only whether the result is NaN is checked.
    EXPECT_TRUE (std::isnan (positionFloor (std::numeric_limits<double>::quiet_NaN())));
}

TEST (SequencerSteps, ChanceDrawDependsOnlyOnTheChainStart)
{
    // The draw for chain start m hashes m + 0x12345678; for this m it is 0xE220A839 / 2^32.
    constexpr std::int64_t hashesToZero = -0x12345678;
    // The draw is the hash's upper half over 2^32, which puts it in [0, 1).
    const double draw = kHashOfZero / 4294967296.0; // 0.8833108...

    // Chances 1e-4 below and above the draw shut and open the gate, which pins the threshold: the
    // gate opens only when the chance exceeds the draw.
    EXPECT_FALSE (chanceGateOpens (static_cast<float> (draw - 1.0e-4), hashesToZero));
    EXPECT_TRUE (chanceGateOpens (static_cast<float> (draw + 1.0e-4), hashesToZero));

    // Chance 1 always opens and chance 0 never does on these chain starts, and a repeated call
    // gives the same answer.
    for (std::int64_t m = -50; m < 50; ++m)
    {
        ASSERT_TRUE (chanceGateOpens (1.0f, m));
        ASSERT_FALSE (chanceGateOpens (0.0f, m));
        ASSERT_EQ (chanceGateOpens (0.5f, m), chanceGateOpens (0.5f, m));
    }

    // Over 4000 chain starts the share of open gates must land within 0.03 of the chance 0.25.
    int opened = 0;
    for (std::int64_t m = 0; m < 4000; ++m)
        opened += chanceGateOpens (0.25f, m) ? 1 : 0;
    EXPECT_NEAR (opened / 4000.0, 0.25, 0.03);
}

TEST (SequencerSteps, TieChainHoldsItsFirstStepAndStopsAtTheCycleStart)
{
    // Step i holds 0.1 x (i + 1), so a value read back names its step: 0.1 is step 0.
    StepRow values {};
    for (int i = 0; i < kMaxSequencerSteps; ++i)
        values[static_cast<size_t> (i)] = 0.1f * static_cast<float> (i + 1);
    const StepRow gates = filled (0.5f);
    const StepRow allTied = filled (1.0f);
    const StepRow sure = filled (1.0f);

    // Count 4 starts the second forward cycle, so every step is tied but the chain still starts
    // there. Counts 5 to 7 are tied back to step 0, and the value stays 0.1 at fraction 0.9, past
    // the 0.5 gate.
    for (std::int64_t count = 4; count < 8; ++count)
    {
        SCOPED_TRACE (count);
        const auto decision = decideSequencerStep (count, 4, 0, allTied, sure);
        EXPECT_EQ (decision.tied, count != 4);
        EXPECT_EQ (decision.tieStartStep, 0) << "never past the cycle start at count 4";
        EXPECT_TRUE (decision.gateOpen);

        // Held for the whole step, gate or not.
        EXPECT_FLOAT_EQ (sequencerStepValue (decision, seqStepIndex (count, 4, 0), 0.9f, allTied, gates, values), 0.1f);
    }

    // The first step's chance decides the whole chain.
    StepRow firstShut = sure;
    // With only step 0's chance at zero, the whole chain over counts 0 to 3 stays shut, because
    // the chain draws once, at its start.
    firstShut[0] = 0.0f;
    for (std::int64_t count = 0; count < 4; ++count)
        EXPECT_FALSE (decideSequencerStep (count, 4, 0, allTied, firstShut).gateOpen) << count;

    // The reverse holds: steps 1 to 3 at zero chance still open, because only the chain start's
    // chance is drawn.
    StepRow othersShut = filled (0.0f);
    othersShut[0] = 1.0f;
    for (std::int64_t count = 0; count < 4; ++count)
        EXPECT_TRUE (decideSequencerStep (count, 4, 0, allTied, othersShut).gateOpen) << count;

    // A tie on step 1 alone carries it into step 2 only; ping-pong cycles are 2 x steps - 2 long.
    StepRow oneTie = filled (0.0f);
    // A tie on step 1 makes step 2 continue it, so count 2 reports tie start 1. Step 2 has no tie,
    // so count 3 is untied.
    oneTie[1] = 1.0f;
    EXPECT_EQ (decideSequencerStep (2, 4, 0, oneTie, sure).tieStartStep, 1);
    EXPECT_FALSE (decideSequencerStep (3, 4, 0, oneTie, sure).tied);
    // In ping-pong, count 5 plays step 1, which ties. Count 6 still starts untied, because at 4
    // steps it opens a new 6-count cycle.
    EXPECT_FALSE (decideSequencerStep (6, 4, 2, oneTie, sure).tied) << "count 6 starts a ping-pong cycle";
    // Count 7 ties back only as far as count 6, the cycle start, which plays step 0.
    EXPECT_EQ (decideSequencerStep (7, 4, 2, allTied, sure).tieStartStep, 0);
}

// A step sounds its value while the fraction is below its gate length and is 0 from the gate
// length on. A shut gate is silent throughout, and a step that ties into the next sounds for the
// whole step.
TEST (SequencerSteps, GateSoundsForItsFractionOfTheStep)
{
    StepRow values {};
    values[2] = 0.7f;
    StepRow gates = filled (1.0f);
    gates[2] = 0.5f;
    const StepRow noTies = filled (0.0f);
    // The two decisions differ only in their last field, which makes one open and the other shut.
    // Both are untied with tie start at step 2.
    const SequencerStepDecision open { false, 2, true };
    const SequencerStepDecision shut { false, 2, false };

    EXPECT_FLOAT_EQ (sequencerStepValue (open, 2, 0.25f, noTies, gates, values), 0.7f);
    // At a fraction equal to the 0.5 gate the output is already 0, so the sounding window is [0,
    // gate).
    EXPECT_FLOAT_EQ (sequencerStepValue (open, 2, 0.5f, noTies, gates, values), 0.0f);
    EXPECT_FLOAT_EQ (sequencerStepValue (open, 2, 0.75f, noTies, gates, values), 0.0f);
    EXPECT_FLOAT_EQ (sequencerStepValue (shut, 2, 0.25f, noTies, gates, values), 0.0f);

    StepRow tieHere = noTies;
    tieHere[2] = 1.0f;
    // Here the step's own tie flag, not the decision, keeps it sounding at 0.75 despite its 0.5
    // gate.
    EXPECT_FLOAT_EQ (sequencerStepValue (open, 2, 0.75f, tieHere, gates, values), 0.7f) << "a tying step sounds throughout";
}
