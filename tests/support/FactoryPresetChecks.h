#pragma once

#include "library/FactoryPresets.h"
#include "library/PresetParameters.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reading and checking factory preset records the way the loader and the route model see them.
namespace kest::test
{
// The seven fields of route `route` (0 to 11) as a record stores them.
struct StoredRoute
{
    float source;
    float destination;
    float depth;
    float cfDestination;
    float interactionDestination;
    float mute;
    float filterFxDestination;
};

StoredRoute storedRoute (const FactoryPreset& preset, int route);

// Every field of the route at the parameter table's default.
bool routeAtDefaults (const FactoryPreset& preset, int route);

// The record named `name`, or nullptr (which also fails the running test).
const FactoryPreset* findPreset (const FactoryPresetList& presets, std::string_view name);

// Fails the running test for every parameter index the list names more than once.
void expectNoIndexTwice (std::span<const ParameterOverride> overrides);

// Fails the running test for every value outside its parameter's range, and for every
// stepped parameter that holds no whole number.
void expectValuesInRange (const FactoryPreset& preset);

// The same pairs in the same order, compared exactly.
void expectSameOverrides (std::span<const ParameterOverride> actual, std::span<const ParameterOverride> expected);

// The name, category, banks and first two tables a table case lists for a record, which has no
// third table.
template <typename Case>
void expectListedRecord (const FactoryPreset& p, const Case& c)
{
    EXPECT_STREQ (p.name, c.name);
    EXPECT_STREQ (p.category, c.category);
    EXPECT_EQ (p.bankTypeA, c.bankA);
    EXPECT_EQ (p.bankTypeB, c.bankB);
    EXPECT_EQ (p.tableType1, c.shape1);
    EXPECT_EQ (p.tableType2, c.shape2);
    EXPECT_EQ (p.tableType3, 0);
}

// The words of a catalogue tag text, in order, as they stand between its "; " separators.
std::vector<std::string> splitTags (const std::string& tags);

// What one family builder appends to an empty list, built once per test run.
template <void (*addFamily) (FactoryPresetList&)>
const FactoryPresetList& builtFamily()
{
    static const FactoryPresetList list = []
    {
        FactoryPresetList presets;
        addFamily (presets);
        return presets;
    }();

    return list;
}
} // namespace kest::test
