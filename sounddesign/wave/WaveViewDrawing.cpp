#include "sounddesign/wave/WaveView.h"

#include "sounddesign/wave/WaveSource.h"
#include "sounddesign/wave/WaveStroke.h"

#include <algorithm>

namespace
{
constexpr auto kContourRefusal = "Use Expand to edit breakpoints or explicitly convert to drawing.";
constexpr auto kStrokeCancelled = "Drawing cancelled because the source changed.";
constexpr auto kStrokePublished = "Drawing updated. Undo / redo available in Expand.";
} // namespace

void WaveView::sendMessage (const juce::String& message)
{
    if (onMessage != nullptr)
        onMessage (message);
}

void WaveView::mouseDown (const juce::MouseEvent& event)
{
    // The drawing is not what a contour-driven LFO plays, so drawing into it would change nothing
    // audible.
    if (contourDrivesLfo (sourceIndex))
    {
        sendMessage (kContourRefusal);
        return;
    }

    const auto plot = getPlotArea();
    const auto position = event.position;
    const bool insidePlot = position.x >= plot.getX() && position.x < plot.getRight() && position.y >= plot.getY() && position.y < plot.getBottom();
    if (! event.mods.isLeftButtonDown() || ! insidePlot)
        return;

    if (wavesource::isMotion (sourceIndex))
    {
        drawSourceTable = processor.loadShapeTable (wavesource::motionSlot (sourceIndex));
        if (drawSourceTable == nullptr)
            return;
        drawTable = *drawSourceTable;
    }
    else if (wavesource::isOscillator (sourceIndex))
    {
        drawSourceBank = processor.loadBank (sourceIndex);
        if (drawSourceBank == nullptr)
            return;
        drawFrame = wavesource::frameIndexForScan (drawSourceBank->frameCount, parameterValue (wavesource::firstParameter (sourceIndex)));
        std::copy (std::begin (drawSourceBank->samples[drawFrame]), std::end (drawSourceBank->samples[drawFrame]), drawBuffer.begin());
    }
    else
    {
        return;
    }

    lastDrawIndex = -1;
    drawSourceIndex = sourceIndex;
    isDrawing = true;

    // A click without movement writes one point.
    drawAt (position);
}

void WaveView::mouseDrag (const juce::MouseEvent& event)
{
    if (isDrawing)
        drawAt (event.position);
}

void WaveView::drawAt (juce::Point<float> position)
{
    // The stroke writes into the buffer of the source it began on, whatever the view shows now;
    // the release then finds the source changed and drops it.
    const bool motion = wavesource::isMotion (drawSourceIndex);
    const int pointCount = motionPointCount (drawSourceIndex);
    const auto plot = getPlotArea();

    const int index = wavestroke::pointAtX (plot, position.x, pointCount, wavesource::isSequencer (drawSourceIndex));
    const float value = wavestroke::valueAtY (plot, position.y);

    if (motion)
        wavestroke::fillDrawnSpan (drawTable, lastDrawIndex, index, value);
    else
        wavestroke::fillDrawnSpan (drawBuffer, lastDrawIndex, index, value);

    lastDrawIndex = index;
    repaint();
}

bool WaveView::strokeSourceChanged() const
{
    if (sourceIndex != drawSourceIndex || contourDrivesLfo (sourceIndex))
        return true;

    if (wavesource::isMotion (sourceIndex))
        return processor.loadShapeTable (wavesource::motionSlot (sourceIndex)) != drawSourceTable;

    return processor.loadBank (sourceIndex) != drawSourceBank;
}

void WaveView::mouseUp (const juce::MouseEvent&)
{
    if (! isDrawing)
        return;

    isDrawing = false;

    if (strokeSourceChanged())
    {
        drawSourceBank.reset();
        drawSourceTable.reset();
        sendMessage (kStrokeCancelled);
        repaint();
        return;
    }

    pushWaveEdit();
    publishStroke();
    drawSourceBank.reset();
    drawSourceTable.reset();
    finishWaveEdit (kStrokePublished);
}

void WaveView::publishStroke()
{
    if (wavesource::isMotion (sourceIndex))
    {
        processor.setShapeTable (drawTable.data(), wavesource::motionSlot (sourceIndex));
        return;
    }

    // The drawn frame is finished alone, in a one-frame scratch bank: its DC removed, anything
    // not finite zeroed and its peak limited to 1. Its levels then join the other frames'
    // unchanged ones.
    auto scratch = makeEmptyBank();
    scratch->frameCount = 1;
    std::copy (drawBuffer.begin(), drawBuffer.end(), std::begin (scratch->samples[0]));
    buildMipLevels (*scratch, true);

    auto bank = copyBankShared (*drawSourceBank);
    std::copy (std::begin (scratch->samples[0]), std::end (scratch->samples[0]), std::begin (bank->samples[drawFrame]));
    std::copy (&scratch->levels[0][0][0], &scratch->levels[0][0][0] + kest::Bank::kLevelCount * kest::Bank::kFrameSize,
               &bank->levels[drawFrame][0][0]);
    processor.setBank (sourceIndex, std::move (bank));
}
