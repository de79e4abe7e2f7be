/*
 * Turns the workshop's edits of one source into undoable steps. Each transaction begins by syncing
 * the history and taking a pending snapshot. The set calls then apply settings inside host
 * gestures and publish drawings and contours, and each set call closes the transaction when the
 * shape revision moved without it. The commit compares the pending snapshot with the state now. An
 * untouched change drops the whole history; otherwise the pending snapshot becomes an undo step,
 * capped at kHistoryLimit. currentSnapshot and knownRevision are the baseline that syncHistory
 * checks for changes made elsewhere. undo and redo move snapshots between the two stacks and write
 * them back through applySnapshot.
 */
#include "sounddesign/workshop/WorkshopTransactions.h"

#include "engine/ParameterTable.h"
#include "engine/modulation/ExactValues.h"
#include "sounddesign/workshop/ContourConversions.h"
#include "sounddesign/workshop/WorkshopSources.h"

#include <algorithm>
#include <cmath>

namespace
{
bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}
} // namespace

WorkshopTransactions::WorkshopTransactions (KestProcessor& p)
    : processor (p)
{
    // Gives the object an edit list and a baseline from the start.
    setSource (0);
}

WorkshopTransactions::~WorkshopTransactions()
{
    // No host gesture may outlive the workshop; nobody is left to be told about the commit.
    onCommitted = nullptr;
    onApplied = nullptr;
    // Ends any gestures still open. It does nothing when no transaction is open.
    commitEdit();
}

void WorkshopTransactions::setSource (int newSlot)
{
    jassert (! transactionOpen);
    slot = clampWorkshopSlot (newSlot);
    clearHistory();
    settingIndices = getEditSettingList (slot);
    // The revision is read before the capture, so a publication between the two still shows as
    // moved later.
    knownRevision = processor.shapeRevision.load();
    currentSnapshot = captureSnapshot();
}

// Values follow the order of indices. The drawing is filled only when the slot has a table and the
// processor returns one, and the breakpoints only for LFOs.
WorkshopSnapshot WorkshopTransactions::capture (const std::vector<int>& indices) const
{
    WorkshopSnapshot snapshot;
    snapshot.values.reserve (indices.size());
    for (const int parameter : indices)
        snapshot.values.push_back (currentValue (parameter));

    if (hasShapeTable (slot))
        if (const auto table = processor.loadShapeTable (slot))
            snapshot.drawing = *table;

    if (isLfoSlot (slot))
        snapshot.breakpoints = processor.readLfoBreakpoints (slot);

    return snapshot;
}

WorkshopSnapshot WorkshopTransactions::captureSnapshot() const
{
    return capture (settingIndices);
}

WorkshopSnapshot WorkshopTransactions::capturePresetSnapshot() const
{
    return capture (getPresetSettingList (slot));
}

void WorkshopTransactions::beginEdit()
{
    // Commits the previous transaction first, so two gestures never merge into one step.
    if (transactionOpen)
        commitEdit();

    // A change made elsewhere since the last commit clears the history here instead of entering
    // this step.
    syncHistory();
    pendingSnapshot = captureSnapshot();
    transactionOpen = true;
    shapeTouched = false;
    touchedParameters.clear();
}

