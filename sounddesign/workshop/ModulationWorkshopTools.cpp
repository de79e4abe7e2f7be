// The workshop's tool buttons and starters: each is one transaction, so one undo step.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "sounddesign/workshop/ModulationPresetFile.h"
#include "sounddesign/workshop/ShapeTools.h"
#include "sounddesign/workshop/WorkshopStarters.h"

// Button numbers outside the tool range are dropped before any transaction is opened.
void ModulationWorkshop::applyTool (int button)
{
    if (button < 0 || button >= kWorkshopToolCount)
        return;

    // Opens the transaction that the commitEdit calls close, so all setting and drawing changes
    // below form one undo step. The envelope branch commits before its early return for this
    // reason.
    beginEdit();

    if (workshopGroupOf (editedSource) == WorkshopGroup::envelope)
    {
        // Every envelope button makes the curves linear.
        const auto& parameters = envelopeOf (editedSource);
        for (const int curve : { parameters.attackCurve, parameters.decayCurve, parameters.releaseCurve })
            setSetting (curve, 0.0f);
        commitEdit();
        return;
    }

    const auto table = processor.loadShapeTable (editedSource);
    // With no table loaded, the tools reshape a default-constructed table.
    const ShapeTable source = table != nullptr ? *table : ShapeTable {};

    if (isLfoSlot (editedSource))
    {
        setDrawing (applyLfoTool (source, button));
    }
    else
    {
        const int steps = sequencerStepCount();
        if (toolMovesSteps (button))
        {
            // For Reverse and the shifts, the gate, probability and tie settings of all steps are
            // read and moved by the same mapping as the values. Only the active steps are written
            // back, so each moved step carries its own settings.
            for (const auto parameterOf : { sequencerGateParameter, sequencerChanceParameter, sequencerTieParameter })
            {
                std::array<float, kShapeTableSize> settings {};
                for (int step = 0; step < kShapeTableSize; ++step)
                    settings[static_cast<size_t> (step)] = processor.rawParameterValues[static_cast<size_t> (parameterOf (step))]->load();

                const auto moved = moveStepSettings (settings, button, steps);
                for (int step = 0; step < steps; ++step)
                    setSetting (parameterOf (step), moved[static_cast<size_t> (step)]);
            }
        }
        setDrawing (applySequencerTool (source, button, steps, juce::Random::getSystemRandom()));
    }

    commitEdit();
}

void ModulationWorkshop::applyStarter (int id)
{
    if (id < 1 || id > kWorkshopStarterCount)
        return;

    // A starter takes the same path as a loaded file: it is built as a preset tree for the edited
    // source, parsed against it and applied as one undo step.
    applyPresetTree (createModulationPreset (makeStarterSnapshot (editedSource, id), editedSource));
}
