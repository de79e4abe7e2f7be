/*
 * Checks the 60-entry core preset table against the records built from it and against the factory
 * catalogue. Each row in corePresetRows is paired by position with the record at the same position
 * in corePresetRecords(). Every record's values must equal makePresetParameters applied to that
 * row's overrides. Five rows are pinned to exact names, banks and override lists, and every row is
 * held to a fixed set of parameters, an override count and a gain range. Categories follow fixed
 * position ranges, and coreLevelOffsets stays within its bounds with eight quoted values matched
 * exactly.
 */
#include "library/CorePresets.h"

#include "library/FactoryCatalogue.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

namespace
{
// Takes begin and size from the same container, so the span covers exactly the row's stored pairs.
// This lets the shared checks and makePresetParameters take rows and vectors through one argument
// type.
std::span<const ParameterOverride> overridesOf (const CorePresetRow& row)
{
    return { row.overrides.begin(), row.overrides.size() };
}

// The rows that set their own "gain": one lead and every key, pad and experiment.
bool setsOwnGain (std::size_t position)
{
    // Position 26 is "Fifth Signal" in the Lead range 20–29, and 40 onward covers Keys, Pad and
    // Experimental. For example, position 39 (Pluck) gives false and 40 gives true.
    return position == 26 || position >= 40;
}
} // namespace

