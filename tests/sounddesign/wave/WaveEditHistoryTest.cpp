/*
 * Checks WaveEditHistory, the undo and redo store for wave edits, through its push, finish,
 * takeUndo and matches calls. Each edit pushes the snapshot taken before it, together with whether
 * the history still belongs to that snapshot. After the edit, finish records the snapshot that
 * resulted. matches compares snapshots by their shared table object, not by sample values.
 */
#include "sounddesign/wave/WaveEditHistory.h"

#include <gtest/gtest.h>

namespace
{
// The first sample tags the snapshot, and each call makes a new shared table, so two calls never
// share an object even when their values are equal.
WaveEditSnapshot tableSnapshot (float first)
{
    ShapeTable table {};
    table[0] = first;
    return { {}, std::make_shared<const ShapeTable> (table), 0.0f };
}
} // namespace

TEST (WaveEditHistory, KeepsTheNewest24StepsAndANewEditDropsTheRedoSide)
{
    WaveEditHistory history;
    auto current = tableSnapshot (0.0f);

    // Twenty-five edits are one more than the 24 steps kept, so the state from before the first
    // edit is dropped.
    for (int edit = 1; edit <= 25; ++edit)
    {
        history.push (current, history.matches (current));
        current = tableSnapshot (static_cast<float> (edit));
        history.finish (current);
    }
    EXPECT_EQ (history.undoSteps(), 24u);

    // The oldest kept step is the state after the first edit.
    std::optional<WaveEditSnapshot> entry;
    for (int step = 0; step < 24; ++step)
    {
        entry = history.takeUndo (current);
        ASSERT_TRUE (entry.has_value());
        current = *entry;
        history.finish (current);
    }
    // After all 24 undos the oldest reachable state is the one tagged 1; the state tagged 0 is
    // gone, and a further undo returns nothing.
    EXPECT_EQ ((*entry->table)[0], 1.0f);
    EXPECT_FALSE (history.takeUndo (current).has_value());
    EXPECT_EQ (history.redoSteps(), 24u);

    // A new edit after undoing clears every redo step and leaves only itself on the undo side.
    history.push (current, history.matches (current));
    EXPECT_EQ (history.redoSteps(), 0u);
    EXPECT_EQ (history.undoSteps(), 1u);
}

TEST (WaveEditHistory, BelongsToTheObjectItLastLeftNotToEqualValues)
{
    WaveEditHistory history;
    const auto before = tableSnapshot (0.0f);
    const auto after = tableSnapshot (1.0f);

    EXPECT_FALSE (history.matches (after)) << "an empty history belongs to nothing";
    history.push (before, false);
    history.finish (after);
    EXPECT_TRUE (history.matches (after));

    // The same values published again are another object: someone else changed the source.
    const auto republished = tableSnapshot (1.0f);
    EXPECT_FALSE (history.matches (republished));

    // The next edit then starts afresh.
    history.push (republished, history.matches (republished));
    // Pushing with matches false discards the earlier step, leaving only the republished snapshot
    // to undo to.
    EXPECT_EQ (history.undoSteps(), 1u);
    EXPECT_EQ (history.takeUndo (republished)->table, republished.table);
}
