/*
 * Tests the finished factory list returned by getFactoryPresets. The list must come back at one
 * address, even from concurrent first calls. Each record must sit at its catalogue row with that
 * row's name and category, keep its values in range and hold valid contours. Each procedural bank
 * must be used exactly once. Levels must be builder gain plus a per-family offset, unless the
 * calibration table replaces them. Further tests pin extended defaults, unison rows, interaction
 * route defaults and quoted core and expansion rows. Positions in revisedPositions are skipped
 * wherever a check concerns builder content, because those records are replaced whole.
 */
#include "engine/generators/BankGenerators.h"
#include "library/CharacterPresets.h"
#include "library/CorePresets.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryListLayout.h"
#include "library/FactoryOutputGain.h"
#include "library/FactoryPresets.h"
#include "library/InteractionPresets.h"
#include "library/UnisonPresets.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <vector>

TEST (FactoryList, SameListOnEveryCallAndFromConcurrentFirstCalls)
{
    // Both threads spin on go, so their first calls to getFactoryPresets start as close together
    // as the scheduler allows.
    std::atomic<bool> go { false };
    const FactoryPresetList* seen[2] {};

    auto call = [&] (int slot)
    {
        while (! go.load())
            std::this_thread::yield();

        seen[slot] = &getFactoryPresets();
    };

    std::thread first (call, 0);
    std::thread second (call, 1);
    go = true;
    first.join();
    second.join();

    // This call comes after both threads, so all three addresses must match the same list.
    const auto* const list = &getFactoryPresets();
    EXPECT_EQ (seen[0], list);
    EXPECT_EQ (seen[1], list);
    EXPECT_EQ (&getFactoryPresets(), list);
}

TEST (FactoryList, EveryRecordSitsAtItsCatalogueRow)
{
    const auto& presets = getFactoryPresets();
    ASSERT_EQ (presets.size(), static_cast<size_t> (kNumCataloguePresets));

    for (size_t position = 0; position < presets.size(); ++position)
    {
        SCOPED_TRACE (position);
        // Catalogue rows begin with the built-in programs, so list position p reads the row at p +
        // kNumBuiltInPrograms.
        const auto& row = factoryCatalogue[position + kNumBuiltInPrograms];
        EXPECT_STREQ (presets[position].category, row.category);
        EXPECT_STREQ (presets[position].name, row.name);
    }
}

TEST (FactoryList, CategoryPassFilesRecordsUnderTheirCatalogueRows)
{
    // Builders label records by their own groups; only the catalogue decides where they show.
    FactoryPresetList presets (60);
    for (auto& preset : presets)
        preset.category = "Experimental";

    // Every record starts as "Experimental", so the expected categories can only come from
    // applyCatalogueCategories.
    applyCatalogueCategories (presets);

    EXPECT_STREQ (presets[0].category, "Bass / Sub & 808"); // "Round Foundation", index 6
    EXPECT_STREQ (presets[2].category, "Bass / Heavy");     // "Folded Oak", index 8
    EXPECT_STREQ (presets[59].category, "Keys");            // "Fractured Bell", index 65
}

namespace
{
// The records the revisions replace whole; their content is the revisions' own.
const std::set<std::size_t> revisedPositions { 18, 19, 22, 28, 35, 41, 52, 106, 113, 122, 139, 155, 161, 199, 209, 212, 219,
                                               246, 296, 323, 324, 327, 353, 354, 359, 360, 361, 365, 367, 369, 370, 371, 379 };

bool isRevised (std::size_t position)
{
    return revisedPositions.contains (position);
}

// Converts the position back to a factory index and searches the table itself, so the check does
// not depend on probing factoryOutputGain with a sentinel.
bool hasCalibratedLevel (std::size_t position)
{
    const auto index = factoryIndexOfListPosition (static_cast<std::int32_t> (position));
    return std::any_of (factoryOutputGainTable.begin(), factoryOutputGainTable.end(), [index] (const auto& entry) { return entry.factoryIndex == index; });
}

float gainOf (const FactoryPreset& preset)
{
    return preset.values[param::gain];
}

// Maps a factory index to its list position and indexes the finished list. The index must be a
// catalogue preset, or the position falls outside the list.
const FactoryPreset& atIndex (std::int32_t factoryIndex)
{
    return getFactoryPresets()[static_cast<std::size_t> (listPositionOfFactoryIndex (factoryIndex))];
}
} // namespace

