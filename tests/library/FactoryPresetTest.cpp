/*
 * Tests how FactoryPreset copies, moves and destroys its contours, which are shared pointers to
 * const breakpoint sets. It also tests the helpers that classify factory indices. makePreset fills
 * plain fields and three contour slots with the middle one null, and expectPlainFieldsOf checks
 * those fields survive each operation. Weak pointers watch the contours so each test can see which
 * record still owns them. The last test checks that built-in programs occupy 0 to 5 and catalogue
 * presets 6 to 447, and that index and list position map both ways.
 */
#include "library/FactoryPreset.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
using Contour = FactoryPreset::Contour;

Contour makeContour (float firstValue)
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.points[0].y = firstValue;
    // The breakpoints are filled locally and then copied into a new shared const object, so each
    // call yields a contour no other record holds.
    return std::make_shared<const kest::Breakpoints> (contour);
}

FactoryPreset makePreset (const char* name, float contourValue)
{
    FactoryPreset preset;
    preset.name = name;
    preset.bankTypeA = 7;
    preset.values[param::aScan] = 0.25f;
    preset.customTables[2][31] = -0.5f;
    preset.extraBankTypes[3] = 13;
    // Slot 2 takes the negated value, so slots 0 and 2 hold visibly different contours.
    preset.contours = { makeContour (contourValue), nullptr, makeContour (-contourValue) };
    return preset;
}

void expectPlainFieldsOf (const FactoryPreset& preset, const char* name)
{
    EXPECT_STREQ (preset.name, name);
    EXPECT_EQ (preset.bankTypeA, 7);
    EXPECT_EQ (preset.values[param::aScan], 0.25f);
    EXPECT_EQ (preset.customTables[2][31], -0.5f);
    EXPECT_EQ (preset.extraBankTypes[3], 13);
}
} // namespace

TEST (FactoryPresetRecord, CopySharesTheContours)
{
    const auto source = makePreset ("Source", 0.5f);
    const FactoryPreset copy (source);

    expectPlainFieldsOf (copy, "Source");
    EXPECT_EQ (copy.contours[0], source.contours[0]);
    EXPECT_EQ (copy.contours[2], source.contours[2]);
    EXPECT_EQ (copy.contours[1], nullptr);
    // A use count of 2 shows the copy shares the source's contour rather than duplicating it.
    EXPECT_EQ (source.contours[0].use_count(), 2);
}

TEST (FactoryPresetRecord, MoveConstructionTakesTheContoursOver)
{
    auto source = makePreset ("Source", 0.5f);
    const std::weak_ptr<const kest::Breakpoints> first = source.contours[0];
    const auto* const firstAddress = source.contours[0].get();

    const FactoryPreset moved (std::move (source));

    expectPlainFieldsOf (moved, "Source");
    EXPECT_EQ (moved.contours[0].get(), firstAddress);
    // A count of 1 shows only the moved-to record holds the contour, with no extra owner left
    // behind.
    EXPECT_EQ (first.use_count(), 1);
    for (const auto& contour : source.contours) // NOLINT(bugprone-use-after-move): the emptied source is the point
        EXPECT_EQ (contour, nullptr);
}

TEST (FactoryPresetRecord, MoveAssignmentReleasesTheTargetsContours)
{
    auto source = makePreset ("Replacement", 0.5f);
    const std::weak_ptr<const kest::Breakpoints> incoming = source.contours[0];

    auto target = makePreset ("Original", 0.9f);
    target.description = "old";
    const std::weak_ptr<const kest::Breakpoints> oldFirst = target.contours[0];
    const std::weak_ptr<const kest::Breakpoints> oldThird = target.contours[2];

    // Move assignment must drop the target's previous contours. Nothing else holds them, so both
    // weak pointers expire.
    target = std::move (source);

    expectPlainFieldsOf (target, "Replacement");
    // makePreset never sets a description, so an empty result shows the target's "old" was
    // replaced by the source's value.
    EXPECT_STREQ (target.description, "");
    EXPECT_TRUE (oldFirst.expired());
    EXPECT_TRUE (oldThird.expired());
    EXPECT_EQ (target.contours[0], incoming.lock());
    EXPECT_EQ (incoming.use_count(), 1);
    for (const auto& contour : source.contours) // NOLINT(bugprone-use-after-move)
        EXPECT_EQ (contour, nullptr);
}

TEST (FactoryPresetRecord, DestructionReleasesSharedContoursOnlyWithTheLastRecord)
{
    std::weak_ptr<const kest::Breakpoints> watched;
    {
        const auto preset = makePreset ("Watched", 0.5f);
        watched = preset.contours[0];
        {
            // The copy dies at the end of this block while preset still holds the contour, so the
            // contour must survive.
            const FactoryPreset copy (preset);
        }
        EXPECT_FALSE (watched.expired());
    }
    EXPECT_TRUE (watched.expired());
}

TEST (FactoryIndex, BuiltInProgramsThenCataloguePresets)
{
    struct Case
    {
        std::int32_t index;
        bool factory;
        bool builtIn;
        bool catalogue;
    };

    const Case cases[] {
        { -1, false, false, false },
        { 0, true, true, false },
        { 5, true, true, false },
        { 6, true, false, true },
        { 447, true, false, true },
        { 448, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (isFactoryIndex (c.index), c.factory);
        EXPECT_EQ (isBuiltInProgram (c.index), c.builtIn);
        EXPECT_EQ (isCataloguePreset (c.index), c.catalogue);
    }

    // List position is the factory index minus 6. Index 6 maps to position 0 and index 447 to
    // position 441, which gives 442 catalogue presets.
    EXPECT_EQ (listPositionOfFactoryIndex (6), 0);
    EXPECT_EQ (listPositionOfFactoryIndex (447), 441);
    EXPECT_EQ (factoryIndexOfListPosition (441), 447);
    EXPECT_EQ (kNumCataloguePresets, 442);
}
