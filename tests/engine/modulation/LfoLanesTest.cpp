#include "engine/modulation/LfoLanes.h"
#include "engine/modulation/SteppedSourceLanes.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace
{
using namespace kest::dsp;

// Phases on both sides of the table's edges and of the cycle's, with the increments that move
// them across or leave them inside.
struct LaneCase
{
    double own;
    double increment;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr LaneCase kCases[] {
    { 0.0, 0.001 },
    { 0.999, 0.001 },               // lands exactly on 1
    { 0.9999999999, 0.0002 },       // rounds to the table's end as a float
    { 31.5 / 32.0, 0.25 },          // between the last entry and the first
    { -0.25, 0.1 },                 // below the cycle
    { 1.75, 0.1 },                  // above it
    { 1.0e300, 0.6 },
    { kNaN, 0.3 },
    { 0.123456789, -0.123456789 },  // moved to exactly 0
    { 0.4, -0.5 },                  // moved below 0
    { 0.7, 0.0 },
};
constexpr int kCaseCount = static_cast<int> (std::size (kCases));

bool sameBits (float a, float b) { return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b); }
bool sameBits (double a, double b) { return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b); }

using ValueRows = float[kLfosPerLaneGroup][kLfoLaneCount];

void writeValuesTo (LfoLanes& lanes, ValueRows& rows)
{
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        lanes.valueRows[lfo] = rows[lfo];
}

// One step of the same lanes the eight voices' way and the general way: the eight must give the
// general step's flags and values, bit for bit.
void expectEightStepsAsGeneralSteps (LfoLanes& eight, LfoLanes& general, const ValueRows& eightRows, const ValueRows& generalRows,
                                     const ::testing::Message& where)
{
    stepLfoLanes (general, kLfoLaneCount);
    stepLfoLanesEight (eight);

    EXPECT_EQ (eight.valuesOutside, general.valuesOutside) << where;
    EXPECT_EQ (eight.phasesToWrap, general.phasesToWrap) << where;

    for (int k = 0; k < kLfoLaneCount; ++k)
        for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
            EXPECT_TRUE (sameBits (eightRows[lfo][k], generalRows[lfo][k]))
                << where << ", voice " << k << ", LFO " << lfo << ": " << eightRows[lfo][k] << " against " << generalRows[lfo][k];
}
} // namespace