TEST (FactoryList, FourHundredFortyTwoRecordsWithValuesInRangeAndValidContours)
{
    const auto& presets = getFactoryPresets();
    ASSERT_EQ (presets.size(), static_cast<std::size_t> (kNumCataloguePresets));

    EXPECT_STREQ (presets.front().name, "Round Foundation");
    EXPECT_STREQ (presets.back().name, "Pressure Vent");

    for (std::size_t p = 0; p < presets.size(); ++p)
    {
        SCOPED_TRACE (testing::Message() << "position " << p << " " << presets[p].name);
        kest::test::expectValuesInRange (presets[p]);

        // Null contour slots are allowed; only present contours are validated.
        for (const auto& contour : presets[p].contours)
        {
            if (contour != nullptr)
            {
                EXPECT_TRUE (validateBreakpoints (*contour));
            }
        }
    }
}

TEST (FactoryList, EveryProceduralBankIsPlayedByExactlyOneOscillatorOfTheList)
{
    std::map<std::int32_t, int> uses;

    for (const auto& preset : getFactoryPresets())
    {
        // Counts every bank type id used in slot A, slot B and all extra slots. Ids outside the
        // procedural range are counted but never checked.
        ++uses[preset.bankTypeA];
        ++uses[preset.bankTypeB];
        for (const auto type : preset.extraBankTypes)
            ++uses[type];
    }

    for (std::int32_t id = kFirstProceduralBankType; id <= kLastProceduralBankType; ++id)
        EXPECT_EQ (uses[id], 1) << "bank " << id;
}

TEST (FactoryList, LevelsFromOffsetsAndCalibration)
{
    // Index 6 ends at -20 plus its offset 5.0347. The exact equality pins the float sum, while
    // EXPECT_NEAR checks it against -14.9653.
    EXPECT_EQ (gainOf (atIndex (6)), -20.0f + 5.0347f); // "Round Foundation"
    EXPECT_NEAR (gainOf (atIndex (6)), -14.9653f, 1.0e-5f);
    EXPECT_EQ (gainOf (atIndex (354)), -14.2973f);       // "UNISON - Wide Twin"
    EXPECT_EQ (gainOf (atIndex (368)), -17.4095f);       // "MOTION - Rubber Current"
    EXPECT_STREQ (atIndex (24).name, "Deep Breather");
    EXPECT_EQ (gainOf (atIndex (24)), -15.669027f);

    // Every calibrated index must end at exactly its table level, whatever its builder or offset
    // gave.
    for (const auto& entry : factoryOutputGainTable)
        EXPECT_EQ (gainOf (atIndex (entry.factoryIndex)), entry.gainDb) << "factory index " << entry.factoryIndex;

    // Where no calibrated level replaces it, a core or character record ends at its builder's
    // gain plus its offset, added once.
    const auto& presets = getFactoryPresets();
    // Each uncalibrated core row is rebuilt from its own overrides and must equal builder gain
    // plus coreLevelOffsets[p]. An offset applied twice, or not at all, fails here.
    for (std::size_t p = 0; p < kNumCorePresets; ++p)
    {
        if (hasCalibratedLevel (p))
            continue;

        const auto& row = corePresetRows[p];
        const auto built = makePresetParameters (std::span<const ParameterOverride> (row.overrides.begin(), row.overrides.size()));
        EXPECT_EQ (gainOf (presets[kFirstCorePreset + p]), built[param::gain] + coreLevelOffsets[p]) << row.name;
    }

    // Character records are compared with the family as built on its own, with
    // characterLevelOffsets[j] added once.
    const auto& characters = kest::test::builtFamily<addCharacterPresets>();
    for (std::size_t j = 0; j < static_cast<std::size_t> (kNumCharacterPresets); ++j)
    {
        if (hasCalibratedLevel (kFirstCharacterPreset + j))
            continue;

        EXPECT_EQ (gainOf (presets[kFirstCharacterPreset + j]), gainOf (characters[j]) + characterLevelOffsets[j]) << characters[j].name;
    }
}

