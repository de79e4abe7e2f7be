/*
 * Exercises the wave view's frame edits, shape loading and undo history without a window, using a
 * view on oscillator A of its own processor. Each edit goes through the view and is checked
 * against the bank or shape table the processor then publishes, the revision counter, the selected
 * frame and the scan parameter that follows it. useBank publishes a known bank and selects a
 * frame, so every test starts from fixed samples; blend builds the expected morph frames. A
 * refused operation must leave the same published bank object, the revision and the history
 * unchanged.
 */
#include "engine/generators/ShapeGenerators.h"
#include "sounddesign/wave/FrameOperations.h"
#include "sounddesign/wave/MorphFrameGenerator.h"
#include "sounddesign/wave/WaveSource.h"
#include "sounddesign/wave/WaveView.h"
#include "WaveViewTestSupport.h"

#include <gtest/gtest.h>

// Frame operations, shape loading and the per-source histories, on a real processor. The view
// needs no window for these: they read and publish through the processor alone.

namespace
{
using namespace wavetest;

class WaveViewEdits : public ::testing::Test
{
protected:
    // The size gives the plot a real area; it matches the view's place on the editor canvas,
    // 537×126.
    WaveViewEdits() { view.setSize (537, 126); }

    // A bank of frameCount distinct frames on oscillator A with frame `selected` chosen.
    std::shared_ptr<const kest::Bank> useBank (int frameCount, int selected)
    {
        std::shared_ptr<const kest::Bank> bank = distinctBank (frameCount);
        // The bank is published before selectFrame, so the selection indexes the new frame count.
        processor.setBank (0, bank);
        view.selectFrame (selected);
        return bank;
    }

    std::shared_ptr<const kest::Bank> bankA() const { return processor.loadBank (0); }
    int revision() const { return processor.shapeRevision.load(); }

    KestProcessor processor;
    // Members are built in declaration order, so the processor exists before this view on source 0
    // is built.
    WaveView view { processor, 0 };
    // onMessage is not wired by default; tests that check messages attach it themselves.
    juce::StringArray messages;
};

std::array<float, kest::Bank::kFrameSize> blend (const kest::Bank& bank, int from, int to, float position, int style)
{
    std::array<float, kest::Bank::kFrameSize> result {};
    // This is the reference for the morph insert test; the trailing true matches the true passed
    // to insertMorphFrames there.
    generateMorphFrame (result, bank.samples[from], bank.samples[to], position, style, true);
    return result;
}
} // namespace

TEST_F (WaveViewEdits, DuplicatingFrame3Of5SelectsTheCopy)
{
    const auto old = useBank (5, 3);
    const int before = revision();

    // Duplicating frame 3 puts the copy right after it, at index 4, and moves the old frame 4 to
    // 5. The scan follows the copy: 4 / (6 − 1) = 0.8.
    ASSERT_TRUE (view.appendFrame (true));
    const auto bank = bankA();
    EXPECT_EQ (revision(), before + 1) << "one publication";
    EXPECT_EQ (bank->frameCount, 6);
    EXPECT_TRUE (sameSamples (bank->samples[3], old->samples[3]));
    EXPECT_TRUE (sameSamples (bank->samples[4], old->samples[3]));
    EXPECT_TRUE (sameSamples (bank->samples[5], old->samples[4]));
    EXPECT_EQ (view.selectedFrameIndex(), 4);
    EXPECT_NEAR (parameter (processor, param::aScan), 0.8f, 1e-6f);

    // A plain new frame is one cycle of sine.
    ASSERT_TRUE (view.appendFrame (false));
    EXPECT_EQ (bankA()->frameCount, 7);
    EXPECT_EQ (view.selectedFrameIndex(), 5);
    EXPECT_NEAR (bankA()->samples[5][256], 1.0f, 1e-6f);
    EXPECT_NEAR (bankA()->samples[5][768], -1.0f, 1e-6f);
}

TEST_F (WaveViewEdits, DeletingAFrameSelectsItsPlaceOrTheNewLastFrame)
{
    const auto old = useBank (4, 3);
    // Deleting the last of four frames selects the new last frame, 2, and the freed slot 3 reads
    // as all zeros.
    ASSERT_TRUE (view.removeSelectedFrame());
    EXPECT_EQ (bankA()->frameCount, 3);
    EXPECT_EQ (view.selectedFrameIndex(), 2);
    EXPECT_TRUE (std::all_of (std::begin (bankA()->samples[3]), std::end (bankA()->samples[3]), [] (float s) { return juce::exactlyEqual (s, 0.0f); }));

    // Deleting a middle frame moves the next frame into its place and keeps the selected index.
    useBank (4, 1);
    ASSERT_TRUE (view.removeSelectedFrame());
    EXPECT_TRUE (sameSamples (bankA()->samples[1], old->samples[2]));
    EXPECT_EQ (view.selectedFrameIndex(), 1);
}

