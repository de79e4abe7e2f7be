/*
 * Checks the 216 expansion rows from expansionPresetRows() against the authored sound groups, the
 * factory catalogue and the records that addExpansionPresets appends. Row r is catalogue index 86
 * + r. A route's source, destination and depth are three slots of a row's flat values array,
 * located through routeFieldParameter. The helpers below read them that way, and hasRoute scans
 * every route for a given source driving one of several destinations. The tests cover group order
 * and name prefixes, generated descriptions, the four performance routes, value ranges, and step
 * tables, which only sequence rows carry. They also cover distinctness, a per-prefix promise for
 * each designed row, and exact data for two rows. The distinctness and promise checks skip the
 * rows in kRevisedRows.
 */
#include "library/ExpansionPresets.h"

#include "engine/routing/RouteFields.h"
#include "library/ExpansionSound.h"
#include "library/FactoryCatalogue.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using kest::test::expectNoIndexTwice;
using kest::test::expectValuesInRange;
using kest::test::storedRoute;

// The expansion rows sit after the 60 core and 20 character presets; row r is factory index 86 + r.
constexpr int kFirstExpansionFactoryIndex = 86;

// Rows the revisions replace whole: they only hold their positions.
const std::set<int> kRevisedRows { 26, 33, 42, 59, 75, 81, 119, 129, 132, 139, 166 };

// The rows of the four sequence groups, the only ones with a step table.
constexpr int kFirstSequenceRow = 137;
// Sequence rows are 137 through 173. With 216 rows this leaves 216 − 37 = 179 rows whose step
// table must be all zero, the count checked at the end of the step-table test.
constexpr int kSequenceRows = 37;

const auto& rows() { return expansionPresetRows(); }

// A record with the row's values and the defaults above them, as the finished list holds it.
FactoryPreset asListed (const ExpansionPresetRow& row)
{
    // Rows only fill the first kExpansionValueCount values; the range test requires the rest to be
    // zero. Every slot from there up is therefore replaced with its parameterTable default before
    // range checks or storedRoute read it.
    FactoryPreset preset;
    preset.values = row.values;

    for (int i = kExpansionValueCount; i < kNumParameters; ++i)
        preset.values[static_cast<size_t> (i)] = parameterTable[static_cast<size_t> (i)].defaultValue;

    return preset;
}

int destination (const ExpansionPresetRow& row, int route)
{
    // Truncates the stored float to an int. For example, 12.0f gives 12, which the description
    // test maps to "PM".
    return static_cast<int> (row.values[static_cast<size_t> (routeFieldParameter (route, RouteField::destination))]);
}

bool isZero (const FactoryPreset::Table& table)
{
    // Uses exact comparison, so any nonzero value, however small, makes the table count as not
    // zero.
    return std::all_of (table.begin(), table.end(), [] (float v) { return juce::exactlyEqual (v, 0.0f); });
}

std::vector<const kest::expansion::ExpansionSound*> allSounds()
{
    std::vector<const kest::expansion::ExpansionSound*> sounds;

    // Flattens the five authored groups into one pointer list in the order written here. Only its
    // length and each sound's own lists are checked against it, not its order.
    for (const auto group : { kest::expansion::bassSounds(), kest::expansion::characterSounds(), kest::expansion::textureSounds(),
                              kest::expansion::sequenceSounds(), kest::expansion::melodicSounds() })
        for (const auto& sound : group)
            sounds.push_back (&sound);

    return sounds;
}
} // namespace