// Every voice count and every choice of shared phases, on every instruction set, against the
// scalar read and sum: values, read phases and moved phases match bit for bit, the memory
// past each voice's three phases stays untouched, and exactly the lanes the scalar step would
// take differently are marked.
TEST (LfoLanes, MatchTheScalarReadAndStepOnEveryInstructionSet)
{
    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = std::sin (0.3f * static_cast<float> (i + 7 * lfo)) + 0.01f * static_cast<float> (i);

    constexpr double kGuard = 123.0;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);

        for (std::uint32_t sharedLfos = 0; sharedLfos < 8; sharedLfos += 3)
        {
            for (int count = 1; count <= kLfoLaneCount; ++count)
            {
                // Each voice's phases, and a guard after them.
                double own[kLfoLaneCount][kLfosPerLaneGroup + 1];
                LfoLanes lanes {};
                lanes.sharedLfos = sharedLfos;
                lanes.tables = tables[0];

                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    lanes.sharedPhases[lfo] = kCases[(lfo + 3) % kCaseCount].own;
                    lanes.increments[lfo] = kCases[(lfo * 5 + count) % kCaseCount].increment;
                }

                for (int k = 0; k < count; ++k)
                {
                    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                        own[k][lfo] = kCases[(3 * k + lfo + count) % kCaseCount].own;

                    own[k][kLfosPerLaneGroup] = kGuard;
                    lanes.phases[k] = own[k];
                }

                stepLfoLanes (lanes, count);

                for (int k = 0; k < count; ++k)
                {
                    EXPECT_TRUE (sameBits (own[k][kLfosPerLaneGroup], kGuard));

                    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                    {
                        const auto where = ::testing::Message() << kest::test::instructionSetName (set) << ", voice " << k << " of " << count
                                                                << ", LFO " << lfo << ", shared " << sharedLfos;
                        const double start = kCases[(3 * k + lfo + count) % kCaseCount].own;
                        const double read = ((sharedLfos >> lfo) & 1u) != 0u ? lanes.sharedPhases[lfo] : start;
                        const double moved = start + lanes.increments[lfo];
                        const auto x = static_cast<float> (read * kLfoTableSize);
                        const int bit = 4 * k + lfo;
                        const bool outside = ((lanes.valuesOutside >> bit) & 1u) != 0u;

                        EXPECT_EQ (outside, ! (x >= 0.0f && x < static_cast<float> (kLfoTableSize))) << where;
                        EXPECT_EQ (((lanes.phasesToWrap >> bit) & 1u) != 0u, ! (moved > 0.0 && moved < 1.0)) << where;
                        EXPECT_TRUE (sameBits (own[k][lfo], moved)) << where;
                        EXPECT_TRUE (sameBits (lanes.readPhases[k][lfo], read)) << where;

                        if (! outside)
                        {
                            const float expected = lfoTableValue (std::span<const float, kLfoTableSize> (tables[lfo], kLfoTableSize), read, false);
                            EXPECT_TRUE (sameBits (lanes.values[k][lfo], expected)) << where << ": " << lanes.values[k][lfo] << " against " << expected;
                        }
                    }
                }

                // The fourth lane of each voice, and the voices past count, are never marked.
                for (int k = 0; k < kLfoLaneCount; ++k)
                {
                    const std::uint32_t foreign = k < count ? 1u << (4 * k + 3) : 0xfu << (4 * k);
                    EXPECT_EQ (lanes.valuesOutside & foreign, 0u) << "voice " << k << " of " << count;
                    EXPECT_EQ (lanes.phasesToWrap & foreign, 0u) << "voice " << k << " of " << count;
                }
            }
        }
    }
}

// With value rows set, each LFO's row holds, voice by voice, the bits the voices' own values
// hold, whatever the lanes left to the caller; the lanes from count on take 0. Nothing else
// the step gives moves.
TEST (LfoLanes, ValueRowsHoldEachVoicesValuesOnEveryInstructionSet)
{
    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = std::cos (0.2f * static_cast<float> (i + 5 * lfo)) - 0.02f * static_cast<float> (i);

    constexpr float kStale = -7.5f;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);

        for (int count = 1; count <= kLfoLaneCount; ++count)
        {
            double plainPhases[kLfoLaneCount][kLfosPerLaneGroup];
            double rowPhases[kLfoLaneCount][kLfosPerLaneGroup];
            LfoLanes plain {};
            plain.sharedLfos = 2u;
            plain.tables = tables[0];

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
            {
                plain.sharedPhases[lfo] = 0.3 + 0.1 * lfo;
                plain.increments[lfo] = kCases[(lfo + count) % kCaseCount].increment;
            }

            // Lanes left stale by an earlier call with more voices.
            for (auto& voice : plain.values)
                std::fill (std::begin (voice), std::end (voice), kStale);

            LfoLanes withRows = plain;
            float rows[kLfosPerLaneGroup][kLfoLaneCount];
            for (auto& row : rows)
                std::fill (std::begin (row), std::end (row), kStale);

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                withRows.valueRows[lfo] = rows[lfo];

            for (int k = 0; k < count; ++k)
            {
                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                    plainPhases[k][lfo] = rowPhases[k][lfo] = kCases[(2 * k + lfo) % kCaseCount].own;

                plain.phases[k] = plainPhases[k];
                withRows.phases[k] = rowPhases[k];
            }

            stepLfoLanes (plain, count);
            stepLfoLanes (withRows, count);

            const auto where = ::testing::Message() << kest::test::instructionSetName (set) << ", " << count << " voices";
            EXPECT_EQ (withRows.valuesOutside, plain.valuesOutside) << where;
            EXPECT_EQ (withRows.phasesToWrap, plain.phasesToWrap) << where;

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    const float expected = k < count ? plain.values[k][lfo] : 0.0f;
                    EXPECT_TRUE (sameBits (rows[lfo][k], expected)) << where << ", voice " << k << ", LFO " << lfo << ": " << rows[lfo][k];

                    if (k < count)
                    {
                        EXPECT_TRUE (sameBits (withRows.values[k][lfo], plain.values[k][lfo])) << where;
                        EXPECT_TRUE (sameBits (rowPhases[k][lfo], plainPhases[k][lfo])) << where;
                    }
                }
            }
        }
    }
}