TEST_F (WaveViewEdits, InsertingMorphFramesKeepsTheSelectedFrameAndMovesTheNextOneOn)
{
    const auto old = useBank (4, 2);
    // Three blends between frames 2 and 3 sit at positions 1/4, 2/4 and 3/4, so the bank grows
    // from 4 to 7 frames and the old frame 3 moves to index 6.
    ASSERT_TRUE (view.insertMorphFrames (3, spectralBlend, true));

    const auto bank = bankA();
    ASSERT_EQ (bank->frameCount, 7);
    for (int f = 0; f <= 2; ++f)
        EXPECT_TRUE (sameSamples (bank->samples[f], old->samples[f])) << f;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE (sameSamples (bank->samples[2 + i], blend (*old, 2, 3, static_cast<float> (i) / 4.0f, spectralBlend).data())) << i;
    EXPECT_TRUE (sameSamples (bank->samples[6], old->samples[3]));
    EXPECT_EQ (view.selectedFrameIndex(), 2);
}

TEST_F (WaveViewEdits, BuildingAMorphReplacesTheSpanWithEndpointsAndBlends)
{
    const auto old = useBank (4, 0);
    std::array<float, kest::Bank::kFrameSize> startWave {}, endWave {};
    for (size_t n = 0; n < startWave.size(); ++n)
    {
        startWave[n] = n < 512 ? 0.5f : -0.5f;
        endWave[n] = std::sin (2.0f * std::numbers::pi_v<float> * static_cast<float> (n) / 1024.0f);
    }

    // Frames 1 to 2 are replaced by the start wave, three linear blends and the end wave: 4 − 2 +
    // 5 = 7 frames. The middle blend, frame 3, sits at 0.5, the plain average, and the selection
    // moves to the first frame of the span.
    ASSERT_TRUE (view.buildMorphFrames (1, 2, startWave, endWave, 3, linearBlend, false));
    const auto bank = bankA();
    ASSERT_EQ (bank->frameCount, 7);
    EXPECT_TRUE (sameSamples (bank->samples[0], old->samples[0]));
    EXPECT_TRUE (sameSamples (bank->samples[1], startWave.data()));
    EXPECT_NEAR (bank->samples[3][100], 0.5f * startWave[100] + 0.5f * endWave[100], 1e-6f);
    EXPECT_TRUE (sameSamples (bank->samples[5], endWave.data()));
    EXPECT_TRUE (sameSamples (bank->samples[6], old->samples[3]));
    EXPECT_EQ (view.selectedFrameIndex(), 1);
}