void WorkshopTransactions::commitEdit()
{
    if (! transactionOpen)
        return;

    transactionOpen = false;
    const auto now = captureSnapshot();
    // A revision moved without notePublished means a publication this object did not make.
    bool valid = ! revisionMoved();

    // A setting this transaction did not touch moved meanwhile: someone else changed the source.
    for (size_t i = 0; i < settingIndices.size(); ++i)
        if (! kest::dsp::exactlyEquals (pendingSnapshot.values[i], now.values[i])
            && ! contains (touchedParameters, settingIndices[i]))
            valid = false;

    // When this transaction published, any drawing or contour difference counts as its own.
    if (! shapeTouched
        && (pendingSnapshot.drawing != now.drawing || ! breakpointsEqual (pendingSnapshot.breakpoints, now.breakpoints)))
        valid = false;

    // Ends every gesture touchParameter began, even when the step is invalid, so the host is never
    // left with an open gesture.
    for (const int parameter : touchedParameters)
        processor.parameterObjects[static_cast<size_t> (parameter)]->endChangeGesture();
    touchedParameters.clear();

    if (! valid)
    {
        clearHistory();
    }
    else if (! snapshotsEqual (pendingSnapshot, now))
    {
        // A gesture that ends where it began is no step, and keeps what can be redone.
        undoStack.push_back (std::move (pendingSnapshot));
        redoStack.clear();
        // Adding a 25th entry drops the oldest, keeping 24.
        if (undoStack.size() > static_cast<size_t> (kHistoryLimit))
            undoStack.erase (undoStack.begin());
    }

    // The new baseline that syncHistory compares against.
    currentSnapshot = now;
    knownRevision = processor.shapeRevision.load();

    if (onCommitted)
        onCommitted();
}

void WorkshopTransactions::setSetting (int parameter, float value)
{
    if (! transactionOpen || parameter < 0 || parameter >= kNumParameters)
        return;

    // The value is dropped and the transaction closes; later calls return early until beginEdit
    // runs again.
    if (revisionMoved())
    {
        commitEdit();
        return;
    }

    // A value that is no number has no place in the range to be clamped into.
    if (! std::isfinite (value))
        return;

    const auto& row = parameterTable[static_cast<size_t> (parameter)];
    // If the minimum is 0 and the maximum 1, then 1.7 becomes 1.
    value = std::clamp (value, row.minValue, row.maxValue);

    // With the loop end at 0.5, a start of 0.7 becomes 0.499. A loop end is pushed up to its start
    // plus the gap in the same way.
    if (const int end = loopEndOfStart (parameter); end >= 0)
        value = std::min (value, currentValue (end) - kWorkshopLoopGap);
    if (const int start = loopStartOfEnd (parameter); start >= 0)
        value = std::max (value, currentValue (start) + kWorkshopLoopGap);

    // Begins the gesture before the value changes, so the change lies inside it.
    touchParameter (parameter);
    auto* object = processor.parameterObjects[static_cast<size_t> (parameter)];
    object->setValueNotifyingHost (object->convertTo0to1 (value));
}

void WorkshopTransactions::setDrawing (const ShapeTable& drawing)
{
    if (! transactionOpen)
        return;

    if (revisionMoved())
    {
        commitEdit();
        return;
    }

    // On envelope slots the drawing is ignored, but the transaction stays open.
    if (! hasShapeTable (slot))
        return;

    processor.setShapeTable (drawing.data(), slot);

    // The contour plays while enabled, so it follows the drawing.
    if (isLfoSlot (slot) && processor.readLfoBreakpoints (slot).enabled)
        processor.setLfoBreakpoints (slot, breakpointsFromDrawing (drawing, isOneShotLfo()));

    // Adopts the new revision, so this object's own publication is not taken for an outside
    // change.
    notePublished();
}

void WorkshopTransactions::setBreakpoints (const kest::Breakpoints& contour)
{
    if (! transactionOpen)
        return;

    if (revisionMoved())
    {
        commitEdit();
        return;
    }

    if (! isLfoSlot (slot))
        return;

    processor.setLfoBreakpoints (slot, contour);
    notePublished();
}

bool WorkshopTransactions::transactionStillValid()
{
    if (! transactionOpen)
        return false;

    if (! revisionMoved())
        return true;

    commitEdit();
    return false;
}

bool WorkshopTransactions::syncHistory()
{
    if (transactionOpen)
        return false;

    // A drawing or contour changes only by a publication, which moves the revision; with the
    // revision where it was, the settings are compared where they stand and an unchanged source
    // costs no snapshot.
    if (! revisionMoved() && settingsMatch (currentSnapshot))
        return false;

    auto now = captureSnapshot();
    // A moved revision clears the history even when the snapshots compare equal.
    if (revisionMoved() || ! snapshotsEqual (now, currentSnapshot))
    {
        clearHistory();
        currentSnapshot = std::move (now);
        knownRevision = processor.shapeRevision.load();
        return true;
    }
    return false;
}

