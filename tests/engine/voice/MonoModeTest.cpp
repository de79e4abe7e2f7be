/*
 * Tests the engine's single-voice modes through its MIDI entry point: mode 1 restarts envelopes
 * and LFOs on every note change, and mode 2 keeps them running unless its retrigger switches are
 * on. The fixture writes the mode into targetValues and feeds messages through handleMidiMessage,
 * so the mode takes effect when the next message is handled. settle() plants fixed envelope and
 * LFO values, as a render would leave them, so each test can tell whether a note change kept or
 * reset them. The Glide tests count steps at the internal rate of 48000 * 4 samples per second.
 */
#include "engine/voice/SynthEngine.h"

#include "engine/voice/Glide.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
using juce::MidiMessage;

constexpr int kC = 60;
constexpr int kE = 64;

class MonoModeTest : public ::testing::Test
{
protected:
    // Tests that need a clean engine partway through replace this pointer, which also clears every
    // voice and held-key table.
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();

    // Every test here, and in the Glide alias below, starts in mode 1 unless it sets another mode.
    void SetUp() override { setMode (1); }

    // Only the target changes; activeVoiceMode follows when the engine next applies the mode.
    void setMode (int mode) { engine->targetValues[param::voiceMode] = static_cast<float> (mode); }
    void send (const MidiMessage& message) { engine->handleMidiMessage (message); }
    void on (int note, int velocity = 100, int channel = 1) { send (MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity))); }
    void off (int note, int channel = 1) { send (MidiMessage::noteOff (channel, note)); }
    void cc (int controller, int value, int channel = 1) { send (MidiMessage::controllerEvent (channel, controller, value)); }

    // In modes 1 and 2 every note lands on voice 0, and othersIdle() checks that no other voice
    // was used.
    Voice& voice() { return engine->voices[0]; }

    // As if the render had run the envelopes to their sustain and the LFOs along.
    void settle()
    {
        // A level of 0.6 is neither an attack's start nor its peak, so a restart that keeps the
        // level shows 0.6 with stage attack.
        for (auto* e : { &voice().ampEnvelope, &voice().modEnvelope1, &voice().modEnvelope2 })
        {
            e->stage = EnvelopeStage::sustain;
            e->level = 0.6f;
            e->output = 0.6f;
        }

        // Nonzero values, so a reset to 0.0 or to Voice::kNoSeqStep is visible.
        voice().lfo1Phase = 0.3;
        voice().seqPhase = 1.5;
        voice().seqLastStepCount = 7;
    }

    bool othersIdle() const
    {
        // Starts at 1 because voice 0 is the mono voice.
        for (int v = 1; v < SynthEngine::kVoiceCount; ++v)
            if (! engine->voices[v].isIdle())
                return false;
        return true;
    }
};

// C at velocity 100, then E at 50: the voice plays E at 50/127. Releasing E falls back to C with
// C's own stored velocity of 100/127 and restarts the attack from level 0.6. Only releasing C as
// well sends the voice into release.
TEST_F (MonoModeTest, ReleasingTheNewestKeyReturnsToTheNewestHeldWithItsVelocity)
{
    on (kC, 100);
    on (kE, 50);
    EXPECT_EQ (voice().note, kE);
    EXPECT_EQ (voice().velocity, 50.0f / 127.0f);

    settle();
    off (kE);

    EXPECT_EQ (voice().note, kC);
    EXPECT_EQ (voice().velocity, 100.0f / 127.0f);
    EXPECT_EQ (voice().pitch, kC);
    EXPECT_TRUE (voice().keyDown);
    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::attack) << "mono restarts the envelopes";
    EXPECT_EQ (voice().ampEnvelope.level, 0.6f) << "from where they stood";
    EXPECT_EQ (voice().lfo1Phase, 0.0);
    EXPECT_TRUE (othersIdle());

    off (kC);

    EXPECT_FALSE (voice().keyDown);
    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::release);
}

// E is still the newest held key, so releasing C leaves the note and the sustain stage alone.
TEST_F (MonoModeTest, ReleasingAnOlderKeyChangesNothing)
{
    on (kC);
    on (kE);
    settle();

    off (kC);

    EXPECT_EQ (voice().note, kE);
    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::sustain);
}

// Held keys are ordered across all channels, so after 67 on channel 3 is released, E on channel 5
// wins over the older C on channel 1.
TEST_F (MonoModeTest, NewestNoteWinsOverAllChannels)
{
    on (kC, 100, 1);
    on (kE, 100, 5);
    on (67, 100, 3);
    off (67, 3);

    EXPECT_EQ (voice().note, kE);
    EXPECT_EQ (voice().channel, 5);
}

