/*
 * Checks the mapping between the flat list of route targets, numbered from 1 as combo box items,
 * and the four stored target fields: destination, cf, interaction and fx. routeTargetFieldsForItem
 * turns an item into fields, and routeTargetItemForFields reads stored values back into an item. A
 * round trip over every item and a uniqueness check on the texts tie the two directions and the
 * labels together.
 */
#include "sounddesign/routing/RouteTargetItems.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct ChoiceCase
{
    int item;
    std::optional<RouteTargetFields> fields;
};

TEST (RouteTargetItems, AnItemWritesTheFieldsOfItsTargetAndClearsTheOthers)
{
    // From the cases, items 1 to 24 set the destination to item - 1, items 25 to 56 set cf to item
    // - 24, items 57 to 60 set interaction to item - 56, and items 61 to 80 set fx to item - 60.
    // Only the first group writes the destination; the others zero the remaining fields and leave
    // the destination as nullopt.
    const ChoiceCase cases[] {
        { 1, RouteTargetFields { 0, 0, 0, 0 } },
        { 2, RouteTargetFields { 1, 0, 0, 0 } },
        { 24, RouteTargetFields { 23, 0, 0, 0 } },
        // oscillator D's fold: the main destination is kept
        { 37, RouteTargetFields { std::nullopt, 13, 0, 0 } },
        { 56, RouteTargetFields { std::nullopt, 32, 0, 0 } },
        { 57, RouteTargetFields { std::nullopt, 0, 1, 0 } },
        { 60, RouteTargetFields { std::nullopt, 0, 4, 0 } },
        { 61, RouteTargetFields { std::nullopt, 0, 0, 1 } },
        { 80, RouteTargetFields { std::nullopt, 0, 0, 20 } },
        // no selection, or an item beyond the list
        { 0, std::nullopt },
        { -1, std::nullopt },
        { 81, std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (routeTargetFieldsForItem (c.item), c.fields) << "item " << c.item;
}

struct ShownCase
{
    float destination, cf, interaction, fx;
    int item;
};

TEST (RouteTargetItems, StoredFieldsShowTheItemOfTheFieldThatWins)
{
    // The highest non-zero field wins, in the order fx, interaction, cf, then destination. For
    // example, 5, 13, 2, 0 shows interaction 2, which is item 58.
    const ShownCase cases[] {
        { 3, 0, 0, 0, 4 },
        { 5, 13, 0, 0, 37 },
        { 5, 13, 2, 0, 58 },
        { 5, 5, 0, 3, 63 },
        { 5, 5, 4, 20, 80 },
        // out-of-range values are clamped before they are shown
        { 40, 0, 0, 0, 24 },
        { -3, 0, 0, 0, 1 },
        { 0, 99, 0, 0, 56 },
        { 0, 0, 9, 0, 60 },
        { 0, 0, 0, 25, 80 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (routeTargetItemForFields (c.destination, c.cf, c.interaction, c.fx), c.item)
            << c.destination << " " << c.cf << " " << c.interaction << " " << c.fx;
}

TEST (RouteTargetItems, EveryItemComesBackFromTheFieldsItWrites)
{
    for (int item = 1; item <= kRouteTargetItemCount; ++item)
    {
        const auto fields = routeTargetFieldsForItem (item);
        ASSERT_TRUE (fields.has_value());
        // Items past 24 leave the destination unset, so any stored destination, 7 here, must lose
        // to the non-zero field the item wrote.
        EXPECT_EQ (routeTargetItemForFields (static_cast<float> (fields->destination.value_or (7)), static_cast<float> (fields->cfDestination),
                                             static_cast<float> (fields->interactionDestination), static_cast<float> (fields->fxDestination)),
                   item);
    }
}

TEST (RouteTargetItems, TextsNameEveryTargetOnce)
{
    EXPECT_EQ (routeTargetItemText (1), "A / position");
    EXPECT_EQ (routeTargetItemText (13), "Phase modulation");
    EXPECT_EQ (routeTargetItemText (24), "LFO 3 rate");
    EXPECT_EQ (routeTargetItemText (25), "C / position");
    EXPECT_EQ (routeTargetItemText (37), "D / fold");
    EXPECT_EQ (routeTargetItemText (56), "F / level");
    EXPECT_EQ (routeTargetItemText (58), "A / extra FM");
    EXPECT_EQ (routeTargetItemText (63), "Filter 1 drive dB");
    EXPECT_EQ (routeTargetItemText (80), "Reverb mix");
    // An item beyond the list has empty text.
    EXPECT_EQ (routeTargetItemText (81), "");

    std::set<juce::String> texts;
    for (int item = 1; item <= kRouteTargetItemCount; ++item)
        texts.insert (routeTargetItemText (item));
    // The set drops duplicates, so a size equal to the item count proves that no two items share a
    // label.
    EXPECT_EQ (texts.size(), static_cast<size_t> (kRouteTargetItemCount));
}
} // namespace
