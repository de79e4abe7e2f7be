/*
 * Keeps one undo history per source and carries out the shape and frame edits that the overlay
 * calls. Every edit follows the same order: pushWaveEdit records the source as it is, the change
 * is published to the processor, and finishWaveEdit records the source afterwards, reports and
 * repaints. Undo and redo go ahead only while the history matches a fresh capture of the source
 * and no contour drives it. Oscillator edits change a copy of the current bank and hand it to
 * commitBank, which also rebuilds its levels and moves the scan onto the frame the edit leaves
 * selected.
 */
#include "sounddesign/wave/WaveView.h"

#include "engine/generators/ShapeGenerators.h"
#include "sounddesign/ShapeNames.h"
#include "sounddesign/wave/FrameOperations.h"
#include "sounddesign/wave/WaveSource.h"

namespace
{
constexpr auto kUndone = "Wave edit undone.";
constexpr auto kRedone = "Wave edit restored.";
constexpr auto kContourShapeRefusal = "Use Expand and convert to drawing before loading a drawing shape.";
constexpr auto kMotionShapeLoaded = "Motion shape loaded. Draw to customise; Undo to restore.";
constexpr auto kFrameShapeLoaded = "Shape loaded into selected frame. Other frames preserved.";
constexpr auto kFrameDuplicated = "Frame duplicated.";
constexpr auto kSineFrameAdded = "Sine frame added.";
constexpr auto kFrameDeleted = "Frame deleted.";
constexpr auto kMorphInserted = "Morph frames inserted before the next frame.";
constexpr auto kMorphBuilt = "Morph built. Play a note and move Morph Position.";
} // namespace

WaveEditHistory& WaveView::currentHistory()
{
    // Oscillators use their own index and motion sources their motion slot; the clamp keeps any
    // index inside the six histories, so one out of range lands on the first or last.
    return histories[static_cast<size_t> (std::clamp (sourceIndex >= 0 ? sourceIndex : wavesource::motionSlot (sourceIndex), 0, kHistoryCount - 1))];
}

const WaveEditHistory& WaveView::currentHistory() const
{
    // The const overload reuses the non-const lookup, which changes nothing.
    return const_cast<WaveView*> (this)->currentHistory();
}

WaveEditSnapshot WaveView::captureWaveEdit() const
{
    // A source that is neither oscillator nor motion gets an empty snapshot, with neither bank nor
    // table.
    WaveEditSnapshot snapshot;

    if (wavesource::isOscillator (sourceIndex))
    {
        snapshot.bank = processor.loadBank (sourceIndex);
        // The scan goes into the snapshot with the bank, so restoring it brings the frame
        // selection back too.
        snapshot.scan = parameterValue (wavesource::firstParameter (sourceIndex));
    }
    else if (wavesource::isMotion (sourceIndex))
    {
        snapshot.table = processor.loadShapeTable (wavesource::motionSlot (sourceIndex));
    }

    return snapshot;
}

bool WaveView::historyStillValid() const
{
    // Undoing a drawing under a contour would change nothing the LFO plays.
    if (contourDrivesLfo (sourceIndex))
        return false;

    return currentHistory().matches (captureWaveEdit());
}

void WaveView::pushWaveEdit()
{
    // Validity is checked before this edit changes anything, so the history is compared with the
    // source as it stood; push gets both that capture and the answer.
    const bool valid = historyStillValid();
    currentHistory().push (captureWaveEdit(), valid);
}

void WaveView::finishWaveEdit (const juce::String& message)
{
    // The state after the edit is recorded here, so later validity checks compare against what was
    // just published.
    currentHistory().finish (captureWaveEdit());
    sendMessage (message);
    repaint();
}

void WaveView::restoreWaveEdit (const WaveEditSnapshot& snapshot)
{
    if (wavesource::isMotion (sourceIndex))
    {
        // A motion snapshot without a table restores nothing.
        if (snapshot.table != nullptr)
            processor.setShapeTable (snapshot.table->data(), wavesource::motionSlot (sourceIndex));
        return;
    }

    if (! wavesource::isOscillator (sourceIndex) || snapshot.bank == nullptr)
        return;

    // The bank is set before the scan, so the restored scan selects a frame within the restored
    // bank.
    processor.setBank (sourceIndex, copyBankShared (*snapshot.bank));
    // One gesture, so the host records the frame selection coming back as automation.
    processor.setParameterWithGesture (wavesource::firstParameter (sourceIndex), snapshot.scan);
}