// Eight voices read LFO by LFO give what the general step gives them with value rows, bit for
// bit: rows, read phases, moved phases and both masks, for every choice of shared phases and
// with the awkward phases of the table above in every voice's and every LFO's place. Nothing
// past a voice's three phases is written.
TEST (LfoLanes, EightVoicesSideBySideMatchTheGeneralStepOnEveryInstructionSet)
{
    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = std::sin (0.45f * static_cast<float> (i + 3 * lfo)) - 0.015f * static_cast<float> (i);

    constexpr double kGuard = -321.0;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);

        for (std::uint32_t sharedLfos = 0; sharedLfos < 8; ++sharedLfos)
        {
            for (int offset = 0; offset < kCaseCount; ++offset)
            {
                double generalPhases[kLfoLaneCount][kLfosPerLaneGroup + 1];
                double eightPhases[kLfoLaneCount][kLfosPerLaneGroup + 1];
                ValueRows generalRows;
                ValueRows eightRows;
                LfoLanes general {};
                general.sharedLfos = sharedLfos;
                general.tables = tables[0];

                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    general.sharedPhases[lfo] = kCases[(offset + 2 * lfo) % kCaseCount].own;
                    general.increments[lfo] = kCases[(offset + lfo + 5) % kCaseCount].increment;
                }

                LfoLanes eight = general;

                for (int k = 0; k < kLfoLaneCount; ++k)
                {
                    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                        generalPhases[k][lfo] = eightPhases[k][lfo] = kCases[(offset + 3 * k + lfo) % kCaseCount].own;

                    generalPhases[k][kLfosPerLaneGroup] = eightPhases[k][kLfosPerLaneGroup] = kGuard;
                    general.phases[k] = generalPhases[k];
                    eight.phases[k] = eightPhases[k];
                }

                writeValuesTo (general, generalRows);
                writeValuesTo (eight, eightRows);

                const auto where = ::testing::Message() << kest::test::instructionSetName (set) << ", shared " << sharedLfos << ", offset " << offset;
                expectEightStepsAsGeneralSteps (eight, general, eightRows, generalRows, where);

                for (int k = 0; k < kLfoLaneCount; ++k)
                {
                    EXPECT_TRUE (sameBits (eightPhases[k][kLfosPerLaneGroup], kGuard)) << where << ", voice " << k;

                    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                    {
                        const auto at = ::testing::Message() << where << ", voice " << k << ", LFO " << lfo;
                        EXPECT_TRUE (sameBits (eight.readPhaseRows[lfo][k], general.readPhases[k][lfo])) << at;
                        EXPECT_TRUE (sameBits (eightPhases[k][lfo], generalPhases[k][lfo])) << at;
                    }
                }
            }
        }
    }
}