TEST (CorePresets, TheFiveQuotedRowsExactly)
{
    using namespace param;

    // Holds one expected row: its table position, exact name, the three integers compared with
    // bankTypeA, bankTypeB and tableType1, and the override pairs in authored order.
    struct Case
    {
        std::size_t position;
        const char* name;
        int bankA, bankB, shape1;
        std::vector<ParameterOverride> pairs;
    };

    const Case cases[] {
        { 0, "Round Foundation", 0, 0, 0, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } } },
        { 10, "Talking Coil", 2, 0, 0, { { aScan, 0.25f }, { pm, 0.2f }, { lfoRate, 1.4f }, { depth1, 0.3f }, { dst1, 0.0f }, { src2, 2.0f }, { dst2, 5.0f }, { depth2, 0.24f } } },
        { 15, "Reverse Current", 0, 1, 0, { { route, 1.0f }, { aLevel, 0.0f }, { bLevel, 0.8f }, { bScan, 0.2f }, { pm, 0.8f }, { aTune, 12.0f }, { dst1, 11.0f }, { depth1, 0.25f }, { lfoRate, 1.1f } } },
        { 26, "Fifth Signal", 0, 0, 0, { { aScan, 0.42f }, { bScan, 0.3f }, { bLevel, 0.3f }, { bTune, 7.0f }, { aLevel, 0.65f }, { gain, -23.0f }, { release, 0.2f } } },
        { 56, "Clockwork Jaw", 2, 4, 3, { { aScan, 0.4f }, { pm, 0.6f }, { aSync, 2.0f }, { lfoRate, 5.0f }, { dst1, 3.0f }, { depth1, 0.2f }, { dst2, 12.0f }, { depth2, 0.35f }, { gain, -23.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& row = corePresetRows[c.position];
        const auto& record = corePresetRecords()[c.position];

        EXPECT_STREQ (record.name, c.name);
        EXPECT_EQ (record.bankTypeA, c.bankA);
        EXPECT_EQ (record.bankTypeB, c.bankB);
        EXPECT_EQ (record.tableType1, c.shape1);
        // Compares the row with the quoted pairs. The next check then proves the record was built
        // from those same pairs, so a record that drifted from a correct row still fails.
        kest::test::expectSameOverrides (overridesOf (row), c.pairs);
        EXPECT_EQ (record.values, makePresetParameters (c.pairs));
    }
}

TEST (CorePresets, EveryRowKeepsToTheCoreParametersAndItsCatalogueName)
{
    // Oscillators A and B, the A/B interaction and sub, both envelopes, LFO 1's rate, the
    // destinations and depths of routes 1 and 2 and the source of route 2, and "gain".
    std::set<int> allowed;
    // Relies on the param indices being contiguous between the ends of each loop, so any parameter
    // that sits between those ends in the enumeration is allowed as well.
    for (int i = param::aScan; i <= param::sub; ++i)
        allowed.insert (i);
    for (int i = param::attack; i <= param::lfoRate; ++i)
        allowed.insert (i);
    allowed.insert ({ param::dst1, param::depth1, param::src2, param::dst2, param::depth2, param::gain });

    const auto& records = corePresetRecords();

    for (std::size_t p = 0; p < kNumCorePresets; ++p)
    {
        const auto& row = corePresetRows[p];
        const auto& record = records[p];
        SCOPED_TRACE (testing::Message() << "position " << p << " " << row.name);

        // Core rows follow the built-in programs in the catalogue, so core position p is catalogue
        // index p + kNumBuiltInPrograms.
        EXPECT_STREQ (row.name, factoryCatalogue[p + kNumBuiltInPrograms].name);
        EXPECT_STREQ (record.name, row.name);
        EXPECT_STREQ (record.category, row.category);

        EXPECT_GE (row.overrides.size(), 4u);
        EXPECT_LE (row.overrides.size(), 10u);
        kest::test::expectNoIndexTwice (overridesOf (row));

        bool hasGain = false;
        for (const auto& pair : row.overrides)
        {
            // On failure, streams the offending parameter's id from parameterTable, looked up by
            // its index.
            EXPECT_TRUE (allowed.contains (pair.index)) << parameterTable[static_cast<std::size_t> (pair.index)].id;

            if (pair.index == param::gain)
            {
                hasGain = true;
                EXPECT_GE (pair.value, -26.0f);
                EXPECT_LE (pair.value, -23.0f);
            }
        }
        // A gain override must appear exactly on the positions setsOwnGain picks. A gain on a bass
        // row fails, and so does a missing gain on a key row.
        EXPECT_EQ (hasGain, setsOwnGain (p));

        EXPECT_GE (record.bankTypeA, 0);
        EXPECT_LE (record.bankTypeA, 5);
        EXPECT_GE (record.bankTypeB, 0);
        EXPECT_LE (record.bankTypeB, 5);
        EXPECT_GE (record.tableType1, 0);
        EXPECT_LE (record.tableType1, 4);
        EXPECT_EQ (record.values, makePresetParameters (overridesOf (row)));
        kest::test::expectValuesInRange (record);

        // The record fields that no row column feeds must keep their fixed values: table types 2
        // and 3 by factory index, no step or custom tables, empty description, zero extra banks
        // and null contours.
        EXPECT_EQ (record.tableType2, FactoryPreset::kTableByFactoryIndex);
        EXPECT_EQ (record.tableType3, FactoryPreset::kTableByFactoryIndex);
        EXPECT_FALSE (record.hasStepTable);
        EXPECT_EQ (record.stepTable, FactoryPreset::Table {});
        EXPECT_FALSE (record.hasCustomTables);
        EXPECT_STREQ (record.description, "");
        EXPECT_EQ (record.extraBankTypes, (std::array<std::int32_t, 4> {}));
        for (const auto& contour : record.contours)
            EXPECT_EQ (contour, nullptr);
    }
}

TEST (CorePresets, GroupLabelsFollowTheRowRanges)
{
    struct Case
    {
        std::size_t first, last;
        const char* label;
    };

    const Case cases[] {
        { 0, 9, "Bass" }, { 10, 19, "Bass / Motion" }, { 20, 29, "Lead" }, { 30, 39, "Pluck" },
        { 40, 47, "Keys" }, { 48, 55, "Pad" }, { 56, 59, "Experimental" },
    };

    // The ranges are inclusive and run from 0 to 59 without a gap, so every core position is
    // checked against exactly one label.
    for (const auto& c : cases)
        for (auto p = c.first; p <= c.last; ++p)
            EXPECT_STREQ (corePresetRows[p].category, c.label) << "position " << p;
}

TEST (CorePresets, RecordsAreMadeOnce)
{
    // Equal addresses show that corePresetRecords hands back a reference to one stored list rather
    // than building a new list on each call.
    EXPECT_EQ (&corePresetRecords(), &corePresetRecords());
}

TEST (CoreLevelOffsets, InsideTheirRangeAndTheQuotedOnesExact)
{
    for (std::size_t p = 0; p < kNumCorePresets; ++p)
    {
        EXPECT_GE (coreLevelOffsets[p], kMinCoreLevelOffset) << "position " << p;
        EXPECT_LE (coreLevelOffsets[p], kMaxCoreLevelOffset) << "position " << p;
    }

    struct Case
    {
        std::size_t position;
        float offset;
    };

    const Case quoted[] { { 0, 5.0347f }, { 1, 8.0731f }, { 2, 7.6135f }, { 3, 2.3133f },
                          { 4, 1.5385f }, { 15, 1.3101f }, { 44, 16.1261f }, { 59, 11.3441f } };

    for (const auto& c : quoted)
        EXPECT_EQ (coreLevelOffsets[c.position], c.offset) << "position " << c.position;
}
