/*
 * Keeps bounded undo and redo stacks of snapshots. It decides whether they still apply by
 * comparing the source's current object with the one the last finish recorded.
 */
#include "sounddesign/wave/WaveEditHistory.h"

bool WaveEditHistory::matches (const WaveEditSnapshot& current) const noexcept
{
    // When a bank was recorded, only bank identity counts. The table is compared only otherwise,
    // and a history with neither recorded never matches.
    if (lastState.bank != nullptr)
        return lastState.bank == current.bank;

    return lastState.table != nullptr && lastState.table == current.table;
}

void WaveEditHistory::push (const WaveEditSnapshot& before, bool stillValid)
{
    if (! stillValid)
    {
        undoStack.clear();
        redoStack.clear();
    }

    undoStack.push_back (before);
    // The cap drops the front entry, which is the oldest.
    if (undoStack.size() > kMaxUndoSteps)
        undoStack.erase (undoStack.begin());

    // A new edit always discards the redo branch.
    redoStack.clear();
}

namespace
{
std::optional<WaveEditSnapshot> moveNewest (std::vector<WaveEditSnapshot>& from, std::vector<WaveEditSnapshot>& to, const WaveEditSnapshot& now)
{
    if (from.empty())
        return std::nullopt;

    auto entry = std::move (from.back());
    from.pop_back();
    // now goes onto the opposite stack so the step can be reversed again.
    to.push_back (now);
    return entry;
}
} // namespace

std::optional<WaveEditSnapshot> WaveEditHistory::takeUndo (const WaveEditSnapshot& now)
{
    return moveNewest (undoStack, redoStack, now);
}

std::optional<WaveEditSnapshot> WaveEditHistory::takeRedo (const WaveEditSnapshot& now)
{
    return moveNewest (redoStack, undoStack, now);
}