TEST (ExpansionPresets, GroupsInOrderWithTheirCountsPrefixesAndCatalogueNames)
{
    struct Group
    {
        const char* category;
        int rows;
    };

    const Group groups[] {
        { "Expansion / Low Bass", 6 }, { "Expansion / 808", 16 }, { "Expansion / Reese", 4 }, { "Expansion / Pulse", 4 },
        { "Expansion / Fold", 4 }, { "Expansion / Sync", 4 }, { "Expansion / Vowel", 14 }, { "Expansion / FM", 22 },
        { "Expansion / Ring", 9 }, { "Expansion / Digital", 5 }, { "Expansion / Glide", 4 }, { "Expansion / Plucked Bass", 14 },
        { "Expansion / Noise", 15 }, { "Expansion / Drones", 16 }, { "Expansion / Pitch Sequence", 4 },
        { "Expansion / Gate Sequence", 16 }, { "Expansion / Morph Sequence", 7 }, { "Expansion / Odd Rhythm", 10 },
        { "Expansion / Leads", 4 }, { "Expansion / Keys", 12 }, { "Expansion / Plucks", 10 }, { "Expansion / Pads", 16 },
    };
    // Ties the table below to kNumExpansionGroups at compile time. The counts add up to 216, and
    // the Pitch Sequence group starts at row 137.
    static_assert (std::size (groups) == kNumExpansionGroups);

    ASSERT_EQ (rows().size(), 216u);
    ASSERT_EQ (allSounds().size(), 216u);

    int row = 0;

    for (const auto& group : groups)
    {
        // row advances across groups rather than resetting, so each row is visited once and row
        // ends at 216.
        for (int k = 0; k < group.rows; ++k, ++row)
        {
            SCOPED_TRACE (row);
            const auto& preset = rows()[static_cast<size_t> (row)];
            const std::string name (preset.name);

            EXPECT_STREQ (preset.category, group.category);
            // rfind from position 0 returning 0 is a starts-with test. For example, row 0's "LOW -
            // Flint Kest" starts with "LOW - ".
            EXPECT_EQ (name.rfind (std::string (expansionSeriesOfRow (row).namePrefix) + " - ", 0), 0u) << name;
            EXPECT_EQ (name, factoryCatalogue[static_cast<size_t> (kFirstExpansionFactoryIndex + row)].name);
        }
    }

    // The Vowel and FM groups change prefix and sentence part-way.
    EXPECT_STREQ (expansionSeriesOfRow (46).namePrefix, "VOWEL");
    EXPECT_STREQ (expansionSeriesOfRow (47).namePrefix, "THROAT");
    EXPECT_STREQ (expansionSeriesOfRow (64).namePrefix, "TZFM");
    EXPECT_STREQ (expansionSeriesOfRow (65).namePrefix, "METAL");
}

TEST (ExpansionPresets, DescriptionsFollowFromEachRowsMacroDestinations)
{
    // Maps a macro route's destination number to the word its description uses. words.at throws
    // for any other destination, which fails the test. Row 0's macro routes point to 5 and 13,
    // giving "phase" and "FM" as quoted in the row-0 test below.
    const std::map<int, std::string> words { { 0, "position" }, { 1, "bend" }, { 2, "asymmetry" }, { 3, "sync" },
                                             { 4, "fold" }, { 5, "phase" }, { 6, "B position" }, { 11, "B phase" },
                                             { 12, "PM" }, { 13, "FM" }, { 14, "ring" } };

    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        SCOPED_TRACE (r);
        const auto& row = rows()[static_cast<size_t> (r)];
        const auto expected = std::string (expansionSeriesOfRow (r).sentence) + " Macro 1: " + words.at (destination (row, kExpansionMacro1Route))
                            + "; Macro 2: " + words.at (destination (row, kExpansionMacro2Route)) + ". Wheel and pressure are assigned.";
        EXPECT_EQ (row.description, expected);
    }
}

