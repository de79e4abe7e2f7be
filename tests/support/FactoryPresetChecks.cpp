/*
 * Turns a route number into its seven parameter indices and reads or checks preset values through
 * them and the parameter table. The other helpers check override lists and whole presets and split
 * tag text. They report through non-fatal gtest failures, so one call can flag several problems.
 */
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace kest::test
{
namespace
{
// Source parameter of routes 1 to 12; destination and depth follow it, and the other four
// fields sit in blocks of twelve.
constexpr std::array<int, 12> routeSources { 31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72 };
constexpr int kFirstCfDestination = 133;
constexpr int kFirstInteractionDestination = 151;
constexpr int kFirstMute = 163;
constexpr int kFirstFilterFxDestination = 331;

// route must lie in 0 to 11 because it indexes routeSources unchecked; route 0 gives {31, 32, 33,
// 133, 151, 163, 331} and route 11 gives {72, 73, 74, 144, 162, 174, 342}.
std::array<int, 7> routeParameters (int route)
{
    const auto source = routeSources[static_cast<size_t> (route)];
    return { source, source + 1, source + 2, kFirstCfDestination + route, kFirstInteractionDestination + route,
             kFirstMute + route, kFirstFilterFxDestination + route };
}

float valueAt (const FactoryPreset& preset, int index)
{
    return preset.values[static_cast<size_t> (index)];
}
} // namespace

StoredRoute storedRoute (const FactoryPreset& preset, int route)
{
    const auto ids = routeParameters (route);
    // The seven values come in the same order as StoredRoute's fields.
    return { valueAt (preset, ids[0]), valueAt (preset, ids[1]), valueAt (preset, ids[2]), valueAt (preset, ids[3]),
             valueAt (preset, ids[4]), valueAt (preset, ids[5]), valueAt (preset, ids[6]) };
}

bool routeAtDefaults (const FactoryPreset& preset, int route)
{
    // The comparison is exact, so even a difference below float rounding counts as not at default.
    for (const auto index : routeParameters (route))
        if (std::abs (valueAt (preset, index) - parameterTable[static_cast<size_t> (index)].defaultValue) > 0.0f)
            return false;

    return true;
}

const FactoryPreset* findPreset (const FactoryPresetList& presets, std::string_view name)
{
    for (const auto& preset : presets)
        if (name == preset.name)
            return &preset;

    // A miss is only a non-fatal failure, so the caller must still check for nullptr before using
    // the result.
    ADD_FAILURE() << "no preset named " << name;
    return nullptr;
}

void expectNoIndexTwice (std::span<const ParameterOverride> overrides)
{
    std::set<int> seen;

    // insert reports false for an index already seen, so an index listed three times gives two
    // failures.
    for (const auto& pair : overrides)
        EXPECT_TRUE (seen.insert (pair.index).second) << parameterTable[static_cast<size_t> (pair.index)].id << " twice";
}

void expectValuesInRange (const FactoryPreset& preset)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& spec = parameterTable[static_cast<size_t> (i)];
        const auto value = valueAt (preset, i);

        // Both range bounds are inclusive.
        EXPECT_TRUE (value >= spec.minValue && value <= spec.maxValue) << spec.id << " " << value;

        if (isSteppedParameter (i))
        {
            EXPECT_EQ (value, std::round (value)) << spec.id;
        }
    }
}

void expectSameOverrides (std::span<const ParameterOverride> actual, std::span<const ParameterOverride> expected)
{
    // A fatal assertion here returns from this helper only, not from the calling test; the
    // pairwise loop is skipped when the sizes differ.
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
    {
        // Each failure below is labelled with the pair number and the expected parameter's id.
        SCOPED_TRACE (testing::Message() << "pair " << i << " (" << parameterTable[static_cast<size_t> (expected[i].index)].id << ")");
        EXPECT_EQ (actual[i].index, expected[i].index);
        EXPECT_EQ (actual[i].value, expected[i].value);
    }
}

std::vector<std::string> splitTags (const std::string& tags)
{
    std::vector<std::string> words;
    std::size_t start = 0;

    for (;;)
    {
        // When no separator is left, end is npos and substr takes the rest; "a; b" gives {"a",
        // "b"}, "a; " gives {"a", ""} and an empty text gives one empty word.
        const auto end = tags.find ("; ", start);
        words.push_back (tags.substr (start, end - start));

        if (end == std::string::npos)
            return words;

        start = end + 2;
    }
}
} // namespace kest::test
