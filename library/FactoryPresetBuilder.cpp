/*
 * Fills one record from a recipe and appends a copy to the list; the three text pointers are
 * stored as given, never copied.
 */
#include "library/FactoryPresetBuilder.h"

#include <algorithm>

void addFactoryPreset (FactoryPresetList& presets, const FactoryPresetRecipe& recipe)
{
    FactoryPreset preset;
    preset.category = recipe.category;
    preset.name = recipe.name;
    preset.description = recipe.description;
    preset.bankTypeA = recipe.bankTypeA;
    preset.bankTypeB = recipe.bankTypeB;
    preset.tableType1 = recipe.tableType1;
    preset.tableType2 = recipe.tableType2;
    preset.tableType3 = 0;

    preset.values = makePresetParameters (recipe.overrides);

    jassert (recipe.steps.size() <= preset.stepTable.size());
    preset.hasStepTable = true;
    // Copies at most 32 steps, so a longer span is cut short where the assertion is off; unset
    // steps keep their zero.
    std::copy_n (recipe.steps.begin(), std::min (recipe.steps.size(), preset.stepTable.size()), preset.stepTable.begin());

    // Written after the overrides, so these six values always win.
    preset.values[param::src11] = kMacro1Source;
    preset.values[param::dst11] = static_cast<float> (recipe.macro1Destination);
    preset.values[param::depth11] = kMacro1RouteDepth;
    preset.values[param::src12] = kMacro2Source;
    preset.values[param::dst12] = static_cast<float> (recipe.macro2Destination);
    preset.values[param::depth12] = kMacro2RouteDepth;

    presets.push_back (preset);
}