TEST (ExpansionPresets, EveryRowCarriesThePerformanceRoutes)
{
    // Macro 2 may only target the numbers the words map names for B and the cross terms: 6 B
    // position, 11 B phase, 12 PM, 13 FM, 14 ring. Macro 1 is held to 0–5, position through phase.
    const std::set<int> macro2Destinations { 6, 11, 12, 13, 14 };

    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        SCOPED_TRACE (r);
        // Reads through asListed so storedRoute sees defaults rather than zeros above
        // kExpansionValueCount.
        const auto preset = asListed (rows()[static_cast<size_t> (r)]);

        const auto wheel = storedRoute (preset, kExpansionWheelRoute);
        const auto pressure = storedRoute (preset, kExpansionPressureRoute);
        const auto macro1 = storedRoute (preset, kExpansionMacro1Route);
        const auto macro2 = storedRoute (preset, kExpansionMacro2Route);

        // Each performance route must keep its own fixed source number; the float comparisons are
        // exact.
        EXPECT_EQ (wheel.source, 9.0f);
        EXPECT_EQ (pressure.source, 10.0f);
        EXPECT_EQ (macro1.source, 11.0f);
        EXPECT_EQ (macro2.source, 12.0f);

        EXPECT_GE (macro1.destination, 0.0f);
        EXPECT_LE (macro1.destination, 5.0f);
        EXPECT_EQ (macro2Destinations.count (static_cast<int> (macro2.destination)), 1u) << macro2.destination;

        // "Wheel and pressure are assigned": each route moves something.
        for (const auto& route : { wheel, pressure, macro1, macro2 })
            EXPECT_NE (route.depth, 0.0f);
    }
}

TEST (ExpansionPresets, ValuesBanksGainsAndTablesStayInTheirRanges)
{
    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        SCOPED_TRACE (r);
        const auto& row = rows()[static_cast<size_t> (r)];

        expectValuesInRange (asListed (row));
        // Everything past the authored columns must be zero in the row itself, before asListed
        // puts defaults there.
        EXPECT_TRUE (std::all_of (row.values.begin() + kExpansionValueCount, row.values.end(), [] (float v) { return juce::exactlyEqual (v, 0.0f); }));

        EXPECT_GE (row.bankTypeA, 0);
        EXPECT_LE (row.bankTypeA, 17);
        EXPECT_GE (row.bankTypeB, 0);
        EXPECT_LE (row.bankTypeB, 17);

        EXPECT_GE (row.values[param::gain], -18.739f);
        EXPECT_LE (row.values[param::gain], 0.0f);

        // Points at all three custom tables and the step table, so one loop range-checks all four.
        for (const auto* table : { &row.customTables[0], &row.customTables[1], &row.customTables[2], &row.stepTable })
            for (const auto v : *table)
                EXPECT_TRUE (v >= -1.0f && v <= 1.0f) << v;
    }
}

TEST (ExpansionPresets, OnlyTheSequenceGroupsCarryASteptable)
{
    int zeroTables = 0;

    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        const bool sequence = r >= kFirstSequenceRow && r < kFirstSequenceRow + kSequenceRows;
        const bool zero = isZero (rows()[static_cast<size_t> (r)].stepTable);
        EXPECT_EQ (zero, ! sequence) << r;
        zeroTables += zero ? 1 : 0;

        // The drawn pattern repeats with the sequence length, so what plays is what was drawn.
        const auto& row = rows()[static_cast<size_t> (r)];
        // seqSteps is truncated to a count. Only sequence rows use it below, as the modulus.
        const auto steps = static_cast<size_t> (row.values[param::seqSteps]);

        // i % steps folds each point back onto the first cycle. With 5 steps, point 7 must equal
        // point 2, so the drawn table repeats exactly at the sequence length.
        for (size_t i = 0; sequence && i < row.stepTable.size(); ++i)
            EXPECT_TRUE (juce::exactlyEqual (row.stepTable[i], row.stepTable[i % steps])) << row.name << " step " << i;
    }

    EXPECT_EQ (zeroTables, 179);
}