// Eight voices whose phases the step finds through a list of their owners, in an order of
// their own and at an offset into each, are stepped as the same phases handed over one
// pointer a voice: rows, read phases, moved phases and masks bit for bit, on every
// instruction set, and nothing else in the owners is written.
TEST (LfoLanes, EightVoicesFoundThroughTheirOwnersMatchThePhaseList)
{
    struct Owner
    {
        double before = -7.0;
        double phases[kLfosPerLaneGroup] {};
        double after = -9.0;
    };

    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = std::cos (0.3f * static_cast<float> (i + 5 * lfo));

    constexpr int kOwnerOrder[kLfoLaneCount] { 5, 2, 7, 0, 3, 6, 1, 4 };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);

        for (int offset = 0; offset < kCaseCount; ++offset)
        {
            LfoLanes listed {};
            listed.sharedLfos = static_cast<std::uint32_t> (offset % 8);
            listed.tables = tables[0];

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
            {
                listed.sharedPhases[lfo] = kCases[(offset + lfo) % kCaseCount].own;
                listed.increments[lfo] = kCases[(offset + 2 * lfo + 1) % kCaseCount].increment;
            }

            LfoLanes owned = listed;
            double listedPhases[kLfoLaneCount][kLfosPerLaneGroup + 1];
            Owner owners[kLfoLaneCount];
            void* ownerList[kLfoLaneCount];
            float listedRows[kLfosPerLaneGroup][kLfoLaneCount];
            float ownedRows[kLfosPerLaneGroup][kLfoLaneCount];

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                Owner& owner = owners[kOwnerOrder[k]];
                ownerList[k] = &owner;

                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                    listedPhases[k][lfo] = owner.phases[lfo] = kCases[(offset + 4 * k + lfo) % kCaseCount].own;

                listed.phases[k] = listedPhases[k];
            }

            owned.phaseOwners = ownerList;
            owned.phaseOffset = static_cast<std::ptrdiff_t> (offsetof (Owner, phases));

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
            {
                listed.valueRows[lfo] = listedRows[lfo];
                owned.valueRows[lfo] = ownedRows[lfo];
            }

            stepLfoLanesEight (listed);
            stepLfoLanesEight (owned);

            const auto where = ::testing::Message() << kest::test::instructionSetName (set) << ", offset " << offset;
            EXPECT_EQ (owned.valuesOutside, listed.valuesOutside) << where;
            EXPECT_EQ (owned.phasesToWrap, listed.phasesToWrap) << where;

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                const Owner& owner = owners[kOwnerOrder[k]];
                EXPECT_TRUE (sameBits (owner.before, -7.0) && sameBits (owner.after, -9.0)) << where << ", voice " << k;

                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    const auto at = ::testing::Message() << where << ", voice " << k << ", LFO " << lfo;
                    EXPECT_TRUE (sameBits (ownedRows[lfo][k], listedRows[lfo][k])) << at;
                    EXPECT_TRUE (sameBits (owned.readPhaseRows[lfo][k], listed.readPhaseRows[lfo][k])) << at;
                    EXPECT_TRUE (sameBits (owner.phases[lfo], listedPhases[k][lfo])) << at;
                }
            }
        }
    }
}

// Eight voices read every entry of each LFO's table, and the entry after it, exactly as the
// scalar read does: each voice's three LFOs at a quarter past an entry, the voices' entries
// moved on by eight at each step, so that over four steps every entry of every table, the
// last with its wrap to the first among them, is read in every part of the table a read may
// pick from. Each table's entries differ from every other table's.
TEST (LfoLanes, EightVoicesReadEveryEntryOfTheirTablesAsTheScalarRead)
{
    constexpr int kSteps = kLfoTableSize / kLfoLaneCount;
    constexpr double kQuarter = 0.25;
    constexpr int kLfoStride = 11; // puts each LFO's voices on other entries than the first's

    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = static_cast<float> (100 * lfo + i * i) * 0.01f - 0.5f;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet use (set);
        double phases[kLfoLaneCount][kLfosPerLaneGroup + 1] {};
        const auto entryOf = [] (int step, int k, int lfo) { return (kLfoLaneCount * step + k + kLfoStride * lfo) % kLfoTableSize; };

        for (int step = 0; step < kSteps; ++step)
        {
            LfoLanes lanes {};
            lanes.tables = tables[0];
            float rows[kLfosPerLaneGroup][kLfoLaneCount];

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                lanes.valueRows[lfo] = rows[lfo];

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                    phases[k][lfo] = (entryOf (step, k, lfo) + kQuarter) / kLfoTableSize;

                lanes.phases[k] = phases[k];
            }

            stepLfoLanesEight (lanes);
            EXPECT_EQ (lanes.valuesOutside, 0u);

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    const double phase = (entryOf (step, k, lfo) + kQuarter) / kLfoTableSize;
                    const float expected = lfoTableValue (std::span<const float, kLfoTableSize> (tables[lfo]), phase, false);
                    EXPECT_TRUE (sameBits (rows[lfo][k], expected))
                        << kest::test::instructionSetName (set) << ", LFO " << lfo << ", entry " << entryOf (step, k, lfo) << ": " << rows[lfo][k]
                        << " against " << expected;
                }
            }
        }
    }
}

