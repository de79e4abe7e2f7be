#pragma once

#include "engine/processor/KestProcessor.h"
#include "sounddesign/workshop/WorkshopSnapshot.h"

#include <functional>
#include <vector>

// The workshop's edits of one modulation source and their undo history. A transaction opens
// with a snapshot of the source, changes settings inside host gestures and publishes drawings
// and contours, and closes as one undo step. The source may also change elsewhere (host
// automation, a MIDI-mapped controller, a restored state): whenever the state or shapeRevision
// disagrees with what this object last saw or made, the open transaction is closed and the
// history is dropped without a word, so an undo never writes over a change it did not make.
// [message thread] only; it changes the sound only through the processor's parameter objects
// and publication functions.
class WorkshopTransactions
{
public:
    static constexpr int kHistoryLimit = 24;

    explicit WorkshopTransactions (KestProcessor& processor);
    ~WorkshopTransactions();

    // Another source: commits nothing itself (the caller commits first), empties the history
    // and takes the source's state as the starting point.
    void setSource (int slot);
    int getSource() const noexcept { return slot; }
    const std::vector<int>& getSettingIndices() const noexcept { return settingIndices; }

    WorkshopSnapshot captureSnapshot() const;
    WorkshopSnapshot capturePresetSnapshot() const;

    void beginEdit();
    void commitEdit();
    void setSetting (int parameter, float value);
    void setDrawing (const ShapeTable& drawing);
    void setBreakpoints (const kest::Breakpoints& contour);

    // For a drag: whether its next change may still be applied. A transaction whose sound moved
    // underneath it is committed here, and the answer is false.
    bool transactionStillValid();

    // Drops the history when the source changed elsewhere. Nothing while a transaction is open.
    // Takes the processor's state as the history's base when the source moved outside this
    // history (clearing the history), and says whether it did.
    bool syncHistory();

    // Each commits the open transaction first; they answer whether a snapshot was applied.
    bool undo();
    bool redo();
    void applySnapshot (const WorkshopSnapshot& snapshot);

    // For code that changes the source inside a transaction by its own means: a parameter set
    // without setSetting must have its gesture begun here, and a publication made directly must
    // be noted, or the commit takes it for a change made elsewhere.
    void touchParameter (int parameter);
    void notePublished();

    bool isOpen() const noexcept { return transactionOpen; }
    bool canUndo() const noexcept { return ! transactionOpen && ! undoStack.empty(); }
    bool canRedo() const noexcept { return ! transactionOpen && ! redoStack.empty(); }
    int undoDepth() const noexcept { return static_cast<int> (undoStack.size()); }
    int redoDepth() const noexcept { return static_cast<int> (redoStack.size()); }
    int getKnownRevision() const noexcept { return knownRevision; }

    // Called after every commit (the graph repaints) and after a snapshot was applied (the
    // workshop re-reads what it shows).
    std::function<void()> onCommitted;
    std::function<void()> onApplied;

private:
    WorkshopSnapshot capture (const std::vector<int>& indices) const;
    bool settingsMatch (const WorkshopSnapshot& snapshot) const;
    bool revisionMoved() const noexcept;
    bool isOneShotLfo() const noexcept;
    float currentValue (int parameter) const noexcept;
    void clearHistory() noexcept;

    KestProcessor& processor;
    int slot = 0;
    std::vector<int> settingIndices;
    std::vector<int> touchedParameters;
    std::vector<WorkshopSnapshot> undoStack, redoStack;
    WorkshopSnapshot currentSnapshot, pendingSnapshot;
    int knownRevision = 0;
    bool transactionOpen = false;
    bool shapeTouched = false;

    JUCE_DECLARE_NON_COPYABLE (WorkshopTransactions)
};
