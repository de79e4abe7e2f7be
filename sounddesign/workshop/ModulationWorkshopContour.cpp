// An LFO's two shape descriptions in the workshop: the switch between its drawing and its
// contour, and the breakpoint panel that shows while the contour plays.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "engine/modulation/ExactValues.h"
#include "sounddesign/workshop/ContourConversions.h"

#include <algorithm>

namespace
{
constexpr int kContourCurveItem = 1, kContourStepCurveItem = 2;
constexpr int kConvertAnswer = 1;
} // namespace

void ModulationWorkshop::askInAlertWindow (juce::Component& asker, std::function<void (int)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Convert to 32-point drawing?")
                             .withMessage ("This is lossy: curves, exact point times and sharp steps are sampled at 32 positions. Undo restores the breakpoint model.")
                             .withButton ("Convert")
                             .withButton ("Cancel")
                             .withAssociatedComponent (&asker);
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result) { answer (result); });
}

void ModulationWorkshop::toggleContourMode()
{
    commitEdit();
    if (! isLfoSlot (editedSource))
        return;

    if (! processor.readLfoBreakpoints (editedSource).enabled)
    {
        // Nothing is lost this way: the new contour passes through every sample.
        beginEdit();
        const auto table = processor.loadShapeTable (editedSource);
        const bool oneShot = processor.rawParameterValues[static_cast<size_t> (lfoModeParameter (editedSource))]->load() > kWorkshopOneShotThreshold;
        if (table != nullptr)
            setBreakpoints (breakpointsFromDrawing (*table, oneShot));
        commitEdit();
        updateBreakpointControls();
        return;
    }

    const int askedRevision = processor.shapeRevision.load();
    const int askedSource = editedSource;
    juce::Component::SafePointer<ModulationWorkshop> self (this);
    askToConvert ([self, askedRevision, askedSource] (int answer)
                  {
                      if (self != nullptr)
                          self->convertToDrawing (answer, askedRevision, askedSource);
                  });
}

void ModulationWorkshop::convertToDrawing (int answer, int askedRevision, int askedSource)
{
    // The question was about a sound that may have changed while it was open.
    if (answer != kConvertAnswer || editedSource != askedSource || processor.shapeRevision.load() != askedRevision
        || ! isLfoSlot (askedSource))
        return;

    beginEdit();
    auto contour = processor.readLfoBreakpoints (askedSource);
    const auto drawing = sampleBreakpoints (contour);
    // The points stay in the sound, so undo brings the contour back as it was.
    contour.enabled = false;
    setBreakpoints (contour);
    setDrawing (drawing);
    commitEdit();
    updateBreakpointControls();
}

void ModulationWorkshop::updateBreakpointControls()
{
    const bool lfo = isLfoSlot (editedSource);
    const bool breakpointMode = inBreakpointMode();

    convertButton.setVisible (lfo);
    convertButton.setButtonText (breakpointMode ? "To drawing..." : "To breakpoints");

    for (auto* panelPart : std::initializer_list<juce::Component*> { &snapCombo, &curveCombo, &deletePointButton })
        panelPart->setVisible (breakpointMode);
    for (auto& slider : pointSliders)
        slider.setVisible (breakpointMode);

    for (auto& button : toolButtons)
        button.setEnabled (! breakpointMode);
    shapeCombo.setEnabled (! breakpointMode);
    if (lfo)
        descriptionLabel.setText (breakpointMode ? lfoBreakpointDescription : lfoDrawingDescription, juce::dontSendNotification);

    if (! breakpointMode || transactions.isOpen())
        return;

    const auto contour = processor.readLfoBreakpoints (editedSource);
    const int count = std::clamp (contour.count, kest::Breakpoints::kMinPoints, kest::Breakpoints::kMaxPoints);
    selectedPoint = std::clamp (selectedPoint, 0, count - 1);
    // Already below count; the wrap lets the optimiser see the index inside the array,
    // which it cannot prove through the clamp (it warns of index -1 otherwise).
    const auto& point = contour.points[static_cast<std::size_t> (selectedPoint) % kest::Breakpoints::kMaxPoints];
    const bool held = kest::dsp::exactlyEquals (point.curve, kest::Breakpoints::kHoldCurve);
    const bool interior = selectedPoint > 0 && selectedPoint < count - 1;
    const bool last = selectedPoint == count - 1;

    {
        const juce::ScopedValueSetter<bool> updating (updatingControls, true);
        pointSliders[0].setValue (point.x, juce::dontSendNotification);
        pointSliders[1].setValue (point.y, juce::dontSendNotification);
        pointSliders[2].setValue (held ? 0.0f : point.curve, juce::dontSendNotification);
        curveCombo.setSelectedId (held ? kContourStepCurveItem : kContourCurveItem, juce::dontSendNotification);
    }

    pointSliders[0].setEnabled (interior);
    deletePointButton.setEnabled (interior);
    curveCombo.setEnabled (! last);
    pointSliders[2].setEnabled (! last && ! held);
    pointSliders[1].setEnabled (true);
}