// Eight voices stepped on and on read what the general step reads at every step, bit for bit,
// whether the entries they read stand from the step before or some lanes moved to the next:
// each LFO moves a sixteenth of an entry a step from fractions that put each voice's crossing
// on a step of its own, the last entry's wrap to the first among them, so that any one lane,
// in either half of the register, leaves the entries kept while the others hold. New table
// entries read as soon as the kept reads are forgotten.
TEST (LfoLanes, EightVoicesSteppedOnReadWhatTheGeneralStepReads)
{
    constexpr int kSteps = 48;
    constexpr int kTablesMoveAt = 20;
    constexpr double kIncrement = 1.0 / (16.0 * kLfoTableSize);

    float tables[kLfosPerLaneGroup][kLfoTableSize];
    for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
        for (int i = 0; i < kLfoTableSize; ++i)
            tables[lfo][i] = std::cos (0.37f * static_cast<float> (i + 4 * lfo)) + 0.02f * static_cast<float> (i);

    for (const auto set : kest::test::runnableInstructionSets())
    {
        for (const std::uint32_t sharedLfos : { 0u, 2u })
        {
            const kest::test::ScopedInstructionSet use (set);
            double generalPhases[kLfoLaneCount][kLfosPerLaneGroup + 1] {};
            double eightPhases[kLfoLaneCount][kLfosPerLaneGroup + 1] {};
            ValueRows generalRows;
            ValueRows eightRows;
            LfoLanes general {};
            general.sharedLfos = sharedLfos;
            general.tables = tables[0];

            for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
            {
                general.increments[lfo] = kIncrement;
                general.sharedPhases[lfo] = (5.5 + 3.0 * lfo) / kLfoTableSize;
            }

            LfoLanes eight = general;

            for (int k = 0; k < kLfoLaneCount; ++k)
            {
                for (int lfo = 0; lfo < kLfosPerLaneGroup; ++lfo)
                {
                    // Voice k of LFO 0 crosses into entry 31, then wraps to entry 0.
                    const int entry = (30 + 9 * lfo + (lfo == 0 ? 0 : k)) % kLfoTableSize;
                    const double fraction = (15.5 - 2.0 * k - 0.5 * lfo) / 16.0;
                    generalPhases[k][lfo] = eightPhases[k][lfo] = (entry + fraction) / kLfoTableSize;
                }

                general.phases[k] = generalPhases[k];
                eight.phases[k] = eightPhases[k];
            }

            writeValuesTo (general, generalRows);
            writeValuesTo (eight, eightRows);

            for (int step = 0; step < kSteps; ++step)
            {
                if (step == kTablesMoveAt)
                {
                    for (auto& table : tables)
                        for (float& entry : table)
                            entry = 0.5f - entry;

                    eight.readsKept = false;
                }

                expectEightStepsAsGeneralSteps (eight, general, eightRows, generalRows,
                                                ::testing::Message() << kest::test::instructionSetName (set) << ", shared " << sharedLfos << ", step " << step);
            }
        }
    }
}

