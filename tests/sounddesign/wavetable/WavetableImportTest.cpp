#include "support/EditorFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

// The editor's wavetable import from the chosen file onwards, on a real processor, with WAV files
// the tests write themselves. The file dialog is never shown: the chosen file is handed over as
// the dialog's callback would hand it.

namespace
{
class EditorWavetableImport : public EditorFixture
{
protected:
    EditorWavetableImport() { folder.createDirectory(); }
    ~EditorWavetableImport() override { folder.deleteRecursively(); }

    // A mono WAV of the given length: one cycle of a sine per 256 samples, so every frame size
    // sees a wave.
    juce::File writeWav (const juce::String& name, int samples)
    {
        const auto file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, samples);
        for (int i = 0; i < samples; ++i)
            buffer.setSample (0, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i % 256) / 256.0f));
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
        return file;
    }

    void chooseFrameSizeId (int id) { KestEditorTestAccess::importFrameSizeBox (*editor).setSelectedId (id, juce::sendNotificationSync); }

    void choose (const juce::File& file, int oscillator)
    {
        KestEditorTestAccess::wavetableFileChosen (*editor, file, oscillator, KestEditorTestAccess::importFrameSize (*editor));
    }

    juce::String status() { return component<juce::Label> ("statusMessage").getText(); }

    const juce::File folder = kest::test::uniqueTempFolder ("korvane-wavetable-import");
};
} // namespace

TEST_F (EditorWavetableImport, ChosenFilesLoadWholeFramesOrLeaveTheSoundWithTheImportersReason)
{
    openEditor();
    chooseFrameSizeId (3);

    juce::File text = folder.getChildFile ("x.wav");
    text.replaceWithText ("this is no audio file, whatever its name says");

    struct Case
    {
        const char* what;
        juce::File file;
        int oscillator;
        const char* status;
        int frames; // after the import, 0 when the bank must stay as it was
    };
    const Case cases[] {
        { "two frames of 1024", writeWav ("two.wav", 2 * 1024), 0, "Wavetable imported. Frames are embedded when you save.", 2 },
        { "one and a half frames", writeWav ("half.wav", 1536), 0, "Use 1-16 complete frames of the selected size (no partial frames).", 0 },
        { "text saved as x.wav", text, 1, "Cannot read audio file.", 0 },
        { "sixteen frames into B", writeWav ("sixteen.wav", 16 * 1024), 1, "Wavetable imported. Frames are embedded when you save.", 16 },
        { "seventeen frames", writeWav ("seventeen.wav", 17 * 1024), 1, "Use 1-16 complete frames of the selected size (no partial frames).", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bankBefore = processor.loadBank (c.oscillator);
        const auto revisionBefore = processor.shapeRevision.load();

        choose (c.file, c.oscillator);

        EXPECT_EQ (status(), c.status);
        if (c.frames > 0)
        {
            EXPECT_EQ (processor.loadBank (c.oscillator)->frameCount, c.frames);
            EXPECT_EQ (processor.shapeRevision.load(), revisionBefore + 1) << "one publication";
        }
        else
        {
            EXPECT_EQ (processor.loadBank (c.oscillator), bankBefore);
            EXPECT_EQ (processor.shapeRevision.load(), revisionBefore);
        }
    }
}

TEST_F (EditorWavetableImport, ACancelledDialogChangesNothingAndSaysNothing)
{
    openEditor();
    component<juce::Label> ("statusMessage").setText ("earlier message", juce::dontSendNotification);
    const auto bankBefore = processor.loadBank (0);
    const auto revisionBefore = processor.shapeRevision.load();

    choose (juce::File(), 0);

    EXPECT_EQ (status(), "earlier message");
    EXPECT_EQ (processor.loadBank (0), bankBefore);
    EXPECT_EQ (processor.shapeRevision.load(), revisionBefore);
}

TEST_F (EditorWavetableImport, TheFrameSizeBoxChoosesTheSamplesPerFrame)
{
    openEditor();
    struct Case
    {
        int id, frameSize;
    };
    for (const auto c : { Case { 1, 256 }, Case { 2, 512 }, Case { 3, 1024 }, Case { 4, 2048 } })
    {
        SCOPED_TRACE (c.id);
        chooseFrameSizeId (c.id);
        EXPECT_EQ (KestEditorTestAccess::importFrameSize (*editor), c.frameSize);

        // Three frames at this size are three frames, and so 1.5 or 6 at its neighbours.
        choose (writeWav ("three-" + juce::String (c.id) + ".wav", 3 * c.frameSize), 0);
        EXPECT_EQ (processor.loadBank (0)->frameCount, 3);
    }
}
