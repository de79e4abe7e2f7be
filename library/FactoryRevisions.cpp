#include "library/FactoryRevisions.h"

#include "library/FactoryOutputGain.h"
#include "library/MotionPresets.h"
#include "library/SharedBreakpoints.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kSineTableType = 0;
} // namespace

kest::Breakpoints makeRevisionContour (const RevisionContour& points) noexcept
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = static_cast<std::int32_t> (points.size());
    std::copy (points.begin(), points.end(), contour.points);
    return contour;
}

FactoryPreset makeRevisedPreset (const FactoryRevision& revision)
{
    FactoryPreset preset;
    preset.category = revision.category;
    preset.name = revision.name;
    preset.description = revision.description;
    preset.bankTypeA = revision.bankTypeA;
    preset.bankTypeB = revision.bankTypeB;
    preset.tableType1 = kSineTableType;
    preset.tableType2 = FactoryPreset::kTableByFactoryIndex;
    preset.tableType3 = FactoryPreset::kTableByFactoryIndex;
    preset.values = makePresetParameters (revision.overrides);

    // Always a step table, even of zeros: the loader would otherwise fall back to its own
    // default pattern for this factory index.
    preset.hasStepTable = true;
    preset.stepTable = kest::makeStepTable (revision.steps);

    preset.hasCustomTables = true;

    for (std::size_t lfo = 0; lfo < preset.customTables.size(); ++lfo)
        preset.customTables[lfo] = kest::makePresetTable (revision.lfoTables[lfo]);

    if (revision.firstContour.size() > 0)
        preset.contours[0] = copyBreakpointsShared (makeRevisionContour (revision.firstContour));

    return preset;
}

void reviseFactoryPresets (FactoryPresetList& presets)
{
    jassert (presets.size() == kPresetsAfterMotion);
    if (presets.size() != kPresetsAfterMotion)
        return;

    // Move assignment releases whatever contours the replaced record held.
    for (const auto& revision : factoryRevisions)
        presets[static_cast<std::size_t> (listPositionOfFactoryIndex (revision.factoryIndex))] = makeRevisedPreset (revision);

    for (std::size_t position = 0; position < presets.size(); ++position)
    {
        auto& gain = presets[position].values[param::gain];
        gain = factoryOutputGain (factoryIndexOfListPosition (static_cast<std::int32_t> (position)), gain);
    }
}
