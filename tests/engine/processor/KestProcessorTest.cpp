/*
 * Checks KestProcessor as a host meets it: its fixed answers about name, programs, latency, buses
 * and editor, and the effect of prepareToPlay on the sample rate, the parameter snapshot and the
 * unison engines. It also covers the tail length from the effect switches, the system information
 * text and wavetable import. KestProcessorProbe reaches the engines and shape store, and setPlain
 * sets parameters by plain value. Most tests build a fresh processor. The running figures read
 * here appear after prepareToPlay or processBlock, and releaseResources clears them.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "support/KestProcessorProbe.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using kest::test::setPlain;
} // namespace

// Construction alone must publish the banks, tables and contours and build the parameter objects,
// before any prepareToPlay.
TEST (KestProcessor, FreshProcessorAnswersTheHost)
{
    KestProcessor processor;
    EXPECT_EQ (processor.getName(), "Korvane");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Current");
    EXPECT_EQ (processor.getProgramName (5), "Current");
    // The 32-sample latency is reported before prepare, and the rate test below shows it stays the
    // same at every rate.
    EXPECT_EQ (processor.getLatencySamples(), 32);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // Six banks, four tables and three contours were published.
    EXPECT_EQ (processor.shapeRevision.load(), 13);
    // The running rate stays 0 until prepareToPlay, which the information text also tells apart.
    EXPECT_EQ (processor.runningSampleRate.load(), 0.0);
    // Every parameter starts with no controller mapped (-1), and parameterObjects follows
    // parameterTable index for index.
    for (int i = 0; i < kNumParameters; ++i)
    {
        ASSERT_EQ (processor.midiMapping[static_cast<size_t> (i)].load(), -1);
        ASSERT_EQ (processor.parameterObjects[static_cast<size_t> (i)]->getParameterID(), parameterTable[static_cast<size_t> (i)].id);
    }
    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
    {
        auto bank = processor.loadBank (oscillator);
        ASSERT_NE (bank, nullptr);
        // The bank handed out by loadBank is the one the shape store holds as live.
        EXPECT_EQ (KestProcessorProbe::shapes (processor).liveBank (oscillator), bank.get());
        if (oscillator > 0)
        {
            // Neighbouring oscillators get different banks, so writing one oscillator's bank
            // cannot change another.
            EXPECT_NE (bank, processor.loadBank (oscillator - 1)) << "each oscillator owns its bank";
        }
    }
    // One sample of two default shape tables is pinned, and the third LFO contour starts switched
    // off.
    EXPECT_NEAR ((*processor.loadShapeTable (0))[8], 1.0f, 1.0e-6f);
    EXPECT_EQ ((*processor.loadShapeTable (3))[8], 0.0f);
    EXPECT_FALSE (processor.readLfoBreakpoints (2).enabled);
}

// Rates that are not finite or lie outside [8000, 768000] fall back to 48000, and both ends of
// that range are accepted. One processor is prepared again and again, so each case also checks
// that a new prepare overwrites the last one.
TEST (KestProcessor, PrepareFallsBackToAUsableSampleRate)
{
    struct Case { double requested; double used; };
    const Case cases[] = {
        { 0.0, 48000.0 }, { -44100.0, 48000.0 }, { std::numeric_limits<double>::quiet_NaN(), 48000.0 },
        { std::numeric_limits<double>::infinity(), 48000.0 }, { -std::numeric_limits<double>::infinity(), 48000.0 },
        { 7999.9, 48000.0 }, { 8000.0, 8000.0 }, { 768000.0, 768000.0 }, { 768001.0, 48000.0 }, { 44100.0, 44100.0 },
    };

    KestProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        processor.prepareToPlay (c.requested, 512);
        EXPECT_EQ (processor.runningSampleRate.load(), c.used);
        EXPECT_EQ (processor.getLatencySamples(), 32);
    }

    // releaseResources clears the running rate and the last block size, which makes the system
    // information text read as not running.
    processor.releaseResources();
    EXPECT_EQ (processor.runningSampleRate.load(), 0.0);
    EXPECT_EQ (processor.lastBlockSize.load(), 0);
}

// The parameter snapshot taken at prepare clamps its values: a NaN becomes the table default, and
// a value past the maximum becomes the maximum.
TEST (KestProcessor, PrepareSnapshotsClampedParameters)
{
    KestProcessor processor;
    processor.rawParameterValues[param::gain]->store (std::numeric_limits<float>::quiet_NaN());
    processor.rawParameterValues[param::filter1Cutoff]->store (1.0e9f);
    processor.prepareToPlay (48000.0, 256);

    EXPECT_EQ (KestProcessorProbe::snapshotValue (processor, param::gain), parameterTable[param::gain].defaultValue);
    EXPECT_EQ (KestProcessorProbe::snapshotValue (processor, param::filter1Cutoff), parameterTable[param::filter1Cutoff].maxValue);
}

// With both effects off the tail is 4.5 s, the reverb alone gives 20 s, and the delay gives 360 s
// whether or not the reverb is on. tailActive[1] and tailActive[0] give those same lengths with
// the switches off, so a tail still ringing keeps its length after its switch is turned off.
TEST (KestProcessor, TailLengthFollowsTheEffectSwitchesAndTails)
{
    KestProcessor processor;
    setPlain (processor, param::delayOn, 0.0f);
    setPlain (processor, param::verbOn, 0.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), 4.5);

    setPlain (processor, param::verbOn, 1.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), 20.0);
    setPlain (processor, param::delayOn, 1.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), 360.0);

    setPlain (processor, param::delayOn, 0.0f);
    setPlain (processor, param::verbOn, 0.0f);
    processor.tailActive[1] = true;
    EXPECT_EQ (processor.getTailLengthSeconds(), 20.0);
    processor.tailActive[0] = true;
    EXPECT_EQ (processor.getTailLengthSeconds(), 360.0);
}

// Only a mono or stereo output with a disabled input is accepted. A stereo input, a 5.1 output and
// a disabled output are all refused.
TEST (KestProcessor, AcceptsOnlyMonoOrStereoOutputWithoutInput)
{
    KestProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case { Set input; Set output; bool accepted; };
    const Case cases[] = {
        { Set::disabled(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), false },
        { Set::disabled(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    // A layout with no input bus at all counts the same as one with a disabled input.
    juce::AudioProcessor::BusesLayout noInputBus;
    noInputBus.outputBuses.add (Set::stereo());
    EXPECT_TRUE (processor.isBusesLayoutSupported (noInputBus));
}

TEST (KestProcessor, CreatesItsEditorAtTheCanvasSize)
{
    KestProcessor processor;
    // The editor opens at the fixed 1380 x 940 canvas size.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1380);
    EXPECT_EQ (editor->getHeight(), 940);
    // What a host does before it deletes the editor.
    processor.editorBeingDeleted (editor.get());
}

// The unison fade is 144 samples at 48 kHz and 132 at 44.1 kHz, both about 3 ms. With unison
// voices set to 1, two copies are active. Only the active copies take the new rate, and an
// inactive copy keeps SynthEngine::kDefaultSampleRate. With unison voices at 2, seven copies are
// active.
TEST (KestProcessor, PrepareSetsUpUnisonAndTheActiveEngines)
{
    KestProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).fadeLength, 144);
    EXPECT_NEAR (KestProcessorProbe::unisonEngines (processor).spreadSmoothing, 0.0041580f, 1.0e-7f);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).fadeLength, 132);

    setPlain (processor, param::unisonVoices, 1.0f);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).activeCount, 2);
    EXPECT_EQ (KestProcessorProbe::mainEngine (processor).sampleRate, 96000.0);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).copies[0].sampleRate, 96000.0);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).copies[1].sampleRate, SynthEngine::kDefaultSampleRate) << "an inactive copy keeps its rate";

    setPlain (processor, param::unisonVoices, 2.0f);
    processor.prepareToPlay (88200.0, 512);
    EXPECT_EQ (KestProcessorProbe::unisonEngines (processor).activeCount, 7);
    for (const auto& copy : KestProcessorProbe::unisonEngines (processor).copies)
        EXPECT_EQ (copy.sampleRate, 88200.0);
}

// Before prepare the text says not running and not yet available. It has 10 lines once the
// trailing newline is trimmed, and it ends with a newline. Rate and block size show up only after
// a processed block.
TEST (KestProcessor, SystemInfoFollowsTheRunningState)
{
    KestProcessor processor;
    const auto before = processor.getSystemInfoText();
    EXPECT_TRUE (before.contains ("not running"));
    EXPECT_TRUE (before.contains ("not yet available"));
    EXPECT_EQ (juce::StringArray::fromLines (before.trimEnd()).size(), 10);
    EXPECT_TRUE (before.endsWith ("\n"));

    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    const auto running = processor.getSystemInfoText();
    EXPECT_TRUE (running.contains ("48000 Hz"));
    EXPECT_TRUE (running.contains ("512 samples"));

    processor.releaseResources();
    EXPECT_TRUE (processor.getSystemInfoText().contains ("not running"));
}

// A failed import returns its message and leaves shapeRevision alone. A successful one returns an
// empty string and bumps the revision once.
TEST (KestProcessor, ImportPublishesOnlyOnSuccess)
{
    KestProcessor processor;
    const auto before = processor.shapeRevision.load();
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-no-such-file.wav");
    EXPECT_EQ (processor.importWavetableFromAudioFile (2, missing, 1024), "Cannot read audio file.");
    EXPECT_EQ (processor.shapeRevision.load(), before);

    // The file holds 2048 mono 16-bit samples of a half-level sine that repeats every 1024
    // samples. Importing it with a 1024-sample frame gives two frames.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-import-test.wav");
    {
        // The inner scope destroys the writer so the file is complete on disk before it is read
        // back.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> frames (1, 2 * 1024);
        for (int i = 0; i < frames.getNumSamples(); ++i)
            frames.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i % 1024) / 1024.0f) * 0.5f);
        writer->writeFromAudioSampleBuffer (frames, 0, frames.getNumSamples());
    }
    EXPECT_EQ (processor.importWavetableFromAudioFile (2, file, 1024), "");
    EXPECT_EQ (processor.shapeRevision.load(), before + 1);
    EXPECT_EQ (processor.loadBank (2)->frameCount, 2);
    file.deleteFile();
}