TEST (ExpansionPresets, AuthoredListsNameNoParameterTwiceAndKeepToTheRowsValues)
{
    for (const auto* sound : allSounds())
    {
        SCOPED_TRACE (sound->name);

        // Settings, the motion routes from route 1 on and the four performance routes together.
        std::vector<ParameterOverride> pairs (sound->settings.begin(), sound->settings.end());
        // Motion routes are numbered from 0, and after the loop route holds how many there are.
        int route = 0;

        const auto addRoute = [&] (int number)
        {
            for (const auto field : { RouteField::source, RouteField::destination, RouteField::depth })
                pairs.push_back ({ routeFieldParameter (number, field), 0.0f });
        };

        for ([[maybe_unused]] const auto& motion : sound->motion)
            addRoute (route++);

        // Motion routes fill routes 0 up to but not including the wheel route, so they never share
        // slots with a performance route.
        EXPECT_LE (route, kExpansionWheelRoute);

        for (const auto number : { kExpansionWheelRoute, kExpansionPressureRoute, kExpansionMacro1Route, kExpansionMacro2Route })
            addRoute (number);

        expectNoIndexTwice (pairs);

        for (const auto& pair : sound->settings)
        {
            // Authored settings must stay inside the columns a row stores, and the gain is set
            // through its own field rather than the settings list.
            EXPECT_LT (pair.index, kExpansionValueCount) << parameterTable[static_cast<size_t> (pair.index)].id;
            EXPECT_NE (pair.index, static_cast<int> (param::gain)) << "the gain has its own column";
        }
    }
}

TEST (ExpansionPresets, DesignedRowsAreNoCopiesOfEachOther)
{
    for (int a = 0; a < kNumExpansionPresets; ++a)
    {
        // Each unordered pair is compared once, b starting after a, across all 216 rows.
        for (int b = a + 1; b < kNumExpansionPresets; ++b)
        {
            if (kRevisedRows.count (a) != 0 || kRevisedRows.count (b) != 0)
                continue;

            const auto& x = rows()[static_cast<size_t> (a)];
            const auto& y = rows()[static_cast<size_t> (b)];

            // Gain aside: two rows that differ only in level are the same sound.
            auto xv = x.values;
            auto yv = y.values;
            // Zeroes gain on copies, leaving the rows untouched. Custom and step tables are not
            // compared, so two rows equal in values and both banks are flagged even if their
            // tables differ.
            xv[param::gain] = yv[param::gain] = 0.0f;
            EXPECT_FALSE (xv == yv && x.bankTypeA == y.bankTypeA && x.bankTypeB == y.bankTypeB) << x.name << " / " << y.name;
        }
    }
}

namespace
{
using Row = ExpansionPresetRow;

// Skips any route whose source differs or whose absolute depth is at or below minimumDepth; the
// default 0 accepts any nonzero depth. Targets are parameter indices, converted with
// modulationDestinationPosition before they are compared with the stored destination. The first
// match returns true.
bool hasRoute (const Row& row, ModulationSource source, std::initializer_list<int> targets, float minimumDepth = 0.0f)
{
    for (int route = 0; route < kRouteCount; ++route)
    {
        const auto value = [&] (RouteField f) { return row.values[static_cast<size_t> (routeFieldParameter (route, f))]; };

        if (static_cast<int> (value (RouteField::source)) != static_cast<int> (source) || std::abs (value (RouteField::depth)) <= minimumDepth)
            continue;

        for (const auto target : targets)
            if (static_cast<int> (value (RouteField::destination)) == modulationDestinationPosition (target))
                return true;
    }

    return false;
}

float value (const Row& row, int parameter) { return row.values[static_cast<size_t> (parameter)]; }

bool movesItsShape (const Row& row, ModulationSource source)
{
    // Counts as shape motion any route from source to one of A's shape controls, B's position or
    // phase, or the PM, FM and ring amounts.
    return hasRoute (row, source, { param::aScan, param::aFold, param::aPD, param::aSync, param::aAsym, param::bScan, param::bPD, param::pm, param::fm, param::ring });
}

bool anyLfoMoves (const Row& row)
{
    return movesItsShape (row, ModulationSource::lfo1) || movesItsShape (row, ModulationSource::lfo2) || movesItsShape (row, ModulationSource::lfo3);
}
} // namespace