TEST (FactoryList, ExtendedValuesTakeTheirDefaultsUpToTheUnisonPresetsAndNotAfter)
{
    const auto& presets = getFactoryPresets();

    // Records before the unison presets, unless revised, must hold every extended parameter at its
    // table default. ASSERT stops at the first mismatch.
    for (std::size_t p = 0; p < kFirstUnisonPreset; ++p)
    {
        if (isRevised (p))
            continue;

        for (auto i = static_cast<std::size_t> (kFirstExtendedParameter); i < static_cast<std::size_t> (kNumParameters); ++i)
            ASSERT_EQ (presets[p].values[i], parameterTable[i].defaultValue) << presets[p].name << " " << parameterTable[i].id;
    }

    // Unrevised expansion records up to the workshop presets must share these four fixed extended
    // values exactly.
    for (std::size_t p = kFirstExpansionPreset; p < kFirstWorkshopPreset; ++p)
    {
        if (isRevised (p))
            continue;

        SCOPED_TRACE (presets[p].name);
        EXPECT_EQ (presets[p].values[param::unisonDetune], 12.0f);
        EXPECT_EQ (presets[p].values[param::cScan], 0.6666667f);
        EXPECT_EQ (presets[p].values[param::cSync], 1.0f);
        EXPECT_EQ (presets[p].values[param::filter1Cutoff], 1000.0f);
    }

    // Each unison record takes its voices, detune and spread from its own row in unisonPresetRows.
    for (std::size_t j = 0; j < kNumUnisonPresets; ++j)
    {
        const auto& preset = presets[kFirstUnisonPreset + j];
        SCOPED_TRACE (preset.name);
        EXPECT_EQ (preset.values[param::unisonVoices], unisonPresetRows[j].voices);
        EXPECT_EQ (preset.values[param::unisonDetune], unisonPresetRows[j].detuneCents);
        EXPECT_EQ (preset.values[param::unisonSpread], unisonPresetRows[j].spread);
    }

    const auto& tidal = atIndex (356);
    EXPECT_STREQ (tidal.name, "KEST - Tidal Reese");
    EXPECT_EQ (tidal.values[param::unisonVoices], 2.0f);
    EXPECT_EQ (tidal.values[param::unisonDetune], 9.0f);
    EXPECT_EQ (tidal.values[param::aExtraPM], 0.06f);

    // Routes 6 to 8 stay Off in the Reese and Metal interaction families, route 5 too in the
    // Reese family (routes 9 to 12 belong to the refresh that follows).
    for (std::size_t k = 0; k < 2 * kInteractionFamilySize; ++k)
    {
        const auto position = kFirstInteractionPreset + k;
        if (isRevised (position))
            continue;

        const auto& preset = presets[position];
        SCOPED_TRACE (preset.name);
        // The first family (k below kInteractionFamilySize) keeps routes 5 to 8 off, which are
        // zero-based 4 to 7. The second family keeps routes 6 to 8 off. The message adds one so it
        // names the route one-based.
        const int firstOff = k < kInteractionFamilySize ? 4 : 5;
        for (int route = firstOff; route < 8; ++route)
            EXPECT_EQ (kest::test::storedRoute (preset, route).source, 0.0f) << "route " << route + 1;
    }
}