bool WorkshopTransactions::settingsMatch (const WorkshopSnapshot& snapshot) const
{
    // A snapshot taken from another list fails here, which forces a full capture.
    if (snapshot.values.size() != settingIndices.size())
        return false;

    for (size_t i = 0; i < settingIndices.size(); ++i)
        if (! kest::dsp::exactlyEquals (snapshot.values[i], currentValue (settingIndices[i])))
            return false;
    return true;
}

bool WorkshopTransactions::undo()
{
    commitEdit();
    // This may clear the history, in which case nothing is undone.
    syncHistory();
    if (undoStack.empty())
        return false;

    // The state now becomes the redo entry, so redo returns exactly here.
    redoStack.push_back (captureSnapshot());
    const auto snapshot = std::move (undoStack.back());
    undoStack.pop_back();
    applySnapshot (snapshot);
    return true;
}

bool WorkshopTransactions::redo()
{
    commitEdit();
    syncHistory();
    if (redoStack.empty())
        return false;

    // No limit here: undo and redo only move entries between the two stacks, which together
    // never hold more than the limit.
    undoStack.push_back (captureSnapshot());
    const auto snapshot = std::move (redoStack.back());
    redoStack.pop_back();
    applySnapshot (snapshot);
    return true;
}

void WorkshopTransactions::applySnapshot (const WorkshopSnapshot& snapshot)
{
    jassert (! transactionOpen);

    // The shorter of the two lengths bounds the loop when they differ.
    const auto count = std::min (settingIndices.size(), snapshot.values.size());
    for (size_t i = 0; i < count; ++i)
    {
        const int parameter = settingIndices[i];
        // An unchanged setting gets no gesture and no host notification.
        if (kest::dsp::exactlyEquals (currentValue (parameter), snapshot.values[i]))
            continue;

        auto* object = processor.parameterObjects[static_cast<size_t> (parameter)];
        object->beginChangeGesture();
        object->setValueNotifyingHost (object->convertTo0to1 (snapshot.values[i]));
        object->endChangeGesture();
    }

    if (hasShapeTable (slot))
    {
        const auto table = processor.loadShapeTable (slot);
        // The table is written only when it is missing or differs, which avoids a needless
        // publication.
        if (table == nullptr || *table != snapshot.drawing)
            processor.setShapeTable (snapshot.drawing.data(), slot);
    }

    if (isLfoSlot (slot))
        processor.setLfoBreakpoints (slot, snapshot.breakpoints);

    // Re-captures and adopts the revision, so the publications just made do not count as outside
    // changes.
    currentSnapshot = captureSnapshot();
    knownRevision = processor.shapeRevision.load();

    if (onApplied)
        onApplied();
}

void WorkshopTransactions::touchParameter (int parameter)
{
    // A parameter gets one gesture per transaction, however many times it is set.
    if (! transactionOpen || contains (touchedParameters, parameter))
        return;

    processor.parameterObjects[static_cast<size_t> (parameter)]->beginChangeGesture();
    touchedParameters.push_back (parameter);
}

void WorkshopTransactions::notePublished()
{
    knownRevision = processor.shapeRevision.load();
    shapeTouched = true;
}

bool WorkshopTransactions::revisionMoved() const noexcept
{
    // Any difference counts, not only an increase.
    return processor.shapeRevision.load() != knownRevision;
}

bool WorkshopTransactions::isOneShotLfo() const noexcept
{
    // A mode value above 2.5 means the mode parameter is 3.
    return currentValue (lfoModeParameter (slot)) > kWorkshopOneShotThreshold;
}

float WorkshopTransactions::currentValue (int parameter) const noexcept
{
    return processor.rawParameterValues[static_cast<size_t> (parameter)]->load();
}

void WorkshopTransactions::clearHistory() noexcept
{
    undoStack.clear();
    redoStack.clear();
}
