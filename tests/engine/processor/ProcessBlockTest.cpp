/*
 * Drives KestProcessor::processBlock the way a host does, with 64-sample blocks at 48 kHz. It
 * checks sample-accurate note timing, events that fall outside the block, MIDI learn, panic, the
 * on-screen keyboard merged with long system-exclusive data, mono and multichannel output, and
 * display publishing gated by the view. It also checks that the audio path neither allocates nor
 * waits on a lock, and that bypass is silent. SetUp prepares the processor before each test.
 * render feeds MIDI in its first block only and keeps the last block. Tests set resetRequested and
 * render again to clear voices between sub-cases.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "support/AllocationCounter.h"
#include "support/KestProcessorProbe.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace
{
constexpr double kProcessRate = 48000.0;

class ProcessBlock : public ::testing::Test
{
protected:
    // Every test starts from a processor prepared for kBlock samples at kProcessRate.
    void SetUp() override { processor.prepareToPlay (kProcessRate, kBlock); }

    // Forwards to the shared helper, bound to this fixture's processor.
    void setPlain (int index, float value) { kest::test::setPlain (processor, index, value); }

    // Renders blocks of kBlock samples; returns the left channel.
    std::vector<float> render (int blocks, juce::MidiBuffer firstBlockMidi = {}, int channels = 2)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (channels, kBlock);
        for (int b = 0; b < blocks; ++b)
        {
            // Each block gets a fresh buffer, and only block 0 receives the given events, so later
            // blocks carry none.
            juce::MidiBuffer midi;
            if (b == 0)
                midi = firstBlockMidi;
            processor.processBlock (buffer, midi);
            // The processor produces no MIDI, so processBlock must leave the event buffer empty.
            EXPECT_TRUE (midi.isEmpty());
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
            // The last block is kept whole so tests can read its end or its other channels.
            lastBuffer.makeCopyOf (buffer);
        }
        return left;
    }

    // Returns -1 when every sample is exactly zero. The exact comparison means even a tiny onset
    // counts.
    static int firstNonZero (const std::vector<float>& samples)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            if (! juce::exactlyEqual (samples[i], 0.0f))
                return static_cast<int> (i);
        return -1;
    }

    // Blocks are 64 samples long, which sets the event positions below: every position from 0 to
    // 63 falls inside a block.
    static constexpr int kBlock = 64;
    KestProcessor processor;
    juce::AudioBuffer<float> lastBuffer;
};

juce::MidiBuffer noteAt (int position, int note = 60, int channel = 1)
{
    juce::MidiBuffer midi;
    // The note on is at velocity 100 on channel 1 unless told otherwise, at the given sample.
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (100)), position);
    return midi;
}

// A system-exclusive message far larger than the reserved copy of a block's events.
void addLongSystemExclusive (juce::MidiBuffer& midi, int position)
{
    // The message is framed by 0xF0 and 0xF7, with filler data bytes in between.
    constexpr int kLongMessageBytes = 64 * 1024;
    std::vector<juce::uint8> bytes (kLongMessageBytes, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    midi.addEvent (bytes.data(), kLongMessageBytes, position);
}

// More channel messages than the reserved copy holds, so the block keeps the host's buffer;
// spread over the first samples of a block.
void addManyControllers (juce::MidiBuffer& midi)
{
    // Sends 1500 controller-20 messages on channel 2, with values cycling 0 to 127 and positions 0
    // to 59. Every position is inside a 64-sample block.
    constexpr int kControllerEvents = 1500;
    constexpr int kPositions = 60;
    constexpr int kControllerValues = 128;
    for (int i = 0; i < kControllerEvents; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 20, i % kControllerValues), i % kPositions);
}
} // namespace

TEST_F (ProcessBlock, NotesSoundFromTheirOwnSamplePosition)
{
    // A note at sample 10 must leave samples 0 to 9 silent.
    const auto shifted = render (4, noteAt (10));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ (shifted[static_cast<size_t> (i)], 0.0f);

    // A panic followed by four silent blocks clears the first note before the reference note at
    // sample 0 is rendered.
    processor.resetRequested = true;
    render (4);
    const auto atZero = render (4, noteAt (0));
    ASSERT_GE (firstNonZero (atZero), 0);
    // The onset must be exactly 10 samples later than with the note at 0, so events are applied at
    // their own sample.
    EXPECT_EQ (firstNonZero (shifted), firstNonZero (atZero) + 10);

    // A system-exclusive message before or after the note changes nothing of it.
    for (const int sysexPosition : { 2, 12 })
    {
        SCOPED_TRACE (sysexPosition);
        processor.resetRequested = true;
        render (4);
        auto withSysex = noteAt (10);
        const juce::uint8 sysex[] { 0xF0, 0x7D, 1, 2, 3, 0xF7 };
        withSysex.addEvent (sysex, static_cast<int> (std::size (sysex)), sysexPosition);
        EXPECT_EQ (firstNonZero (render (4, withSysex)), firstNonZero (shifted));
    }
}

TEST_F (ProcessBlock, EventsAtOrPastTheBlockEndAreDropped)
{
    // Position 64 equals the block length and so falls outside [0, 64). The note never plays, even
    // over 8 blocks.
    const auto output = render (8, noteAt (kBlock));
    EXPECT_EQ (firstNonZero (output), -1);
    EXPECT_EQ (processor.activeVoiceCount.load(), 0);
    EXPECT_EQ (processor.lastBlockSize.load(), kBlock);
}

// An armed learn target takes the first controller it sees. It records the channel and controller
// key, applies the controller's value in the same block, and disarms to -1. Here value 127 puts
// the cutoff at 20000.
TEST_F (ProcessBlock, MidiLearnAssignsAndSetsAtOnce)
{
    processor.midiLearnTarget = param::filter1Cutoff;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 7, 127), 5);
    render (1, midi);

    EXPECT_EQ (processor.midiMapping[param::filter1Cutoff].load(), kest::test::controllerKey (3, 7));
    EXPECT_EQ (processor.lastLearnedParameter.load(), param::filter1Cutoff);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    EXPECT_FLOAT_EQ (processor.rawParameterValues[param::filter1Cutoff]->load(), 20000.0f);

    // A mapped stepped parameter snaps; channel-mode controllers leave an armed learn alone.
    processor.midiMapping[param::seqSteps] = kest::test::controllerKey (3, 7);
    // One controller both plays seqSteps and is learned for aScan. Value 64 gives 1 + 64 / 127 x
    // 31, about 16.6, which snaps to 17. Controller 123, a channel-mode message, is not learned.
    processor.midiLearnTarget = param::aScan;
    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::controllerEvent (3, 7, 64), 0);
    next.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 1);
    render (1, next);
    // The raw value, the snapshot and the engine's target all hold 17 after the same block.
    EXPECT_EQ (processor.rawParameterValues[param::seqSteps]->load(), 17.0f);
    EXPECT_EQ (KestProcessorProbe::snapshotValue (processor, param::seqSteps), 17.0f) << "the engines play the step the host is told";
    EXPECT_EQ (KestProcessorProbe::mainEngine (processor).targetValues[param::seqSteps], 17.0f);
    EXPECT_EQ (processor.midiMapping[param::aScan].load(), kest::test::controllerKey (3, 7)) << "the first controller is learned";

    // A block with only a channel-mode controller leaves the learn armed.
    processor.midiLearnTarget = param::bScan;
    juce::MidiBuffer modeOnly;
    modeOnly.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);
    render (1, modeOnly);
    EXPECT_EQ (processor.midiLearnTarget.load(), param::bScan);
}

// resetRequested is set before a block whose note at sample 5 would otherwise start a voice. With
// or without system-exclusive data in that block, no voice survives.
TEST_F (ProcessBlock, PanicDropsTheBlocksNotesWithOrWithoutSystemExclusive)
{
    for (const bool withSysex : { false, true })
    {
        SCOPED_TRACE (withSysex ? "with system exclusive" : "notes only");
        auto midi = noteAt (5);
        if (withSysex)
        {
            const juce::uint8 sysex[] { 0xF0, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 };
            midi.addEvent (sysex, static_cast<int> (std::size (sysex)), 1);
        }

        processor.resetRequested = true;
        render (1, midi);
        EXPECT_EQ (processor.activeVoiceCount.load(), 0);
    }
}

TEST_F (ProcessBlock, BlocksWithLongSystemExclusiveStillPlayTheirNotesAndKeys)
{
    for (const bool overfull : { false, true })
    {
        SCOPED_TRACE (overfull ? "more channel messages than the reserved copy" : "a few notes");
        // Releasing and preparing again gives each pass the same starting state.
        processor.releaseResources();
        processor.prepareToPlay (kProcessRate, kBlock);

        auto midi = noteAt (3);
        addLongSystemExclusive (midi, 1);
        if (overfull)
            addManyControllers (midi);
        // The on-screen key is pressed before the block, in addition to the block's own note.
        processor.keyboardState.noteOn (1, 72, 0.5f);

        render (1, midi);
        EXPECT_GE (processor.activeVoiceCount.load(), 1) << "the block's note sounds";
        render (1);
        // By the second block both the block's note and the on-screen key sound, even with 64 KB
        // of system-exclusive data and more controllers than the reserved copy holds.
        EXPECT_EQ (processor.activeVoiceCount.load(), 2) << "the on-screen key sounds by the next block";

        processor.keyboardState.noteOff (1, 72, 0.0f);
        // Releasing the key and panicking clears both voices for the next pass.
        processor.resetRequested = true;
        render (1);
    }
}

TEST_F (ProcessBlock, OnScreenKeysWaitOutAnEmptyBlock)
{
    juce::AudioBuffer<float> empty (2, 0);

    // A block of zero samples, with no audio to render, must not lose keyboard events.
    const auto emptyBlock = [&]
    {
        juce::MidiBuffer midi;
        processor.processBlock (empty, midi);
    };

    processor.keyboardState.noteOn (1, 60, 0.8f);
    emptyBlock();
    render (1);
    EXPECT_EQ (processor.activeVoiceCount.load(), 1) << "a key pressed before an empty block still sounds";

    processor.keyboardState.noteOff (1, 60, 0.0f);
    emptyBlock();
    // Rendering 1500 blocks, two seconds, gives the released note time to finish.
    render (static_cast<int> (kProcessRate * 2.0) / kBlock);
    EXPECT_EQ (processor.activeVoiceCount.load(), 0) << "a key released before an empty block still ends its note";
}

TEST_F (ProcessBlock, MonoBusCarriesTheAverageAndEvenChannelsTheLeft)
{
    KestProcessor stereo;
    stereo.prepareToPlay (kProcessRate, kBlock);
    // The fixture processor sets unison by plain value and the second processor by normalised host
    // value. The sample-for-sample comparison below needs both routes to give the same voices.
    setPlain (param::unisonVoices, 2.0f);
    stereo.parameterObjects[param::unisonVoices]->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> mono (1, kBlock), four (4, kBlock);
    for (int b = 0; b < 40; ++b)
    {
        juce::MidiBuffer a = b == 0 ? noteAt (0) : juce::MidiBuffer();
        juce::MidiBuffer c = a;
        processor.processBlock (mono, a);
        stereo.processBlock (four, c);
        for (int i = 0; i < kBlock; ++i)
        {
            const auto l = four.getSample (0, i);
            const auto r = four.getSample (1, i);
            // On four channels the third and fourth repeat the left and right, and a mono bus gets
            // the mean of the two.
            ASSERT_EQ (four.getSample (2, i), l);
            ASSERT_EQ (four.getSample (3, i), r);
            ASSERT_FLOAT_EQ (mono.getSample (0, i), (l + r) * 0.5f);
        }
    }
}

TEST_F (ProcessBlock, PanicFadesToSilenceWithinTheUnisonFade)
{
    // With both effects off, only the voices can sound, so silence after the fade means the voices
    // stopped.
    setPlain (param::verbOn, 0.0f);
    setPlain (param::delayOn, 0.0f);
    render (20, noteAt (0));
    ASSERT_GT (std::abs (lastBuffer.getSample (0, kBlock - 1)), 1.0e-4f);

    processor.resetRequested = true;
    // A key pressed during the panic block must not start a voice.
    processor.keyboardState.noteOn (1, 64, 1.0f);
    const auto after = render (4);
    // From sample 144 on, one unison fade at 48 kHz, every sample must be exactly 0.
    for (size_t i = 144; i < after.size(); ++i)
        ASSERT_EQ (after[i], 0.0f) << i;
    EXPECT_EQ (processor.activeVoiceCount.load(), 0);
}

TEST_F (ProcessBlock, PublishesScopeAndMetersOnlyWhileTheViewWantsThem)
{
    render (10, noteAt (0));
    // scopeEnabled starts false, so nothing reaches the scope FIFO or the peak meters even while a
    // note plays.
    EXPECT_EQ (processor.scopeFifo.getNumReady(), 0);
    EXPECT_EQ (processor.peakLevel[0].load(), 0.0f);

    processor.scopeEnabled = true;
    render (3);
    // Once enabled, each block adds all 64 of its samples to the FIFO, so three blocks give 192.
    EXPECT_EQ (processor.scopeFifo.getNumReady(), 3 * kBlock);
    EXPECT_GT (processor.peakLevel[0].load(), 0.0f);
    EXPECT_EQ (processor.clipFlags.load(), 0);
    EXPECT_GT (processor.activeVoiceCount.load(), 0);
}

TEST_F (ProcessBlock, AudioPathNeitherAllocatesNorWaitsForWriters)
{
    render (2);
    juce::AudioBuffer<float> buffer (2, 512);
    processor.midiMapping[param::filter1Cutoff] = kest::test::controllerKey (1, 1);

    // Twelve rounds cycle through six banks, four tables and three unison settings. The long
    // system-exclusive data appears on rounds not divisible by 3, the controller flood on rounds
    // with remainder 2, and a panic on round 6.
    for (int round = 0; round < 12; ++round)
    {
        // Message-thread work between blocks: publications and parameter changes.
        processor.setBank (round % 6, makeDefaultBank());
        const float table[kShapeTableSize] {};
        processor.setShapeTable (table, round % 4);
        setPlain (param::unisonVoices, static_cast<float> (round % 3));

        juce::MidiBuffer midi;
        midi.ensureSize (256);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + round, static_cast<juce::uint8> (90)), 3);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 40 + round), 100);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 200);
        midi.addEvent (juce::MidiMessage::noteOff (1, 47 + round), 300);

        // A long system-exclusive message, which nothing here plays, and a key of the on-screen
        // keyboard, merged into the block's events. Some blocks carry 64 KB of system-exclusive
        // data, some of them with more channel messages than the reserved copy holds.
        const juce::uint8 sysex[] { 0xF0, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0xF7 };
        midi.addEvent (sysex, static_cast<int> (std::size (sysex)), 150);
        if (round % 3 != 0)
            addLongSystemExclusive (midi, 250);
        if (round % 3 == 2)
            addManyControllers (midi);
        processor.keyboardState.noteOn (1, 72, 0.5f);

        if (round == 6)
            processor.resetRequested = true;
        processor.scopeEnabled = round % 2 == 0;

        // A writer holding the shape lock must not stall the block.
        const juce::ScopedLock writer (KestProcessorProbe::shapes (processor).lock);
        // The block runs on another thread while this thread holds the shape lock. The counter is
        // built on that thread just before processBlock and read right after it.
        auto block = std::async (std::launch::async, [&]
        {
            const kest::test::AllocationCounter counter;
            processor.processBlock (buffer, midi);
            return counter.allocations();
        });
        // A block that waited for the lock would not finish in 20 s. The failed assert then ends
        // the test, and leaving scope releases the lock.
        ASSERT_EQ (block.wait_for (std::chrono::seconds (20)), std::future_status::ready);
        EXPECT_EQ (block.get(), 0u) << "round " << round;
    }
}

TEST_F (ProcessBlock, BypassIsSilentButKeepsFollowingNotes)
{
    render (4, noteAt (0));
    ASSERT_GT (processor.activeVoiceCount.load(), 0);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    // While bypassed, the processor outputs silence and consumes the events, but it still applies
    // the note off.
    processor.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (buffer.getMagnitude (0, kBlock), 0.0f);

    // The note-off arrived while bypassed: after bypass the note releases instead of hanging.
    render (static_cast<int> (kProcessRate * 2) / kBlock);
    // Two seconds after bypass the note has released, so the note off taken during bypass was not
    // lost.
    EXPECT_EQ (processor.activeVoiceCount.load(), 0);
}