TEST (FactoryList, QuotedCoreRowsEndWithTheirOwnValuesAndTheirLevel)
{
    using namespace param;

    struct Case
    {
        std::size_t position;
        int bankA, bankB, shape1;
        std::vector<ParameterOverride> pairs;
    };

    const Case cases[] {
        { 0, 0, 0, 0, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } } },
        { 10, 2, 0, 0, { { aScan, 0.25f }, { pm, 0.2f }, { lfoRate, 1.4f }, { depth1, 0.3f }, { dst1, 0.0f }, { src2, 2.0f }, { dst2, 5.0f }, { depth2, 0.24f } } },
        { 15, 0, 1, 0, { { route, 1.0f }, { aLevel, 0.0f }, { bLevel, 0.8f }, { bScan, 0.2f }, { pm, 0.8f }, { aTune, 12.0f }, { dst1, 11.0f }, { depth1, 0.25f }, { lfoRate, 1.1f } } },
        { 26, 0, 0, 0, { { aScan, 0.42f }, { bScan, 0.3f }, { bLevel, 0.3f }, { bTune, 7.0f }, { aLevel, 0.65f }, { gain, -23.0f }, { release, 0.2f } } },
        { 56, 2, 4, 3, { { aScan, 0.4f }, { pm, 0.6f }, { aSync, 2.0f }, { lfoRate, 5.0f }, { dst1, 3.0f }, { depth1, 0.2f }, { dst2, 12.0f }, { depth2, 0.35f }, { gain, -23.0f } } },
    };

    for (const auto& c : cases)
    {
        // Each case's position indexes both the finished list and coreLevelOffsets directly.
        const auto& preset = getFactoryPresets()[c.position];
        SCOPED_TRACE (preset.name);

        EXPECT_EQ (preset.bankTypeA, c.bankA);
        EXPECT_EQ (preset.bankTypeB, c.bankB);
        EXPECT_EQ (preset.tableType1, c.shape1);

        // Start from the quoted overrides and add the core offset to the gain. Then let
        // factoryOutputGain replace the result where the index is calibrated. All other values
        // must match the quoted row exactly.
        auto expected = makePresetParameters (c.pairs);
        const auto index = factoryIndexOfListPosition (static_cast<std::int32_t> (c.position));
        expected[gain] = factoryOutputGain (index, expected[gain] + coreLevelOffsets[c.position]);
        EXPECT_EQ (preset.values, expected);
    }
}

TEST (FactoryList, QuotedExpansionRowsInTheFinishedList)
{
    const auto& flint = getFactoryPresets()[kFirstExpansionPreset];
    EXPECT_STREQ (flint.name, "LOW - Flint Kest");
    EXPECT_EQ (flint.bankTypeA, 9);
    EXPECT_EQ (flint.bankTypeB, 0);
    EXPECT_STREQ (flint.description, "Low harmonic foundation with pitch and body articulation. Macro 1: phase; Macro 2: FM. Wheel and pressure are assigned.");
    EXPECT_EQ (gainOf (flint), -11.765413f); // the calibration replaces the row's -10.3417
    EXPECT_TRUE (flint.hasStepTable);
    EXPECT_EQ (flint.stepTable, FactoryPreset::Table {});
    EXPECT_TRUE (flint.hasCustomTables);
    for (std::size_t i = 0; i < flint.customTables[0].size(); ++i)
        EXPECT_EQ (flint.customTables[0][i], flint.customTables[0][i - i % 4]) << "point " << i;

    const auto& basalt = getFactoryPresets()[kFirstExpansionPreset + 137];
    EXPECT_STREQ (basalt.name, "STEP - Basalt Rail");
    EXPECT_EQ (basalt.bankTypeA, 8);
    EXPECT_EQ (basalt.bankTypeB, 7);
    EXPECT_STREQ (basalt.description, "Hold a root note for a quantized pitch sequence. Macro 1: position; Macro 2: PM. Wheel and pressure are assigned.");
    const auto route1 = kest::test::storedRoute (basalt, 0);
    EXPECT_EQ (route1.source, 13.0f);
    EXPECT_EQ (route1.destination, 15.0f);
    EXPECT_EQ (route1.depth, 0.5f);
    EXPECT_EQ (basalt.values[param::voiceMode], 2.0f);
    EXPECT_EQ (basalt.values[param::seqClock], 5.0f);
    // Each step must be a multiple of 0.25 within -1 to 1, so multiplying by 4 must give a whole
    // number.
    for (const auto step : basalt.stepTable)
    {
        EXPECT_EQ (step * 4.0f, std::round (step * 4.0f));
        EXPECT_LE (std::abs (step), 1.0f);
    }
}