// What each group's sentence promises, held against every designed row of the group.
TEST (ExpansionPresets, EveryDesignedRowKeepsItsGroupsPromise)
{
    using Promise = bool (*) (const Row&);

    // Keyed by name prefix; promises.at throws for a prefix without an entry. For example, REESE
    // needs both levels above zero and a detune strictly between 0 and 0.5: aTune 0 with bTune 0.1
    // passes, while 0.5 fails. ODD needs an odd step count, so 7 passes and 8 fails, plus a
    // clocked LFO.
    const std::map<std::string, Promise> promises {
        { "LOW", [] (const Row& r) { return value (r, param::sub) > 0.0f && (hasRoute (r, ModulationSource::modEnvelope1, { param::aTune }) || hasRoute (r, ModulationSource::modEnvelope2, { param::aTune })); } },
        { "DROP", [] (const Row& r) { return hasRoute (r, ModulationSource::modEnvelope1, { param::aTune }, 0.1f) && (movesItsShape (r, ModulationSource::modEnvelope2) || hasRoute (r, ModulationSource::modEnvelope2, { param::noise })); } },
        { "REESE", [] (const Row& r) { return value (r, param::aLevel) > 0.0f && value (r, param::bLevel) > 0.0f && std::abs (value (r, param::bTune) - value (r, param::aTune)) > 0.0f && std::abs (value (r, param::bTune) - value (r, param::aTune)) < 0.5f; } },
        { "PULSE", [] (const Row& r) { return r.bankTypeA == 7 && (std::abs (value (r, param::aAsym)) > 0.0f || std::abs (value (r, param::aPD)) > 0.0f) && anyLfoMoves (r); } },
        { "FOLD", [] (const Row& r) { return value (r, param::aFold) >= 1.0f && (hasRoute (r, ModulationSource::lfo1, { param::aFold }) || hasRoute (r, ModulationSource::modEnvelope1, { param::aFold })); } },
        { "SYNC", [] (const Row& r) { return value (r, param::aSync) > 1.0f && (hasRoute (r, ModulationSource::lfo1, { param::aSync }) || hasRoute (r, ModulationSource::modEnvelope1, { param::aSync })); } },
        { "VOWEL", [] (const Row& r) { return (r.bankTypeA == 2 || r.bankTypeA == 6 || r.bankTypeA == 16) && (hasRoute (r, ModulationSource::lfo1, { param::aScan }) || hasRoute (r, ModulationSource::modEnvelope1, { param::aScan })); } },
        { "THROAT", [] (const Row& r) { return r.bankTypeA == 10 && (hasRoute (r, ModulationSource::lfo1, { param::aPD }) || hasRoute (r, ModulationSource::modEnvelope1, { param::aPD })); } },
        { "TZFM", [] (const Row& r) { return value (r, param::fm) > 0.0f; } },
        { "METAL", [] (const Row& r) { return value (r, param::pm) > 0.0f && value (r, param::ring) > 0.0f; } },
        { "ROBOT", [] (const Row& r) { return value (r, param::ring) >= 0.4f; } },
        { "DIGITAL", [] (const Row& r) { return r.bankTypeA == 8 || r.bankTypeA == 12 || r.bankTypeA == 13 || r.bankTypeA == 14; } },
        { "SLIDE", [] (const Row& r) { return value (r, param::voiceMode) >= 2.0f && value (r, param::glide) > 0.0f && value (r, param::modDecay) < 0.2f; } },
        { "KNOCK", [] (const Row& r) { return value (r, param::sustain) <= 0.0f && value (r, param::decay) <= 0.6f && value (r, param::attack) <= 0.002f; } },
        { "GRAIN", [] (const Row& r) { return value (r, param::noise) > 0.0f && value (r, param::aLevel) > 0.0f; } },
        { "DRONE", [] (const Row& r) { return value (r, param::attack) >= 1.0f && value (r, param::release) >= 2.0f && value (r, param::lfoRate) <= 0.2f; } },
        { "STEP", [] (const Row& r) { return hasRoute (r, ModulationSource::sequencer, { param::aTune }) && value (r, param::seqQuant) >= 1.0f; } },
        { "CHOP", [] (const Row& r) { return hasRoute (r, ModulationSource::sequencer, { param::aLevel }, 0.5f) && value (r, param::aLevel) <= 0.0f; } },
        { "MORPH", [] (const Row& r) { return movesItsShape (r, ModulationSource::sequencer) && ! hasRoute (r, ModulationSource::sequencer, { param::aTune, param::aLevel }); } },
        { "ODD", [] (const Row& r) { return static_cast<int> (value (r, param::seqSteps)) % 2 == 1 && (value (r, param::lfo1Clock) > 0.0f || value (r, param::lfo2Clock) > 0.0f); } },
        { "LEAD", [] (const Row& r) { return value (r, param::voiceMode) >= 2.0f && value (r, param::glide) > 0.0f; } },
        { "KEY", [] (const Row& r) { return hasRoute (r, ModulationSource::velocity, { param::aScan, param::pm, param::fm, param::ring, param::aPD, param::bLevel }) && value (r, param::sustain) > 0.0f; } },
        { "PLUCK", [] (const Row& r) { return value (r, param::sustain) <= 0.0f && hasRoute (r, ModulationSource::keyTracking, { param::aScan, param::bScan, param::aAsym, param::aSync, param::fm, param::aFold }); } },
        { "PAD", [] (const Row& r) { return value (r, param::voiceMode) <= 0.0f && value (r, param::attack) >= 0.5f && value (r, param::release) >= 1.5f; } },
    };

    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        if (kRevisedRows.count (r) != 0)
            continue;

        const auto& row = rows()[static_cast<size_t> (r)];
        const auto& promise = promises.at (expansionSeriesOfRow (r).namePrefix);
        EXPECT_TRUE (promise (row)) << r << " " << row.name;

        // Something moves by itself before the player touches wheel, pressure or a macro.
        bool moves = false;

        // Routes below the wheel route are the motion routes. One counts as moving when its source
        // number is at least 1 and its depth is nonzero, so a route left at source 0 never counts.
        for (int route = 0; route < kExpansionWheelRoute; ++route)
            moves = moves || (value (row, routeFieldParameter (route, RouteField::source)) >= 1.0f
                              && std::abs (value (row, routeFieldParameter (route, RouteField::depth))) > 0.0f);

        EXPECT_TRUE (moves) << r << " " << row.name;
    }
}

