#include "library/FactoryLoader.h"

#include "engine/ExtraOscillators.h"
#include "engine/generators/BankGenerators.h"
#include "engine/generators/ShapeGenerators.h"
#include "engine/processor/KestProcessor.h"
#include "library/BuiltInPrograms.h"
#include "library/FactoryPresets.h"
#include "library/SoundIdentity.h"

namespace
{
// From this factory index on, records that leave LFO 2 and 3 to the loader get shapes that
// vary with the index; below it both play the sine.
constexpr std::int32_t kFirstIndexWithVaryingLfoTables = 66;
constexpr std::int32_t kVaryingLfo3TableType = 3;

// From this factory index on, a record without a step table plays the step pattern below,
// started at step (index - 78) mod 8.
constexpr std::int32_t kFirstIndexWithStepPattern = 78;
constexpr std::array<float, 8> kStepPattern { 0.0f, 0.25f, 0.0f, 0.5f, -0.25f, 0.75f, 0.25f, 1.0f };

using kest::kFirstExtraOscillator;

// [message thread] Values in each parameter's own unit, set in index order through the path
// that tells the host, without gestures: a whole-sound change is no edit of one control.
void setAllParameters (KestProcessor& processor, const std::array<float, kNumParameters>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* parameter = processor.parameterObjects[i];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[i]));
    }
}

// [message thread]
void removeUserPresetIdentity (KestProcessor& processor)
{
    for (const auto* property : kest::identity::userPresetProperties)
        processor.parameterState.state.removeProperty (property, nullptr);
}

// [message thread]
void markFactoryProgram (KestProcessor& processor, std::int32_t factoryIndex)
{
    auto& state = processor.parameterState.state;
    state.setProperty (kest::identity::factoryIndex, factoryIndex, nullptr);
    state.setProperty (kest::identity::factoryRevision, kFactoryCatalogueRevision, nullptr);
}

// [message thread] What every load does first. The counter moves before anything else, so
// the first block that sees any part of the new sound also resets the effect chain; the
// contours and the banks of C to F go back to their defaults because a program sets them
// only where it has its own.
void beginFactoryLoad (KestProcessor& processor)
{
    processor.presetLoadCounter.fetch_add (1);

    const kest::Breakpoints defaultContour;
    for (int lfo = 0; lfo < KestProcessor::kNumContours; ++lfo)
        processor.setLfoBreakpoints (lfo, defaultContour);

    for (int oscillator = kFirstExtraOscillator; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        processor.setBank (oscillator, makeDefaultBank());
}

// [message thread]
void loadBuiltInProgram (KestProcessor& processor, std::int32_t program)
{
    removeUserPresetIdentity (processor);
    setAllParameters (processor, builtInProgramValues (program));

    processor.setBank (0, makeDefaultBank());
    processor.setBank (1, makeDefaultBank());

    const auto sine = builtInLfoTable();
    processor.setShapeTable (sine.data(), lfo1TableSlot);
    processor.setShapeTable (sine.data(), lfo2TableSlot);
    processor.setShapeTable (sine.data(), lfo3TableSlot);

    const ShapeTable silence {};
    processor.setShapeTable (silence.data(), sequencerTableSlot);

    markFactoryProgram (processor, program);
}

// [message thread]
void publishCatalogueRecord (KestProcessor& processor, std::int32_t factoryIndex, const FactoryPreset& record)
{
    removeUserPresetIdentity (processor);
    setAllParameters (processor, record.values);

    for (int extra = 0; extra < FactoryPreset::kNumExtraOscillators; ++extra)
        if (const auto type = record.extraBankTypes[static_cast<size_t> (extra)]; type != 0)
            processor.setBank (kFirstExtraOscillator + extra, makeBankOfType (type));

    processor.setBank (0, makeBankOfType (record.bankTypeA));
    processor.setBank (1, makeBankOfType (record.bankTypeB));

    for (int slot = 0; slot < FactoryPreset::kNumLfos; ++slot)
    {
        if (record.hasCustomTables)
        {
            processor.setShapeTable (record.customTables[static_cast<size_t> (slot)].data(), slot);
        }
        else
        {
            const auto table = makeShapeTable (catalogueLfoTableType (factoryIndex, record, slot));
            processor.setShapeTable (table.data(), slot);
        }
    }

    const auto steps = record.hasStepTable ? record.stepTable : defaultStepTable (factoryIndex);
    processor.setShapeTable (steps.data(), sequencerTableSlot);

    // setLfoBreakpoints passes over a contour that fails validation, which leaves the
    // default contour published at the start of the load.
    for (int lfo = 0; lfo < FactoryPreset::kNumLfos; ++lfo)
        if (const auto& contour = record.contours[static_cast<size_t> (lfo)])
            processor.setLfoBreakpoints (lfo, *contour);

    markFactoryProgram (processor, factoryIndex);
}
} // namespace

std::int32_t catalogueLfoTableType (std::int32_t factoryIndex, const FactoryPreset& record, int slot) noexcept
{
    const bool varying = factoryIndex >= kFirstIndexWithVaryingLfoTables;

    switch (slot)
    {
        case lfo1TableSlot:
            return record.tableType1;
        case lfo2TableSlot:
            if (record.tableType2 >= 0)
                return record.tableType2;
            return varying ? (factoryIndex & 3) + 1 : 0;
        default:
            if (record.tableType3 >= 0)
                return record.tableType3;
            return varying ? kVaryingLfo3TableType : 0;
    }
}

ShapeTable defaultStepTable (std::int32_t factoryIndex) noexcept
{
    ShapeTable steps {};

    if (factoryIndex < kFirstIndexWithStepPattern)
        return steps;

    const auto patternLength = static_cast<std::int32_t> (kStepPattern.size());
    const auto start = (factoryIndex - kFirstIndexWithStepPattern) % patternLength;

    for (std::int32_t j = 0; j < kShapeTableSize; ++j)
        steps[static_cast<size_t> (j)] = kStepPattern[static_cast<size_t> ((start + j) % patternLength)];

    return steps;
}

void loadCataloguePreset (KestProcessor& processor, std::int32_t factoryIndex, const FactoryPreset& record)
{
    beginFactoryLoad (processor);
    publishCatalogueRecord (processor, factoryIndex, record);
}

void KestProcessor::loadFactoryPreset (std::int32_t factoryIndex)
{
    if (factoryIndex < 0)
        return;

    // A built-in program needs no record, so it loads without building the factory list.
    if (isBuiltInProgram (factoryIndex))
    {
        beginFactoryLoad (*this);
        loadBuiltInProgram (*this, factoryIndex);
        return;
    }

    const auto& presets = getFactoryPresets();
    const auto position = listPositionOfFactoryIndex (factoryIndex);

    if (position >= static_cast<std::int32_t> (presets.size()))
        return;

    loadCataloguePreset (*this, factoryIndex, presets[static_cast<size_t> (position)]);
}