TEST_F (MonoModeTest, LegatoRetriggersFollowTheirSwitches)
{
    struct Case
    {
        int mode;
        float envRetrigger;
        float lfoRetrigger;
        bool envelopesRestart;
        bool lfosRestart;
    };

    // Mode 1 ignores both switches; mode 2 restarts envelopes only with envRetrigger on, and LFOs
    // and the sequencer only with lfoRetrigger on. In every row the amp level stays at 0.6.
    constexpr std::array<Case, 4> cases { {
        { 1, 0.0f, 0.0f, true, true },
        { 2, 0.0f, 0.0f, false, false },
        { 2, 1.0f, 0.0f, true, false },
        { 2, 1.0f, 1.0f, true, true },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", env " << c.envRetrigger << ", lfo " << c.lfoRetrigger);
        // A fresh engine per row, so keys held from the previous row cannot turn the first note
        // into a legato change.
        engine = std::make_unique<SynthEngine>();
        setMode (c.mode);
        engine->targetValues[param::envRetrigger] = c.envRetrigger;
        engine->targetValues[param::lfoRetrigger] = c.lfoRetrigger;

        on (kC);
        settle();
        on (kE);

        EXPECT_EQ (voice().note, kE);
        EXPECT_EQ (voice().ampEnvelope.stage, c.envelopesRestart ? EnvelopeStage::attack : EnvelopeStage::sustain);
        EXPECT_EQ (voice().modEnvelope2.stage, c.envelopesRestart ? EnvelopeStage::attack : EnvelopeStage::sustain);
        EXPECT_EQ (voice().ampEnvelope.level, 0.6f);
        EXPECT_EQ (voice().lfo1Phase, c.lfosRestart ? 0.0 : 0.3);
        EXPECT_EQ (voice().seqPhase, c.lfosRestart ? 0.0 : 1.5);
        EXPECT_EQ (voice().seqLastStepCount, c.lfosRestart ? Voice::kNoSeqStep : 7);
    }
}

// Legato applies only while a key is still down; with C released, E gets a fresh attack and an LFO
// reset even though both switches are off.
TEST_F (MonoModeTest, LegatoWithoutAHeldKeyStartsAfresh)
{
    setMode (2);
    on (kC);
    off (kC);
    settle(); // still releasing
    // settle() left sustain; this puts the voice back into the release it was in.
    voice().ampEnvelope.stage = EnvelopeStage::release;

    on (kE);

    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::attack);
    EXPECT_EQ (voice().lfo1Phase, 0.0);
}

// Only the envelope whose loop switch is on has loopTime and looping reset by the restart.
TEST_F (MonoModeTest, RestartResetsTheLoopOfALoopingModulationEnvelope)
{
    engine->targetValues[param::env1Loop] = 1.0f;
    on (kC);
    voice().modEnvelope1.loopTime = 0.2;
    voice().modEnvelope1.looping = true;
    voice().modEnvelope2.loopTime = 0.2;

    on (kE);

    EXPECT_EQ (voice().modEnvelope1.loopTime, 0.0);
    EXPECT_FALSE (voice().modEnvelope1.looping);
    EXPECT_EQ (voice().modEnvelope2.loopTime, 0.2) << "its loop switch is off";
}

// With the pedal down, releasing E keeps it held. Lifting the pedal drops E, but C's key is still
// down, so the voice returns to C. Once C is released under the pedal, lifting the pedal leaves no
// held key, and the voice releases.
TEST_F (MonoModeTest, PedalKeepsAReleasedKeyHeldUntilItRises)
{
    on (kC);
    on (kE);
    cc (64, 127);
    off (kE);

    EXPECT_EQ (voice().note, kE) << "E still counts as held";

    cc (64, 0);
    EXPECT_EQ (voice().note, kC) << "C's key is still down";
    EXPECT_TRUE (voice().keyDown);

    cc (64, 127);
    off (kC);
    EXPECT_EQ (voice().note, kC);

    cc (64, 0);
    EXPECT_FALSE (voice().keyDown);
    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::release);
}

TEST_F (MonoModeTest, AllNotesOffForgetsTheChannelsKeysAndReleases)
{
    on (kC);
    on (kE);
    cc (123, 0);

    EXPECT_FALSE (voice().keyDown);
    EXPECT_EQ (voice().ampEnvelope.stage, EnvelopeStage::release);
    // Index 0 is channel 1; a place of 0 marks a key that is no longer in the held order.
    EXPECT_EQ (engine->heldNoteOrder[0][kC], 0u);
    EXPECT_FALSE (engine->noteDown[0][kE]);
}