// A performance route to B's position or phase is heard only while B sounds, modulates A or
// rings against it.
TEST (ExpansionPresets, PerformanceRoutesToOscillatorBReachTheSound)
{
    // The destination numbers of B's four shape controls, converted from parameter indices the
    // same way hasRoute does.
    const std::set<int> bShape { modulationDestinationPosition (param::bScan), modulationDestinationPosition (param::bPD),
                                 modulationDestinationPosition (param::bAsym), modulationDestinationPosition (param::bFold) };

    for (int r = 0; r < kNumExpansionPresets; ++r)
    {
        const auto& row = rows()[static_cast<size_t> (r)];
        // B counts as heard if it has level or feeds PM, FM or ring. It also counts if its level
        // is opened by the sequencer or modulation envelope 1.
        const bool bHeard = value (row, param::bLevel) > 0.0f || value (row, param::pm) > 0.0f || value (row, param::fm) > 0.0f
                         || value (row, param::ring) > 0.0f || hasRoute (row, ModulationSource::sequencer, { param::bLevel })
                         || hasRoute (row, ModulationSource::modEnvelope1, { param::bLevel });

        for (const auto route : { kExpansionWheelRoute, kExpansionPressureRoute, kExpansionMacro1Route, kExpansionMacro2Route })
        {
            if (bShape.count (destination (row, route)) != 0)
            {
                // The route is printed as route + 1, a 1-based number.
                EXPECT_TRUE (bHeard) << r << " " << row.name << ", route " << route + 1;
            }
        }
    }
}