void WaveView::undoWaveEdit()
{
    // Refused when the history no longer matches the source, or a contour drives it.
    if (! historyStillValid())
        return;

    // An empty answer from the history means no step is left and nothing changes; otherwise
    // finishWaveEdit records the restored state as the new current one.
    if (const auto entry = currentHistory().takeUndo (captureWaveEdit()))
    {
        restoreWaveEdit (*entry);
        finishWaveEdit (kUndone);
    }
}

void WaveView::redoWaveEdit()
{
    if (! historyStillValid())
        return;

    if (const auto entry = currentHistory().takeRedo (captureWaveEdit()))
    {
        restoreWaveEdit (*entry);
        finishWaveEdit (kRedone);
    }
}

bool WaveView::canUndoWaveEdit() const
{
    // Steps alone are not enough: a history that no longer matches greys the button out even with
    // steps left.
    return currentHistory().undoSteps() > 0 && historyStillValid();
}

bool WaveView::canRedoWaveEdit() const
{
    return currentHistory().redoSteps() > 0 && historyStillValid();
}

int WaveView::getFrameCount() const
{
    // Motion sources, and an oscillator with no bank loaded, report 0 frames.
    if (! wavesource::isOscillator (sourceIndex))
        return 0;
    const auto bank = processor.loadBank (sourceIndex);
    return bank != nullptr ? bank->frameCount : 0;
}

int WaveView::selectedFrameIndex() const
{
    if (! wavesource::isOscillator (sourceIndex))
        return 0;
    return wavesource::frameIndexForScan (getFrameCount(), parameterValue (wavesource::firstParameter (sourceIndex)));
}

void WaveView::selectFrame (int frame)
{
    if (! wavesource::isOscillator (sourceIndex))
        return;

    const int frameCount = getFrameCount();
    const int last = std::max (frameCount - 1, 0);
    // The scan spreads frames evenly over 0 to 1: with 5 frames, frame 3 gives 3 / 4 = 0.75, and
    // frame 7 is clamped to 4, giving 1. With 1 or 0 frames the divisor is held at 1 and the scan
    // is 0.
    const float scan = static_cast<float> (std::clamp (frame, 0, last)) / static_cast<float> (std::max (frameCount - 1, 1));
    processor.setParameterWithGesture (wavesource::firstParameter (sourceIndex), scan);
    repaint();
}

void WaveView::commitBank (std::shared_ptr<kest::Bank> bank, int frame, const juce::String& message)
{
    // The undo point is pushed before the bank changes; levels are rebuilt for the whole bank
    // before it is published; the frame is selected after publishing, so the count comes from the
    // new bank, and before finishing, so the recorded state includes the new scan.
    pushWaveEdit();
    buildMipLevels (*bank, false);
    processor.setBank (sourceIndex, std::move (bank));
    selectFrame (frame);
    finishWaveEdit (message);
}

