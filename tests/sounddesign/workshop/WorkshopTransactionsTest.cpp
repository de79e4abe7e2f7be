/*
 * Tests WorkshopTransactions, the workshop's undo history over one source's settings, drawing and
 * contour. Edits happen only between beginEdit and commitEdit. Each transaction opens at most one
 * host gesture per parameter and becomes at most one history step. The history is checked against
 * the processor's shape revision and parameter values. A change made elsewhere, found by
 * syncHistory or during an edit, drops the history. A GestureLog listening on the processor checks
 * that every begun gesture ends.
 */
#include "sounddesign/workshop/WorkshopTransactions.h"

#include "engine/ParameterIds.h"
#include "sounddesign/workshop/ContourConversions.h"
#include "sounddesign/workshop/WorkshopSources.h"
#include "support/ContourCompare.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr int kLfo1Slot = 0;
constexpr int kSequencerSlot = 3;
constexpr int kModEnvelope1Slot = 4;

// Host gestures as a host sees them: every begun gesture must end.
struct GestureLog final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begun;
        open.insert (index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ended;
        open.erase (index);
    }

    int begun = 0, ended = 0;
    std::set<int> open;
};

// Divides by the table size, so the ramp stops one step short of +scale.
ShapeTable rampTable (float scale)
{
    ShapeTable drawing {};
    for (int i = 0; i < kShapeTableSize; ++i)
        drawing[static_cast<size_t> (i)] = scale * (-1.0f + 2.0f * (float) i / kShapeTableSize);
    return drawing;
}

// The listener is added in the constructor and removed in the destructor. The members are declared
// so that the processor exists before the history is built on it.
class WorkshopTransactionsTest : public ::testing::Test
{
protected:
    WorkshopTransactionsTest() { processor.addListener (&gestures); }
    ~WorkshopTransactionsTest() override { processor.removeListener (&gestures); }

    float value (int parameter) const { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); }

    // One edit of a setting, as a control makes it.
    void edit (int parameter, float newValue)
    {
        history.beginEdit();
        history.setSetting (parameter, newValue);
        history.commitEdit();
    }

    KestProcessor processor;
    GestureLog gestures;
    WorkshopTransactions history { processor };
};
} // namespace

TEST_F (WorkshopTransactionsTest, KeepsTheNewestTwentyFourSteps)
{
    history.setSource (kLfo1Slot);
    // 25 edits against a limit of 24, so the first step is dropped.
    for (int i = 1; i <= 25; ++i)
        edit (param::lfo1Phase, (float) i / 100.0f);

    EXPECT_EQ (history.undoDepth(), 24);
    EXPECT_NEAR (value (param::lfo1Phase), 0.25f, 1.0e-6f);

    // Undoes until undo reports there is nothing left.
    while (history.undo()) {}

    EXPECT_EQ (history.redoDepth(), 24);
    // The state before the first edit is gone, so the undo floor is the first edit's value, 0.01.
    EXPECT_NEAR (value (param::lfo1Phase), 0.01f, 1.0e-6f) << "the oldest step left is the state after the first edit";
    EXPECT_TRUE (gestures.open.empty());
    EXPECT_EQ (gestures.begun, gestures.ended);

    while (history.redo()) {}
    EXPECT_EQ (history.undoDepth(), 24);
    EXPECT_NEAR (value (param::lfo1Phase), 0.25f, 1.0e-6f);
}

TEST_F (WorkshopTransactionsTest, OneGesturePerParameterAndTransaction)
{
    history.setSource (kLfo1Slot);
    history.beginEdit();
    for (const float phase : { 0.1f, 0.2f, 0.3f })
        history.setSetting (param::lfo1Phase, phase);
    // A second parameter in the same transaction opens a second gesture, while the repeated phase
    // sets open none.
    history.setSetting (param::lfoRate, 100.0f);

    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.open, (std::set<int> { param::lfo1Phase, param::lfoRate }));
    EXPECT_EQ (value (param::lfoRate), 20.0f) << "clamped to the parameter's range";

    history.commitEdit();
    EXPECT_TRUE (gestures.open.empty());
    EXPECT_EQ (history.undoDepth(), 1) << "the whole transaction is one step";
}

TEST_F (WorkshopTransactionsTest, ChangesOutsideATransactionAreIgnored)
{
    history.setSource (kLfo1Slot);
    const auto before = value (param::lfo1Phase);
    // None of these calls is inside beginEdit and commitEdit.
    history.setSetting (param::lfo1Phase, 0.5f);
    history.setDrawing (rampTable (1.0f));
    history.setBreakpoints (breakpointsFromDrawing (rampTable (0.5f), false));

    EXPECT_EQ (value (param::lfo1Phase), before);
    EXPECT_EQ (processor.shapeRevision.load(), history.getKnownRevision());
    EXPECT_EQ (gestures.begun, 0);
}

