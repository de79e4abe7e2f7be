#include "library/FactoryRevisions.h"

#include "library/FactoryOutputGain.h"
#include "library/MotionPresets.h"
#include "library/SharedBreakpoints.h"

#include <algorithm>

kest::Breakpoints makeRevisionContour (const RevisionContour& points) noexcept
{
    return enabledContour ({ points.begin(), points.size() });
}

FactoryPreset makeRevisedPreset (const FactoryRevision& revision)
{
    // The default banks for C to F; a step table even of zeros, since the loader would
    // otherwise fall back to its own default pattern for this factory index.
    auto preset = kest::makeTabulatedRecord ({ revision.category, revision.name, revision.description, revision.bankTypeA,
                                               revision.bankTypeB, {}, { revision.lfoTables, revision.steps }, revision.overrides });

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

    // The calibration measured the revised records, so it runs after them.
    applyFactoryOutputGains (presets);
}