bool WaveView::loadShapeIntoSource (int shape)
{
    if (contourDrivesLfo (sourceIndex))
    {
        sendMessage (kContourShapeRefusal);
        return false;
    }

    const bool motion = wavesource::isMotion (sourceIndex);
    if (! motion && ! wavesource::isOscillator (sourceIndex))
        return false;
    // Refused during a stroke as well, since a new table or bank here would make that stroke's
    // release find its source changed and drop it.
    if (shape < 0 || shape >= getShapeNames (motion).size() || isDrawing)
        return false;

    if (motion)
    {
        // A sequencer of n steps gets one period over its steps, repeated through the rest of the
        // table, so lengthening the sequence later keeps the pattern.
        const int period = motionPointCount (sourceIndex);
        ShapeTable table {};
        // With 8 steps, entries 0, 8 and 16 all get phase 0, and entry 9 gets 1 / 8.
        for (int k = 0; k < kShapeTableSize; ++k)
            table[static_cast<size_t> (k)] = basicShape (shape, static_cast<double> (k % period) / static_cast<double> (period), true);

        pushWaveEdit();
        processor.setShapeTable (table.data(), wavesource::motionSlot (sourceIndex));
        finishWaveEdit (kMotionShapeLoaded);
        return true;
    }

    const auto current = processor.loadBank (sourceIndex);
    if (current == nullptr)
        return false;

    // The shape is finished alone in a one-frame scratch bank, as a drawn frame is; the phase n /
    // kFrameSize covers one cycle without repeating its first point.
    auto scratch = makeEmptyBank();
    scratch->frameCount = 1;
    for (int n = 0; n < kest::Bank::kFrameSize; ++n)
        scratch->samples[0][n] = basicShape (shape, static_cast<double> (n) / kest::Bank::kFrameSize, false);
    buildMipLevels (*scratch, true);

    auto bank = copyBankShared (*current);
    const int frame = selectedFrameIndex();
    // Only the samples are copied across; commitBank rebuilds the levels for the whole bank.
    std::copy (std::begin (scratch->samples[0]), std::end (scratch->samples[0]), std::begin (bank->samples[frame]));
    commitBank (std::move (bank), frame, kFrameShapeLoaded);
    return true;
}

bool WaveView::appendFrame (bool duplicate)
{
    if (! wavesource::isOscillator (sourceIndex) || isDrawing)
        return false;

    const auto current = processor.loadBank (sourceIndex);
    // A full bank refuses a new frame.
    if (current == nullptr || current->frameCount >= kest::Bank::kMaxFrames)
        return false;

    auto bank = copyBankShared (*current);
    const int selected = selectedFrameIndex();
    frameops::insertFrameAfter (*bank, selected, duplicate);
    // The new frame comes right after the selected one and becomes the selection.
    commitBank (std::move (bank), selected + 1, duplicate ? kFrameDuplicated : kSineFrameAdded);
    return true;
}

bool WaveView::removeSelectedFrame()
{
    if (! wavesource::isOscillator (sourceIndex) || isDrawing)
        return false;

    const auto current = processor.loadBank (sourceIndex);
    // The last remaining frame cannot be removed.
    if (current == nullptr || current->frameCount < 2)
        return false;

    auto bank = copyBankShared (*current);
    const int selected = selectedFrameIndex();
    frameops::removeFrame (*bank, selected);
    const int remaining = bank->frameCount;
    // Removing frame 3 of 4 leaves 3 frames and selects frame 2; removing frame 1 selects the
    // frame that moved into its place.
    commitBank (std::move (bank), std::min (remaining - 1, selected), kFrameDeleted);
    return true;
}

bool WaveView::insertMorphFrames (int count, int style, bool matchRms)
{
    if (! wavesource::isOscillator (sourceIndex) || isDrawing)
        return false;

    const auto current = processor.loadBank (sourceIndex);
    const int selected = selectedFrameIndex();
    // The selection is read from the current bank, before the copy is made.
    if (current == nullptr || ! frameops::canInsertMorphFrames (current->frameCount, selected, count, style))
        return false;

    auto bank = copyBankShared (*current);
    frameops::insertMorphFrames (*bank, selected, count, style, matchRms);
    // The selection stays on the first endpoint of the morph.
    commitBank (std::move (bank), selected, kMorphInserted);
    return true;
}

bool WaveView::buildMorphFrames (int startFrame, int endFrame, ConstMorphFrame startWave, ConstMorphFrame endWave, int blends, int style,
                                 bool matchRms)
{
    if (! wavesource::isOscillator (sourceIndex) || isDrawing)
        return false;

    const auto current = processor.loadBank (sourceIndex);
    if (current == nullptr || ! frameops::canBuildMorph (current->frameCount, startFrame, endFrame, startWave, endWave, blends, style))
        return false;

    // buildMorphBank returns the new bank itself, so no copy is made here; the selection moves to
    // the start frame.
    commitBank (frameops::buildMorphBank (*current, startFrame, endFrame, startWave, endWave, blends, style, matchRms), startFrame, kMorphBuilt);
    return true;
}