TEST_F (WorkshopTransactionsTest, AGestureThatEndsWhereItBeganRecordsNothingAndKeepsRedo)
{
    history.setSource (kLfo1Slot);
    edit (param::lfo1Phase, 0.4f);
    edit (param::lfo1Phase, 0.6f);
    ASSERT_TRUE (history.undo());
    ASSERT_EQ (history.redoDepth(), 1);

    // After the undo this is 0.4. The transaction goes to 0.9 and back to it.
    const auto start = value (param::lfo1Phase);
    history.beginEdit();
    history.setSetting (param::lfo1Phase, 0.9f);
    history.setSetting (param::lfo1Phase, start);
    history.commitEdit();

    EXPECT_EQ (history.undoDepth(), 1);
    EXPECT_EQ (history.redoDepth(), 1);

    edit (param::lfo1Phase, 0.7f);
    EXPECT_EQ (history.redoDepth(), 0) << "a real edit empties the redo side";
    EXPECT_EQ (history.undoDepth(), 2);
}

TEST_F (WorkshopTransactionsTest, AHostChangeWhileIdleDropsTheHistoryAtTheNextCheck)
{
    history.setSource (kLfo1Slot);
    edit (param::lfo1Phase, 0.4f);
    ASSERT_TRUE (history.canUndo());

    // A change as a host makes it, outside the history.
    kest::test::setPlain (processor, param::lfoRate, 7.0f);
    // Finds the unexplained value and empties the history.
    history.syncHistory();

    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo());
    EXPECT_NEAR (value (param::lfoRate), 7.0f, 1.0e-4f) << "the outside change stays";
}

TEST_F (WorkshopTransactionsTest, AHostChangeOfAnotherSettingDuringADragInvalidatesItAtItsEnd)
{
    history.setSource (kLfo1Slot);
    edit (param::lfo1Phase, 0.2f);

    history.beginEdit();
    history.setSetting (param::lfo1Phase, 0.3f);
    // Another parameter changes during the open transaction.
    kest::test::setPlain (processor, param::lfoRate, 7.0f);
    history.setSetting (param::lfo1Phase, 0.5f);
    EXPECT_TRUE (history.transactionStillValid()) << "the drag goes on";
    EXPECT_NEAR (value (param::lfo1Phase), 0.5f, 1.0e-6f);
    history.commitEdit();

    // At commit the outside change is found, and both sides of the history are cleared.
    EXPECT_EQ (history.undoDepth(), 0);
    EXPECT_EQ (history.redoDepth(), 0);
    EXPECT_TRUE (gestures.open.empty());
}

TEST_F (WorkshopTransactionsTest, APublicationElsewhereDuringADragClosesItAndDropsTheRest)
{
    history.setSource (kLfo1Slot);
    edit (param::lfo1Phase, 0.2f);

    history.beginEdit();
    history.setSetting (param::lfo1Phase, 0.3f);
    // Publishing slot 2's table raises the processor's shape revision.
    processor.setShapeTable (rampTable (0.5f).data(), 2);

    // This set finds the new revision, commits what came before and drops the 0.8.
    history.setSetting (param::lfo1Phase, 0.8f);
    EXPECT_FALSE (history.isOpen()) << "the change found the sound moved and committed";
    EXPECT_NEAR (value (param::lfo1Phase), 0.3f, 1.0e-6f) << "the change itself was dropped";
    EXPECT_FALSE (history.canUndo());
    EXPECT_TRUE (gestures.open.empty());

    history.beginEdit();
    // A publication after beginEdit: asking whether the transaction is still valid also closes it.
    processor.setShapeTable (rampTable (0.25f).data(), 2);
    EXPECT_FALSE (history.transactionStillValid());
    EXPECT_FALSE (history.isOpen());
}

TEST_F (WorkshopTransactionsTest, LoopLimitsKeepStartBelowEnd)
{
    history.setSource (kModEnvelope1Slot);
    struct Case
    {
        int fixed;
        float fixedValue;
        int edited;
        float asked, expected;
    };
    // Each case sets one limit and asks for the other. For example, with the end at 0.5 a start of
    // 0.9 becomes 0.499, staying 0.001 below. A start of 0.4 under an end of 1.0 is kept as asked.
    const Case cases[] = {
        { param::env1LoopEnd, 0.5f, param::env1LoopStart, 0.9f, 0.499f },
        { param::env1LoopStart, 0.6f, param::env1LoopEnd, 0.3f, 0.601f },
        { param::env1LoopEnd, 1.0f, param::env1LoopStart, 0.4f, 0.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameterTable[static_cast<size_t> (c.edited)].id);
        // Both limits are reset first, so an earlier case cannot constrain this one.
        kest::test::setPlain (processor, param::env1LoopStart, 0.0f);
        kest::test::setPlain (processor, param::env1LoopEnd, 1.0f);
        kest::test::setPlain (processor, c.fixed, c.fixedValue);
        edit (c.edited, c.asked);
        EXPECT_NEAR (value (c.edited), c.expected, 1.0e-5f);
    }
}