// Leaving mono cuts every voice at once, crossfades from lastMixSample over 576 samples (3 ms at
// 192 kHz) and forgets the held order and noteDown flags, but keeps the stored velocities.
TEST_F (MonoModeTest, VoiceModeChangeCutsEveryVoiceWithACrossfadeAndForgetsHeldKeys)
{
    on (kC, 90);
    engine->lastMixSample = 0.6f;

    setMode (0);
    cc (1, 10); // any message applies the mode first

    EXPECT_EQ (engine->activeVoiceMode, 0);
    EXPECT_TRUE (voice().isIdle());
    EXPECT_EQ (engine->fadeFromSample, 0.6f);
    EXPECT_EQ (engine->fadeSamplesLeft, 576);
    EXPECT_EQ (engine->heldNoteOrder[0][kC], 0u);
    EXPECT_FALSE (engine->noteDown[0][kC]);
    EXPECT_EQ (engine->heldVelocity[0][kC], 90.0f / 127.0f) << "velocities stay";

    // Poly now: three notes, then back to mono cuts them all.
    on (kC);
    on (kE);
    on (67);
    engine->lastMixSample = -0.2f;
    // Zeroed, so the 576 below proves a new fade started rather than one left over.
    engine->fadeSamplesLeft = 0;
    setMode (2);
    // Called directly, without a message in between.
    engine->applyVoiceMode();

    for (const auto& v : engine->voices)
        EXPECT_TRUE (v.isIdle());

    EXPECT_EQ (engine->fadeFromSample, -0.2f);
    EXPECT_EQ (engine->fadeSamplesLeft, 576);

    // The mode change forgot E, so its note-off finds nothing to release.
    off (kE); // a forgotten key
    EXPECT_TRUE (voice().isIdle());
}

// noteOn called directly also applies the pending mode, so in poly mode the second note takes
// voice 1.
TEST_F (MonoModeTest, ChangeOfModeBeforeANoteAppliesToThatNote)
{
    setMode (0);
    engine->noteOn (kC, 0.5f, 1);
    engine->noteOn (kE, 0.5f, 1);

    EXPECT_EQ (engine->activeVoiceMode, 0);
    EXPECT_EQ (engine->voices[1].note, kE);
}

using Glide = MonoModeTest;

// 0.5 s at 192000 Hz is 96000 steps; 60 to 72 is 12 semitones, so each step adds 12/96000. After
// 95999 steps the pitch is one step short; the last step lands exactly on 72.0, and later steps
// hold it there.
TEST_F (Glide, HalfASecondAt48kHzTakes96000StepsAndEndsExactlyOnTheNote)
{
    engine->targetValues[param::glide] = 0.5f;

    on (kC);
    EXPECT_EQ (voice().pitch, kC) << "a note on an idle voice starts at its pitch";
    EXPECT_EQ (voice().glideSamplesLeft, 0);

    on (kE + 8); // 72

    EXPECT_EQ (voice().glideSamplesLeft, 96000);
    EXPECT_EQ (voice().pitch, kC);
    EXPECT_DOUBLE_EQ (voice().glideStep, 12.0 / 96000.0);

    for (int i = 0; i < 95999; ++i)
        stepGlide (voice());

    EXPECT_NEAR (voice().pitch, 72.0 - 12.0 / 96000.0, 1.0e-9);
    EXPECT_NE (voice().pitch, 72.0);

    stepGlide (voice());
    EXPECT_EQ (voice().pitch, 72.0);
    EXPECT_EQ (voice().glideSamplesLeft, 0);

    stepGlide (voice());
    EXPECT_EQ (voice().pitch, 72.0);
}

TEST_F (Glide, StartsFromTheGlidingPitchWhenANewNoteArrivesMidway)
{
    // 1/64 s at 192000 Hz is 3000 steps, so after 1500 of them the glide from 60 to 72 sits at 66.
    // A new C then glides from 66 with steps of -6/3000.
    engine->targetValues[param::glide] = 0.015625f; // 1/64 s: 3000 steps
    on (kC);
    on (72);

    for (int i = 0; i < 1500; ++i)
        stepGlide (voice());

    const double midway = voice().pitch;
    EXPECT_NEAR (midway, 66.0, 1.0e-9);

    on (kC);
    EXPECT_EQ (voice().glideSamplesLeft, 3000);
    EXPECT_DOUBLE_EQ (voice().glideStep, (kC - midway) / 3000.0);
}

// With glide at its default of zero, mono jumps straight to E; in the default poly mode, even a
// glide of 1.0 leaves the second voice at its pitch.
TEST_F (Glide, NoGlideWhenItIsZeroOrInPolyMode)
{
    on (kC);
    on (kE);
    EXPECT_EQ (voice().pitch, kE);
    EXPECT_EQ (voice().glideSamplesLeft, 0);

    engine = std::make_unique<SynthEngine>();
    engine->targetValues[param::glide] = 1.0f;
    on (kC);
    on (kE);
    EXPECT_EQ (engine->voices[1].pitch, kE);
    EXPECT_EQ (engine->voices[1].glideSamplesLeft, 0);
}

// 0.5 s at 192000 Hz gives 96000 and 0.25 s at 176400 Hz gives 44100; a time under one sample
// still gives 1.
TEST (GlideSteps, WholeInternalSamplesAndAtLeastOne)
{
    EXPECT_EQ (glideSampleCount (0.5f, 48000.0 * 4.0), 96000);
    EXPECT_EQ (glideSampleCount (0.25f, 44100.0 * 4.0), 44100);
    EXPECT_EQ (glideSampleCount (1.0e-7f, 48000.0 * 4.0), 1);
}
} // namespace