TEST_F (WaveViewEdits, RefusedFrameOperationsChangeNothing)
{
    // wave is all zeros; loud has a single sample of 1.02, above full scale.
    std::array<float, kest::Bank::kFrameSize> wave {}, loud {};
    loud[7] = 1.02f;

    struct Case
    {
        const char* what;
        int frameCount;
        int selected;
        std::function<bool (WaveView&)> operation;
    };

    // Limits, case by case: a bank never exceeds 16 frames and never drops below one. A morph
    // needs a frame after the selected one, and 7 + 10 = 17 is too many. Zero blends and
    // numMorphStyles as a style are refused. A span needs start ≤ end with end inside the bank,
    // and 15 blends is too many. Replacing frame 2 of 16 with a start, one blend and an end would
    // give 18 frames, and an endpoint sample of 1.02 is refused.
    const Case cases[] {
        { "deleting the only frame", 1, 0, [] (WaveView& v) { return v.removeSelectedFrame(); } },
        { "a 17th frame", 16, 3, [] (WaveView& v) { return v.appendFrame (true); } },
        { "morph frames after the last frame", 4, 3, [] (WaveView& v) { return v.insertMorphFrames (1, linearBlend, false); } },
        { "10 morph frames into 7 frames", 7, 2, [] (WaveView& v) { return v.insertMorphFrames (10, linearBlend, false); } },
        { "no morph frames", 4, 1, [] (WaveView& v) { return v.insertMorphFrames (0, linearBlend, false); } },
        { "an unknown style", 4, 1, [] (WaveView& v) { return v.insertMorphFrames (2, numMorphStyles, false); } },
        { "a morph ending before it starts", 4, 0, [&] (WaveView& v) { return v.buildMorphFrames (2, 1, wave, wave, 3, 0, false); } },
        { "a morph past the last frame", 4, 0, [&] (WaveView& v) { return v.buildMorphFrames (1, 4, wave, wave, 3, 0, false); } },
        { "15 blends", 2, 0, [&] (WaveView& v) { return v.buildMorphFrames (0, 1, wave, wave, 15, 0, false); } },
        { "a morph beyond 16 frames", 16, 0, [&] (WaveView& v) { return v.buildMorphFrames (2, 2, wave, wave, 1, 0, false); } },
        { "an endpoint above full scale", 4, 0, [&] (WaveView& v) { return v.buildMorphFrames (1, 2, wave, loud, 3, 0, false); } },
    };

    for (const auto& c : cases)
    {
        const auto bank = useBank (c.frameCount, c.selected);
        const int before = revision();
        EXPECT_FALSE (c.operation (view)) << c.what;
        EXPECT_EQ (revision(), before) << c.what;
        // This compares pointers: the same bank object must still be published, not an equal copy.
        EXPECT_EQ (bankA(), bank) << c.what;
        EXPECT_FALSE (view.canUndoWaveEdit()) << c.what;
    }

    // On a motion source every frame operation is refused, and so are shape indices 10 and -1.
    WaveView motion { processor, WaveView::kFirstMotionSource };
    EXPECT_FALSE (motion.appendFrame (true));
    EXPECT_FALSE (motion.removeSelectedFrame());
    EXPECT_FALSE (motion.insertMorphFrames (1, linearBlend, false));
    EXPECT_FALSE (motion.loadShapeIntoSource (10));
    EXPECT_FALSE (motion.loadShapeIntoSource (-1));
}

TEST_F (WaveViewEdits, TwentyFiveEditsKeep24UndoStepsAndUndoRedoWalkThem)
{
    WaveView lfo { processor, WaveView::kFirstMotionSource };
    lfo.onMessage = [this] (const juce::String& m) { messages.add (m); };
    const auto original = processor.loadShapeTable (0);

    for (int edit = 0; edit < 25; ++edit)
        ASSERT_TRUE (lfo.loadShapeIntoSource (edit % 9 + 1));
    EXPECT_EQ (messages[0], "Motion shape loaded. Draw to customise; Undo to restore.");

    // The history keeps 24 steps, so the undo point of the first edit has been dropped.
    for (int step = 0; step < 24; ++step)
    {
        ASSERT_TRUE (lfo.canUndoWaveEdit()) << step;
        lfo.undoWaveEdit();
    }
    EXPECT_FALSE (lfo.canUndoWaveEdit());
    const int revisionAtOldest = revision();
    lfo.undoWaveEdit();
    EXPECT_EQ (revision(), revisionAtOldest) << "the 25th undo does nothing";
    EXPECT_NE (*processor.loadShapeTable (0), *original) << "the first edit's undo point fell off";
    EXPECT_EQ (messages.strings.getLast(), "Wave edit undone.");

    lfo.redoWaveEdit();
    EXPECT_EQ (messages.strings.getLast(), "Wave edit restored.");
    // After one redo, steps remain on the redo side, since 24 were undone.
    EXPECT_TRUE (lfo.canRedoWaveEdit());

    // A new edit discards the redo side.
    ASSERT_TRUE (lfo.loadShapeIntoSource (0));
    EXPECT_FALSE (lfo.canRedoWaveEdit());
}

TEST_F (WaveViewEdits, AnOutsidePublicationDisablesUndo)
{
    useBank (4, 0);
    ASSERT_TRUE (view.appendFrame (true));
    ASSERT_TRUE (view.canUndoWaveEdit());

    // A default bank published from outside invalidates the history, and undo then leaves that
    // bank in place.
    processor.setBank (0, makeDefaultBank());
    const auto outside = bankA();
    EXPECT_FALSE (view.canUndoWaveEdit());
    view.undoWaveEdit();
    EXPECT_EQ (bankA(), outside);

    // A scan move alone keeps the history.
    ASSERT_TRUE (view.appendFrame (false));
    // Moving the scan changes a parameter but publishes no bank, so the history survives.
    setParameter (processor, param::aScan, 0.0f);
    EXPECT_TRUE (view.canUndoWaveEdit());

    // Another source's history is its own: B, then back to A.
    view.setSourceIndex (1);
    EXPECT_FALSE (view.canUndoWaveEdit());
    view.setSourceIndex (0);
    EXPECT_TRUE (view.canUndoWaveEdit());
}

