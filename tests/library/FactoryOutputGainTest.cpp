/*
 * Tests the calibrated output-level lookup. It is a table of factory index and gain rows, plus
 * factoryOutputGain, which returns a listed index's table gain and otherwise hands back the gain
 * it was given. The tests check the table's end indices, its strict ordering and its quietest and
 * loudest rows. They also check spot cases at and beside the table's edges and a sweep from -3 to
 * 450. The last test pins exactly which indices between 302 and 349 are calibrated.
 */
#include "library/FactoryOutputGain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace
{
// No calibrated level is positive, so getting this back means "no entry".
constexpr float kUncalibrated = 1.5f;

// The helper compares bit patterns, so the check is exact. A listed index returns its table level,
// which is never positive, so it cannot reproduce the sentinel's bits.
bool hasEntry (std::int32_t factoryIndex)
{
    return std::bit_cast<std::uint32_t> (factoryOutputGain (factoryIndex, kUncalibrated))
        != std::bit_cast<std::uint32_t> (kUncalibrated);
}
} // namespace

TEST (FactoryOutputGain, TableIsSortedWithinTheCatalogueRangeAndLevels)
{
    EXPECT_EQ (factoryOutputGainTable.front().factoryIndex, 7);
    EXPECT_EQ (factoryOutputGainTable.back().factoryIndex, 385);

    // Strictly increasing indices also rule out a duplicate row. The trace names the first row
    // that breaks the order.
    for (size_t i = 1; i < factoryOutputGainTable.size(); ++i)
        EXPECT_LT (factoryOutputGainTable[i - 1].factoryIndex, factoryOutputGainTable[i].factoryIndex) << "row " << i;

    // minmax_element orders rows by gain only. On ties it returns the first smallest and the last
    // largest row.
    const auto [quietest, loudest] = std::minmax_element (factoryOutputGainTable.begin(),
                                                          factoryOutputGainTable.end(),
                                                          [] (const auto& a, const auto& b) { return a.gainDb < b.gainDb; });
    EXPECT_EQ (quietest->factoryIndex, 91);
    EXPECT_EQ (quietest->gainDb, -18.715578f);
    EXPECT_EQ (loudest->factoryIndex, 160);
    EXPECT_EQ (loudest->gainDb, -1.95111f);
}

TEST (FactoryOutputGain, EntriesReplaceTheGainAndOtherIndicesKeepIt)
{
    struct Case
    {
        std::int32_t factoryIndex;
        float given;
        float expected;
    };

    // Indices 6, 9, 384 and 386 sit next to listed rows but have none, so -20 passes through
    // unchanged. The cases at 356 and 380 show a given level being replaced. The values -1 and the
    // int32 extremes check that indices far outside the catalogue simply fall through.
    constexpr float given = -20.0f;
    const Case cases[] = {
        { 6, given, given },
        { 7, given, -13.143069f },
        { 8, -18.0f, -14.251809f },
        { 9, given, given },
        { 91, given, -18.715578f },
        { 160, given, -1.95111f },
        { 356, -16.0833f, -12.0833f },
        { 368, -17.4095f, -17.4095f },
        { 380, -16.2841f, -13.0755f },
        { 384, given, given },
        { 385, given, -9.692764f },
        { 386, given, given },
        { 447, -3.0f, -3.0f },
        { -1, given, given },
        { std::numeric_limits<std::int32_t>::min(), given, given },
        { std::numeric_limits<std::int32_t>::max(), given, given },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.factoryIndex);
        EXPECT_EQ (factoryOutputGain (c.factoryIndex, c.given), c.expected);
    }
}

TEST (FactoryOutputGain, EveryEntryIsFoundAndNothingBetweenThem)
{
    std::int32_t entriesSeen = 0;

    // The sweep runs past both table ends (7 and 385) and past 447, so it covers negative indices,
    // gaps between rows and indices beyond the catalogue.
    for (std::int32_t index = -3; index <= 450; ++index)
    {
        const auto row = std::find_if (factoryOutputGainTable.begin(),
                                       factoryOutputGainTable.end(),
                                       [index] (const auto& entry) { return entry.factoryIndex == index; });

        if (row == factoryOutputGainTable.end())
        {
            EXPECT_FALSE (hasEntry (index)) << index;
        }
        else
        {
            EXPECT_EQ (factoryOutputGain (index, kUncalibrated), row->gainDb) << index;
            ++entriesSeen;
        }
    }

    // Counting each row found ties the sweep to kNumFactoryOutputGainEntries. A row outside -3 to
    // 450, or a wrong constant, fails here.
    EXPECT_EQ (entriesSeen, kNumFactoryOutputGainEntries);
}

TEST (FactoryOutputGain, WorkshopPresetsWithALevel)
{
    const std::int32_t calibrated[] = { 302, 305, 306, 307, 308, 310, 311, 313, 315, 318, 322,
                                        324, 325, 329, 330, 333, 334, 335, 336, 340, 347, 349 };

    // An index must have an entry exactly when it appears in calibrated. For example, 302 and 305
    // are listed, so 303 and 304 must fall through.
    for (std::int32_t index = 302; index <= 349; ++index)
    {
        const bool listed = std::find (std::begin (calibrated), std::end (calibrated), index) != std::end (calibrated);
        EXPECT_EQ (hasEntry (index), listed) << index;
    }
}
