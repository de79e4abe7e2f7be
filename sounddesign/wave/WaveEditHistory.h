#pragma once

#include "engine/Bank.h"
#include "engine/ShapeTable.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// One state of a wave view's source: an oscillator's bank with its scan position, or a motion
// source's table. Holding the published objects keeps them alive, so an address seen here is
// never reused by a later publication.
struct WaveEditSnapshot
{
    std::shared_ptr<const kest::Bank> bank;   // empty for a motion source
    std::shared_ptr<const ShapeTable> table;  // empty for an oscillator
    float scan = 0.0f;                        // 0 for a motion source
};

// The undo and redo stacks of one source of a wave view. The history belongs to the data it
// last published: once the source holds another object (a preset load, an import, another
// editor) the old entries describe a sound that is gone, and the next edit starts afresh.
// [message thread]
class WaveEditHistory
{
public:
    static constexpr std::size_t kMaxUndoSteps = 24;

    // Whether `current` still holds the very bank or table this history's last edit left.
    bool matches (const WaveEditSnapshot& current) const noexcept;

    // Before an edit: `before` goes on the undo stack (the oldest falls off past 24) and the
    // redo side is dropped. A history that no longer matches is cleared first.
    void push (const WaveEditSnapshot& before, bool stillValid);

    // After an edit, undo or redo: the state the history now belongs to.
    void finish (const WaveEditSnapshot& after) { lastState = after; }

    // The newest entry, moved off its stack, with `now` put on the other stack; empty when
    // there is none. Validity is the caller's to check first.
    std::optional<WaveEditSnapshot> takeUndo (const WaveEditSnapshot& now);
    std::optional<WaveEditSnapshot> takeRedo (const WaveEditSnapshot& now);

    std::size_t undoSteps() const noexcept { return undoStack.size(); }
    std::size_t redoSteps() const noexcept { return redoStack.size(); }

private:
    std::vector<WaveEditSnapshot> undoStack; // oldest first
    std::vector<WaveEditSnapshot> redoStack;
    WaveEditSnapshot lastState;
};