TEST_F (WorkshopTransactionsTest, UndoingADrawingRestoresDrawingAndContour)
{
    history.setSource (kLfo1Slot);
    const auto firstDrawing = rampTable (1.0f);
    history.beginEdit();
    history.setDrawing (firstDrawing);
    history.setBreakpoints (breakpointsFromDrawing (firstDrawing, false));
    history.commitEdit();
    // The contour is enabled after the first drawing, so later drawings rebuild it.
    const auto drawnContour = processor.readLfoBreakpoints (kLfo1Slot);
    ASSERT_TRUE (drawnContour.enabled);

    history.beginEdit();
    history.setDrawing (rampTable (-0.5f));
    history.commitEdit();
    ASSERT_EQ (*processor.loadShapeTable (kLfo1Slot), rampTable (-0.5f));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1Slot), breakpointsFromDrawing (rampTable (-0.5f), false)))
        << "an enabled contour follows the drawing";

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (*processor.loadShapeTable (kLfo1Slot), firstDrawing);
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1Slot), drawnContour));
    // The history records the revision of its own undo publication, so the next sync sees no
    // outside change.
    EXPECT_EQ (history.getKnownRevision(), processor.shapeRevision.load()) << "its own publication is no outside change";

    history.syncHistory();
    EXPECT_TRUE (history.canRedo());
}

TEST_F (WorkshopTransactionsTest, OneShotContourEndsOnTheLastSample)
{
    history.setSource (kLfo1Slot);
    // Mode 3 is the one-shot mode.
    kest::test::setPlain (processor, param::lfo1Mode, 3.0f);
    auto enabled = processor.readLfoBreakpoints (kLfo1Slot);
    enabled.enabled = true;
    processor.setLfoBreakpoints (kLfo1Slot, enabled);
    history.syncHistory();

    history.beginEdit();
    history.setDrawing (rampTable (1.0f));
    history.commitEdit();

    const auto contour = processor.readLfoBreakpoints (kLfo1Slot);
    // The contour's point 32, after 32 samples, ends on the last sample's value.
    EXPECT_EQ (contour.points[32].y, rampTable (1.0f)[31]);
}

TEST_F (WorkshopTransactionsTest, UndoWithNothingToUndoStillCommits)
{
    history.setSource (kLfo1Slot);
    const auto phase = value (param::lfo1Phase);
    history.beginEdit();
    // Sets the value it already has, so the transaction holds no change but still opens a gesture.
    history.setSetting (param::lfo1Phase, phase);
    ASSERT_EQ (gestures.open, std::set<int> { param::lfo1Phase });

    // Undo closes the open transaction first and ends its gesture. With nothing changed and
    // nothing recorded, it returns false.
    EXPECT_FALSE (history.undo());
    EXPECT_FALSE (history.isOpen());
    EXPECT_TRUE (gestures.open.empty());
    EXPECT_EQ (value (param::lfo1Phase), phase);

    history.beginEdit();
    history.setSetting (param::lfo1Phase, 0.75f);
    // Redo commits the 0.75 change as a new step. That step has cleared the redo side, so there is
    // nothing to redo.
    EXPECT_FALSE (history.redo());
    EXPECT_FALSE (history.isOpen());
    EXPECT_TRUE (gestures.open.empty());
    EXPECT_EQ (history.undoDepth(), 1) << "the committed transaction is a step of its own";
}

TEST_F (WorkshopTransactionsTest, EachSourceCapturesItsOwnState)
{
    history.setSource (kSequencerSlot);
    auto snapshot = history.captureSnapshot();
    // The sequencer captures 103 values and its table but no breakpoints.
    EXPECT_EQ (snapshot.values.size(), 103u);
    EXPECT_EQ (snapshot.drawing, *processor.loadShapeTable (kSequencerSlot));
    EXPECT_TRUE (kest::test::sameContour (snapshot.breakpoints, kest::Breakpoints {}));
    EXPECT_EQ (history.capturePresetSnapshot().values.size(), 103u);

    history.setSource (kModEnvelope1Slot);
    snapshot = history.captureSnapshot();
    // The envelope captures 11 values but saves only 10 in presets, and it has no drawing.
    EXPECT_EQ (snapshot.values.size(), 11u);
    EXPECT_EQ (snapshot.drawing, ShapeTable {});
    EXPECT_EQ (history.capturePresetSnapshot().values.size(), 10u);

    const auto revision = processor.shapeRevision.load();
    history.beginEdit();
    history.setDrawing (rampTable (1.0f));
    history.setBreakpoints (breakpointsFromDrawing (rampTable (1.0f), false));
    history.commitEdit();
    // Drawing edits on an envelope source publish no table.
    EXPECT_EQ (processor.shapeRevision.load(), revision) << "an envelope has no shape to publish";
}

TEST_F (WorkshopTransactionsTest, SwitchingTheSourceEmptiesTheHistory)
{
    history.setSource (kLfo1Slot);
    edit (param::lfo1Phase, 0.4f);
    ASSERT_TRUE (history.undo());
    history.setSource (kSequencerSlot);
    // Switching to another source clears the redo side as well as the undo side.
    EXPECT_EQ (history.undoDepth() + history.redoDepth(), 0);
}
