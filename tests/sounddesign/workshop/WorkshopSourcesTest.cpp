/*
 * Checks the static tables that describe each workshop source. It covers which parameter indices
 * each slot edits and saves in presets, the control rows built for each slot, the clock names,
 * slot clamping and each slot's routing source. The tests compare against literal parameter
 * indices, so any reordering of the parameter table shows up here.
 */
#include "sounddesign/workshop/WorkshopSources.h"

#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Both ends are included. For example, range (177, 272) holds 96 indices.
std::vector<int> range (int first, int last)
{
    std::vector<int> values (static_cast<size_t> (last - first + 1));
    std::iota (values.begin(), values.end(), first);
    return values;
}

// Takes the first list by value and returns it extended.
std::vector<int> concat (std::vector<int> a, const std::vector<int>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (WorkshopSources, EditListsByParameterIndex)
{
    // The sequencer's list has 7 settings plus the 96-index run, 103 in all.
    const std::vector<int> expected[kWorkshopSlotCount] = {
        { 30, 46, 79, 82, 78 },
        { 44, 47, 80, 83, 78 },
        { 45, 48, 81, 84, 78 },
        concat ({ 89, 90, 91, 92, 93, 175, 176 }, range (177, 272)),
        { 26, 27, 28, 29, 273, 274, 275, 77, 282, 283, 284 },
        { 85, 86, 87, 88, 276, 277, 278, 77, 285, 286, 287 },
        { 22, 23, 24, 25, 279, 280, 281, 77 },
    };
    // Each preset size is the edit list without 77 or 78. For example, the LFO's 5 settings become
    // 4 and the mod envelope's 11 become 10.
    const size_t presetSizes[kWorkshopSlotCount] = { 4, 4, 4, 103, 10, 10, 7 };

    for (int slot = 0; slot < kWorkshopSlotCount; ++slot)
    {
        SCOPED_TRACE (workshopSources[static_cast<size_t> (slot)].name);
        EXPECT_EQ (getEditSettingList (slot), expected[slot]);

        const auto preset = getPresetSettingList (slot);
        EXPECT_EQ (preset.size(), presetSizes[slot]);
        for (const int parameter : preset)
            EXPECT_TRUE (parameter != 77 && parameter != 78) << "the shared legato settings belong to no preset";
    }
}

TEST (WorkshopSources, ControlsAreOnTheEditListAndChoicesCoverTheRange)
{
    const size_t controlCounts[kWorkshopSlotCount] = { 5, 5, 5, 10, 11, 11, 8 };

    for (int slot = 0; slot < kWorkshopSlotCount; ++slot)
    {
        SCOPED_TRACE (workshopSources[static_cast<size_t> (slot)].name);
        // The 4 picks the zero-based step whose lanes appear, as rows 7 to 9 show for step 5.
        const auto rows = getWorkshopControlRows (slot, 4);
        const auto edits = getEditSettingList (slot);
        EXPECT_EQ (rows.size(), controlCounts[slot]);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.caption);
            const auto& spec = parameterTable[static_cast<size_t> (row.parameter)];
            EXPECT_NE (std::find (edits.begin(), edits.end(), row.parameter), edits.end());
            // Only stepped parameters get a choice list.
            EXPECT_EQ (row.choices.isEmpty(), ! isSteppedParameter (row.parameter));
            if (! row.choices.isEmpty())
            {
                // A stepped range of 0 to 8 needs 9 choices.
                EXPECT_EQ (row.choices.size(), (int) (spec.maxValue - spec.minValue) + 1);
            }
        }
    }

    const auto sequencer = getWorkshopControlRows (kWorkshopSequencerSlot, 4);
    EXPECT_STREQ (parameterTable[static_cast<size_t> (sequencer[7].parameter)].id, "seqGate5");
    EXPECT_STREQ (parameterTable[static_cast<size_t> (sequencer[8].parameter)].id, "seqChance5");
    EXPECT_STREQ (parameterTable[static_cast<size_t> (sequencer[9].parameter)].id, "seqTie5");
    EXPECT_EQ (sequencer[0].choices[0], "1");
    EXPECT_EQ (lfoClockNames[7], "1/8 triplet");
    EXPECT_EQ (sequenceClockNames[8], "1/32 / step");
}

TEST (WorkshopSources, SlotsClampAndRouteSources)
{
    // Out-of-range slots clamp to the first or the last slot.
    EXPECT_EQ (clampWorkshopSlot (-1), 0);
    EXPECT_EQ (clampWorkshopSlot (9), kWorkshopAmpEnvelopeSlot);

    const int routeSources[kWorkshopSlotCount] = { 1, 5, 6, 13, 2, 14, 0 };
    for (int slot = 0; slot < kWorkshopSlotCount; ++slot)
        EXPECT_EQ (workshopSources[static_cast<size_t> (slot)].routeSource, routeSources[slot]);
}