TEST_F (WaveViewEdits, UndoBringsTheScanBackInsideOneHostGesture)
{
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        // The recorder logs value changes and gesture begin and end on the scan parameter, which
        // shows whether the undo wraps its scan change in one gesture.
        void parameterValueChanged (int, float value) override { events.add ("value " + juce::String (value, 3)); }
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
        juce::StringArray events;
    } recorder;

    const auto old = useBank (4, 2);
    // Duplicating frame 2 of 4 selects the copy at index 3, so the undo must move the scan back to
    // frame 2: 2 / 3 ≈ 0.667.
    ASSERT_TRUE (view.appendFrame (true));
    EXPECT_EQ (view.selectedFrameIndex(), 3);

    auto* scan = processor.parameterObjects[param::aScan];
    scan->addListener (&recorder);
    view.undoWaveEdit();
    scan->removeListener (&recorder);

    EXPECT_EQ (recorder.events, juce::StringArray ({ "begin", "value 0.667", "end" }));
    EXPECT_EQ (bankA()->frameCount, 4);
    EXPECT_NE (bankA(), old) << "an undo publishes a copy";
    EXPECT_TRUE (sameSamples (bankA()->samples[3], old->samples[3]));
    EXPECT_EQ (view.selectedFrameIndex(), 2);
}

TEST_F (WaveViewEdits, Steps4InASixStepSequencerRepeatsEverySixValues)
{
    setParameter (processor, param::seqSteps, 6.0f);
    WaveView steps { processor, WaveView::kSequencerSource };
    ASSERT_TRUE (steps.loadShapeIntoSource (5));

    // With six steps, the first six entries are sampled at k / 6, and every later entry repeats
    // them with period 6.
    const auto table = *processor.loadShapeTable (3);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (table[static_cast<size_t> (k)], basicShape (5, k / 6.0, true)) << k;
    for (int k = 6; k < kShapeTableSize; ++k)
        EXPECT_EQ (table[static_cast<size_t> (k)], table[static_cast<size_t> (k % 6)]) << k;

    juce::Array<float> levels;
    for (int k = 0; k < 6; ++k)
        levels.addIfNotAlreadyThere (table[static_cast<size_t> (k)]);
    EXPECT_EQ (levels.size(), 4) << "a four-level staircase";
}

TEST_F (WaveViewEdits, AShapeLoadsIntoTheSelectedFrameOnly)
{
    const auto old = useBank (3, 1);
    view.onMessage = [this] (const juce::String& m) { messages.add (m); };
    // Shape 2 is loaded into the selected frame 1 only.
    ASSERT_TRUE (view.loadShapeIntoSource (2));

    const auto bank = bankA();
    EXPECT_EQ (messages.strings.getLast(), "Shape loaded into selected frame. Other frames preserved.");
    EXPECT_TRUE (sameSamples (bank->samples[0], old->samples[0]));
    EXPECT_TRUE (sameSamples (bank->samples[2], old->samples[2]));
    // The saw, finished: centred on its mean.
    EXPECT_NEAR (bank->samples[1][512] - bank->samples[1][0], 1.0f, 1e-5f);
    EXPECT_EQ (view.selectedFrameIndex(), 1);
}

TEST_F (WaveViewEdits, AContourDrivenLfoRefusesShapesAndItsHistory)
{
    WaveView lfo { processor, -2 };
    lfo.onMessage = [this] (const juce::String& m) { messages.add (m); };
    // The test pairs source -2 with LFO breakpoints index 1. Once that contour is on, the earlier
    // undo step is refused, and a further load is refused with a message.
    ASSERT_TRUE (lfo.loadShapeIntoSource (1));
    ASSERT_TRUE (lfo.canUndoWaveEdit());

    auto contour = processor.readLfoBreakpoints (1);
    contour.enabled = true;
    processor.setLfoBreakpoints (1, contour);

    EXPECT_FALSE (lfo.canUndoWaveEdit());
    EXPECT_FALSE (lfo.loadShapeIntoSource (1));
    EXPECT_EQ (messages.strings.getLast(), "Use Expand and convert to drawing before loading a drawing shape.");
}