// The voices' other stepped sources, which the eight-voice step takes beside their LFOs. (A
// named namespace: the tests build as one unit with the other modulation tests.)
namespace stepped_source_lanes_test
{
using namespace kest::dsp;

// A voice as far as the step reads it, its fields apart from one another as a voice's are.
struct SteppedVoice
{
    float hold;
    float pad1[3];
    float smooth;
    std::int32_t stage;
    float envelope1;
    double seqPhase;
    float envelope2;
};

SteppedSourceLanes lanesOf (void* const* voices, float (&rows)[4][8], float smoothing, double advance)
{
    return { voices, offsetof (SteppedVoice, hold), offsetof (SteppedVoice, smooth), offsetof (SteppedVoice, envelope1),
             offsetof (SteppedVoice, envelope2), offsetof (SteppedVoice, stage), offsetof (SteppedVoice, seqPhase),
             rows[0], rows[1], rows[2], rows[3], smoothing, advance };
}

bool sameBits (float a, float b) { return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b); }
bool sameBits (double a, double b) { return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b); }

// Eight voices side by side against the voice by voice step, bit for bit: the lanes, each
// voice's smoothing moved in place, and its sequencer phase moved only while no voice is idle,
// which the answer then names. The voices lie in either order, some far apart, with values
// that round, a NaN and a negative zero among them. Each voice is idle alone in one case, so
// that the answer names it by its own lane.
TEST (SteppedSourceLanes, EightVoicesTakeTheVoiceByVoiceStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { bool reversed; int idleVoice; };
    std::vector<Case> cases { { false, -1 }, { true, -1 } };

    for (int k = 0; k < 8; ++k)
        cases.push_back ({ k % 2 == 1, k });

    for (const auto set : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (set));
        kest::test::ScopedInstructionSet scoped (set);
        const auto takeEight = steppedSourcesEightStepLike (lfoLanesStepForMachine());

        if (set != InstructionSet::avx2)
        {
            EXPECT_EQ (takeEight, nullptr) << "the baseline set takes the voices one by one";
            continue;
        }

        ASSERT_NE (takeEight, nullptr);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (c.reversed ? "reversed" : "in order") << ", idle voice " << c.idleVoice);
            std::array<SteppedVoice, 20> store {};
            void* voices[8];

            for (int k = 0; k < 8; ++k)
            {
                auto& v = store[static_cast<std::size_t> (c.reversed ? 19 - 2 * k : 2 * k + (k > 4 ? 3 : 0))];
                v.hold = k == 3 ? nan : 0.3f * static_cast<float> (k) - 0.9f;
                v.smooth = k == 6 ? -0.0f : 0.1f / static_cast<float> (k + 1);
                v.envelope1 = 0.01f * static_cast<float> (k);
                v.envelope2 = 1.0f - 0.07f * static_cast<float> (k);
                v.stage = k == c.idleVoice ? 0 : 1 + k % 3;
                v.seqPhase = 1.0e6 + 0.1 * k;
                voices[k] = &v;
            }

            const auto before = store;
            float rows[4][8] {};
            const float smoothing = 0.0137f;
            const double advance = 3.0e-5;
            const std::uint32_t idle = takeEight (lanesOf (voices, rows, smoothing, advance));

            EXPECT_EQ (idle, c.idleVoice >= 0 ? 1u << c.idleVoice : 0u);

            for (int k = 0; k < 8; ++k)
            {
                const auto& v = *static_cast<const SteppedVoice*> (voices[k]);
                const auto& was = before[static_cast<std::size_t> (static_cast<const SteppedVoice*> (voices[k]) - store.data())];
                const float smooth = was.smooth + (was.hold - was.smooth) * smoothing;
                const double phase = idle == 0u ? was.seqPhase + advance : was.seqPhase;

                EXPECT_TRUE (sameBits (rows[0][k], was.hold) && sameBits (rows[1][k], smooth) && sameBits (rows[2][k], was.envelope1)
                             && sameBits (rows[3][k], was.envelope2)) << "lanes of voice " << k;
                EXPECT_TRUE (sameBits (v.smooth, smooth) && sameBits (v.seqPhase, phase)) << "voice " << k;
                EXPECT_TRUE (sameBits (v.hold, was.hold) && v.stage == was.stage) << "voice " << k;
            }
        }
    }
}
} // namespace stepped_source_lanes_test