TEST (ExpansionPresets, TellingRows)
{
    const auto& flint = rows()[0];
    EXPECT_STREQ (flint.name, "LOW - Flint Kest");
    EXPECT_EQ (flint.bankTypeA, 9);
    EXPECT_EQ (flint.bankTypeB, 0);
    EXPECT_STREQ (flint.description, "Low harmonic foundation with pitch and body articulation. Macro 1: phase; Macro 2: FM. Wheel and pressure are assigned.");
    EXPECT_EQ (flint.values[param::gain], -10.3417f);
    EXPECT_TRUE (isZero (flint.stepTable));

    // LFO 1: eight values, each held for four points, not all the same.
    const auto& lfo1 = flint.customTables[0];
    std::set<float> distinct;

    for (size_t i = 0; i < lfo1.size(); ++i)
    {
        // i / 4 * 4 rounds down to the start of i's block of four; for example, i = 6 must equal
        // point 4.
        EXPECT_EQ (lfo1[i], lfo1[i / 4 * 4]) << i;
        distinct.insert (lfo1[i]);
    }

    // Eight distinct values together with the block check show that no two blocks share a value.
    EXPECT_EQ (distinct.size(), 8u);

    const auto& basalt = rows()[kFirstSequenceRow];
    EXPECT_STREQ (basalt.name, "STEP - Basalt Rail");
    EXPECT_EQ (basalt.bankTypeA, 8);
    EXPECT_EQ (basalt.bankTypeB, 7);
    EXPECT_STREQ (basalt.description, "Hold a root note for a quantized pitch sequence. Macro 1: position; Macro 2: PM. Wheel and pressure are assigned.");
    EXPECT_EQ (basalt.values[param::src1], 13.0f);
    EXPECT_EQ (basalt.values[param::dst1], 15.0f);
    EXPECT_EQ (basalt.values[param::depth1], 0.5f);
    EXPECT_EQ (basalt.values[param::voiceMode], 2.0f);
    EXPECT_EQ (basalt.values[param::seqClock], 5.0f);

    // Quarter steps between -1 and 1, more than one of them.
    std::set<float> steps;

    for (const auto v : basalt.stepTable)
    {
        // v * 4 must be a whole number. For example, -0.75 gives -3 and passes, while 0.3 gives
        // 1.2 and fails.
        EXPECT_EQ (v * 4.0f, std::round (v * 4.0f)) << v;
        steps.insert (v);
    }

    EXPECT_GT (steps.size(), 2u);
}

TEST (ExpansionPresets, RecordsCarryTheRowsTablesOverTableTypeZero)
{
    FactoryPresetList presets;
    // Appends to an empty list, so records 0–215 line up with rows 0–215.
    addExpansionPresets (presets);
    ASSERT_EQ (presets.size(), 216u);

    for (size_t r = 0; r < presets.size(); ++r)
    {
        SCOPED_TRACE (r);
        const auto& record = presets[r];
        const auto& row = rows()[r];

        EXPECT_EQ (record.category, row.category);
        EXPECT_EQ (record.name, row.name);
        EXPECT_EQ (record.description, row.description);
        EXPECT_EQ (record.bankTypeA, row.bankTypeA);
        EXPECT_EQ (record.bankTypeB, row.bankTypeB);
        EXPECT_EQ (record.values, row.values);
        // Records use table type 0 and carry the row's custom tables. Every record has
        // hasStepTable set, including the 179 whose step table is all zero.
        EXPECT_EQ (record.tableType1, 0);
        EXPECT_EQ (record.tableType2, 0);
        EXPECT_EQ (record.tableType3, 0);
        EXPECT_TRUE (record.hasCustomTables);
        EXPECT_EQ (record.customTables, row.customTables);
        EXPECT_TRUE (record.hasStepTable);
        EXPECT_EQ (record.stepTable, row.stepTable);
        EXPECT_EQ (record.extraBankTypes, (std::array<std::int32_t, 4> {}));

        for (const auto& contour : record.contours)
            EXPECT_EQ (contour, nullptr);
    }
}
