/*
 * Tests polyphonic note handling through handleMidiMessage: voice allocation and stealing, random
 * seeding at each note start, the sustain pedal, the all-notes-off (123) and all-sound-off (120)
 * controllers, per-channel wheels and pressure, and release timing. A note takes the first idle
 * voice within the polyphony limit; otherwise it steals the oldest voice, which fades from its
 * last sample over 576 internal samples. Releases read their times from currentValues. The last
 * test runs the MIDI, envelope, glide, filter and mode-change paths under an allocation counter
 * and expects no allocation.
 */
#include "engine/voice/SynthEngine.h"

#include "EngineTestSupport.h"
#include "engine/dsp/VoiceSeed.h"
#include "engine/dsp/XorShift.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/Glide.h"
#include "engine/voice/VoiceFilterBlock.h"
#include "support/AllocationCounter.h"
#include "support/RenderReferences.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
using juce::MidiMessage;

// The internal rate is 48000 * 4 = 192000 Hz, so 3 ms is 576 samples.
constexpr int kStealFadeAt48k = 576; // trunc(48000 * 4 * 0.003)

class NoteHandlingTest : public ::testing::Test
{
protected:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();

    void send (const MidiMessage& message) { engine->handleMidiMessage (message); }
    void on (int note, int velocity = 100, int channel = 1) { send (MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity))); }
    void off (int note, int channel = 1) { send (MidiMessage::noteOff (channel, note)); }
    void cc (int controller, int value, int channel = 1) { send (MidiMessage::controllerEvent (channel, controller, value)); }

    int activeVoices() const
    {
        int count = 0;
        for (const auto& voice : engine->voices)
            count += voice.isIdle() ? 0 : 1;
        return count;
    }

    // The voice playing note on channel, or null.
    const Voice* voiceFor (int note, int channel = 1) const
    {
        for (const auto& voice : engine->voices)
            if (! voice.isIdle() && voice.note == note && voice.channel == channel)
                return &voice;
        return nullptr;
    }
};

using VoiceAllocation = NoteHandlingTest;

// Voice 0 holds the first note, so it is the oldest and is stolen. Its age becomes 9 from the
// ninth note start, its fade starts at its last sample of 0.25, and unlike a mono restart its amp
// envelope starts again from 0.
TEST_F (VoiceAllocation, NinthNoteStealsTheOldestVoiceWithAThreeMillisecondFade)
{
    for (int i = 0; i < 8; ++i)
        on (60 + i);

    ASSERT_EQ (activeVoices(), 8);
    engine->voices[0].lastSample = 0.25f;
    engine->voices[1].lastSample = -0.5f;

    on (80);

    const Voice& stolen = engine->voices[0];
    EXPECT_EQ (stolen.note, 80);
    EXPECT_EQ (stolen.age, 9u);
    EXPECT_EQ (stolen.stealFadeFrom, 0.25f);
    EXPECT_EQ (stolen.stealFadeSamplesLeft, kStealFadeAt48k);
    EXPECT_EQ (stolen.ampEnvelope.stage, EnvelopeStage::attack);
    EXPECT_EQ (stolen.ampEnvelope.level, 0.0f);

    for (int v = 1; v < 8; ++v)
        EXPECT_EQ (engine->voices[v].note, 60 + v);

    on (81); // the next oldest is now voice 1
    EXPECT_EQ (engine->voices[1].note, 81);
    EXPECT_EQ (engine->voices[1].stealFadeFrom, -0.5f);
}

// Voices 5 and 6 are idle, so the lowest of them takes the note with no fade, and voice 6 stays
// idle.
TEST_F (VoiceAllocation, FirstIdleVoiceIsTakenWithoutAFade)
{
    for (int i = 0; i < 8; ++i)
        on (60 + i);

    const Voice idle; // copied from a named record: GCC 12 fails on the temporary here
    engine->voices[5] = idle;
    engine->voices[6] = idle;

    on (90);

    EXPECT_EQ (engine->voices[5].note, 90);
    EXPECT_EQ (engine->voices[5].stealFadeSamplesLeft, 0);
    EXPECT_TRUE (engine->voices[6].isIdle());
}

TEST_F (VoiceAllocation, PolyphonyLimitsTheVoicesUsed)
{
    struct Case
    {
        int polyphony;
        std::array<int, 3> expectedVoice; // of three successive notes
        std::array<bool, 3> steals;
    };

    // Polyphony 1 puts all three notes on voice 0, and the second and third steal. Polyphony 2
    // fills voices 0 and 1, then the third note steals voice 0. Polyphony 4 has room for all
    // three. Voices at or above the limit stay idle throughout.
    constexpr std::array<Case, 3> cases { {
        { 1, { 0, 0, 0 }, { false, true, true } },
        { 2, { 0, 1, 0 }, { false, false, true } },
        { 4, { 0, 1, 2 }, { false, false, false } },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.polyphony);
        engine = std::make_unique<SynthEngine>();
        engine->setVoiceLimits (c.polyphony, 2);

        for (int i = 0; i < 3; ++i)
        {
            on (60 + i);
            const Voice& voice = engine->voices[c.expectedVoice[static_cast<std::size_t> (i)]];
            EXPECT_EQ (voice.note, 60 + i);
            EXPECT_EQ (voice.stealFadeSamplesLeft, c.steals[static_cast<std::size_t> (i)] ? kStealFadeAt48k : 0);
        }

        for (int v = c.polyphony; v < SynthEngine::kVoiceCount; ++v)
            EXPECT_TRUE (engine->voices[v].isIdle()) << v;
    }
}

// The same key twice takes two voices, and one note-off releases every voice with that note and
// channel.
TEST_F (VoiceAllocation, RepeatedNoteSoundsTwiceAndOneNoteOffReleasesBoth)
{
    on (64);
    on (64);
    ASSERT_EQ (activeVoices(), 2);

    off (64);

    for (int v = 0; v < 2; ++v)
    {
        EXPECT_FALSE (engine->voices[v].keyDown);
        EXPECT_EQ (engine->voices[v].ampEnvelope.stage, EnvelopeStage::release);
    }
}

// A note-on at velocity 0 counts as a note-off, so voice 0 releases and no second voice starts.
TEST_F (VoiceAllocation, NoteOnWithVelocityZeroIsANoteOff)
{
    on (60, 90);
    send (MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (0)));

    EXPECT_FALSE (engine->voices[0].keyDown);
    EXPECT_EQ (engine->voices[0].ampEnvelope.stage, EnvelopeStage::release);
    EXPECT_EQ (activeVoices(), 1) << "no second voice was started";
}

// s = counter * 65537 + channel * 131 + note * 977; state = xorshift(0x6D2B79F5 ^ s).
TEST_F (VoiceAllocation, EveryNoteStartSeedsTheVoiceRandomFromCounterChannelAndNote)
{
    // The two starts use counters 1 and 2, so s is 65537 + 393 + 58620 = 124550 for the first and
    // 131074 + 393 + 58620 = 190087 for the second.
    on (60, 100, 3);
    on (60, 100, 3);

    const std::uint32_t first = kest::dsp::xorshift32 (0x6D2B79F5u ^ (1u * 65537u + 3u * 131u + 60u * 977u));
    const std::uint32_t second = kest::dsp::xorshift32 (0x6D2B79F5u ^ (2u * 65537u + 3u * 131u + 60u * 977u));

    EXPECT_EQ (engine->voices[0].randomState, first);
    EXPECT_EQ (engine->voices[1].randomState, second);
    EXPECT_NE (first, second);

    for (int v = 0; v < 2; ++v)
    {
        // randomHold starts as the bipolar value of the new state, and randomSmooth starts equal
        // to it.
        EXPECT_EQ (engine->voices[v].randomHold, kest::dsp::bipolarFromState (engine->voices[v].randomState));
        EXPECT_EQ (engine->voices[v].randomSmooth, engine->voices[v].randomHold);
    }
}

// 2,845,951 * 65537 + 11 * 131 + 69 * 977 is 0x6D2B79F5 modulo 2^32: the mix cancels the
// seed, and a zero xorshift state would stay 0 for good. The seed stands in for it.
TEST_F (VoiceAllocation, SeedThatCancelsToZeroFallsBackToTheDefaultSeed)
{
    static_assert (static_cast<std::uint32_t> (2845951ull * 65537ull + 11u * 131u + 69u * 977u) == 0x6D2B79F5u);
    constexpr std::uint32_t expected = 0x40AEC71Fu; // xorshift of 0x6D2B79F5, worked in XorShiftTest

    // Both the poly path (0) and the mono path (1) must take the fallback.
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        engine = std::make_unique<SynthEngine>();
        engine->targetValues[param::voiceMode] = static_cast<float> (mode);
        // The next start uses counter 2845951, which with channel 11 and note 69 cancels the seed
        // to zero.
        engine->voiceCounter = 2845950;

        on (69, 100, 11);

        EXPECT_EQ (engine->voices[0].randomState, expected);
        EXPECT_EQ (kest::dsp::noteStartRandomState (0x6D2B79F5u, 2845951, 11, 69), expected);

        // Four more xorshift steps from the fallback state stay nonzero.
        std::uint32_t state = engine->voices[0].randomState;
        for (int i = 0; i < 4; ++i)
            EXPECT_NE (state = kest::dsp::xorshift32 (state), 0u);
    }
}

// With the pedal down on channel 1, note 60 keeps its attack after its key is released. A pedal
// value of 10 already counts as up, so both voices release. Voice 0 was part way down its own
// release, so it restarts from 0.3 with a step of 0.3 / (0.15 * 192000).
TEST_F (NoteHandlingTest, SustainPedalHoldsReleasedKeysUntilItRises)
{
    on (50);
    off (50);
    ASSERT_EQ (engine->voices[0].ampEnvelope.stage, EnvelopeStage::release);
    engine->voices[0].ampEnvelope.level = 0.3f; // part way down its release

    cc (64, 127);
    on (60);
    off (60);

    const Voice& held = engine->voices[1];
    EXPECT_FALSE (held.keyDown);
    EXPECT_EQ (held.ampEnvelope.stage, EnvelopeStage::attack) << "the pedal keeps it sounding";

    cc (64, 10);

    EXPECT_EQ (held.ampEnvelope.stage, EnvelopeStage::release);

    // The voice that was already releasing restarts its release from where it stood.
    const double rate = 48000.0 * 4.0;
    const EnvelopeState& earlier = engine->voices[0].ampEnvelope;
    EXPECT_EQ (earlier.releaseStartLevel, 0.3f);
    EXPECT_EQ (earlier.releaseStep, 0.3f / static_cast<float> (0.15f * rate)); // the default "release"
}

// The pedal is down on channel 2 only, so the channel 1 key releases at once.
TEST_F (NoteHandlingTest, PedalOnOneChannelLeavesTheOthersAlone)
{
    cc (64, 127, 2);
    on (60, 100, 1);
    off (60, 1);

    EXPECT_EQ (engine->voices[0].ampEnvelope.stage, EnvelopeStage::release);
}

// Controller 123 releases channel 1's voices despite its pedal, and the channel 2 voice keeps its
// attack.
TEST_F (NoteHandlingTest, AllNotesOffReleasesTheChannelEvenWithThePedalDown)
{
    cc (64, 127);
    on (60);
    on (64);
    on (67, 100, 2);

    cc (123, 0);

    for (int v = 0; v < 2; ++v)
    {
        EXPECT_FALSE (engine->voices[v].keyDown);
        EXPECT_EQ (engine->voices[v].ampEnvelope.stage, EnvelopeStage::release);
    }

    EXPECT_TRUE (engine->voices[2].keyDown);
    EXPECT_EQ (engine->voices[2].ampEnvelope.stage, EnvelopeStage::attack);
}

// Controller 120 makes channel 1's voices idle at once and resets their note to -1, and channel
// 2's voice keeps sounding.
TEST_F (NoteHandlingTest, AllSoundOffCutsTheChannelAtOnce)
{
    on (60);
    on (64);
    on (67, 100, 2);

    cc (120, 0);

    EXPECT_TRUE (engine->voices[0].isIdle());
    EXPECT_TRUE (engine->voices[1].isIdle());
    EXPECT_EQ (engine->voices[0].note, -1) << "re-initialised, not released";
    EXPECT_EQ (engine->voices[2].note, 67);
    EXPECT_FALSE (engine->voices[2].isIdle());
}

// Arrays are indexed by channel minus one. A wheel value of 16383 gives 8191/8192 and 0 gives -1,
// with pitchBend at twice the wheel; 8192 is the centre and gives 0. Pressure 127 gives 1.0, and
// mod wheel 64 gives 64/127.
TEST_F (NoteHandlingTest, ChannelControllersLandOnTheirChannel)
{
    send (MidiMessage::pitchWheel (2, 16383));
    send (MidiMessage::pitchWheel (3, 0));
    cc (1, 64, 4);
    send (MidiMessage::channelPressureChange (16, 127));

    EXPECT_EQ (engine->pitchWheel[1], 8191.0f / 8192.0f);
    EXPECT_EQ (engine->pitchBend[1], 2.0f * 8191.0f / 8192.0f);
    EXPECT_EQ (engine->pitchWheel[2], -1.0f);
    EXPECT_EQ (engine->pitchBend[2], -2.0f);
    EXPECT_EQ (engine->pitchWheel[0], 0.0f);
    EXPECT_EQ (engine->modWheel[3], 64.0f / 127.0f);
    EXPECT_EQ (engine->pressure[15], 1.0f);

    send (MidiMessage::pitchWheel (2, 8192));
    EXPECT_EQ (engine->pitchBend[1], 0.0f);
}

TEST_F (NoteHandlingTest, OtherMessagesChangeNothing)
{
    on (60);
    // A copy of the engine, so every field can be compared after the messages are sent.
    const auto before = std::make_unique<SynthEngine> (*engine);

    cc (7, 100);
    send (MidiMessage::programChange (1, 5));
    send (MidiMessage::aftertouchChange (1, 60, 90));
    send (MidiMessage::midiClock());
    send (MidiMessage::midiStart());

    kest::test::expectSameEngineState (*before, *engine);
    // Controller 7 does not reach the mod wheel, which listens on controller 1.
    EXPECT_EQ (engine->modWheel[0], 0.0f);
}

// Amp steps 0.8 down over 0.5 * 192000 samples; mod envelope 1 keeps level 0.5 but records its
// output 0.25. Looping mod envelope 2 jumps its level to its output 0.7 before computing its step.
// The target of 4.0 is never read.
TEST_F (NoteHandlingTest, ReleaseTakesEachEnvelopesReleaseTimeFromTheCurrentValues)
{
    const double rate = 48000.0 * 4.0;
    engine->currentValues[param::release] = 0.5f;
    engine->currentValues[param::modRelease] = 0.02f;
    engine->currentValues[param::mod2Release] = 1.5f;
    engine->targetValues[param::release] = 4.0f; // not what a release reads

    Voice& voice = engine->voices[0];
    voice.ampEnvelope = { .level = 0.8f, .output = 0.8f, .stage = EnvelopeStage::sustain };
    voice.modEnvelope1 = { .level = 0.5f, .output = 0.25f, .stage = EnvelopeStage::decay };
    voice.modEnvelope2 = { .level = 0.2f, .output = 0.7f, .stage = EnvelopeStage::decay, .looping = true };

    engine->releaseVoice (voice);

    EXPECT_EQ (voice.ampEnvelope.releaseStep, 0.8f / static_cast<float> (0.5f * rate));
    EXPECT_EQ (voice.modEnvelope1.releaseStep, 0.5f / static_cast<float> (0.02f * rate));
    EXPECT_EQ (voice.modEnvelope1.releaseStartOutput, 0.25f);
    EXPECT_EQ (voice.modEnvelope2.level, 0.7f) << "a loop releases from its output";
    EXPECT_EQ (voice.modEnvelope2.releaseStep, 0.7f / static_cast<float> (1.5f * rate));

    for (const auto* e : { &voice.ampEnvelope, &voice.modEnvelope1, &voice.modEnvelope2 })
        EXPECT_EQ (e->stage, EnvelopeStage::release);
}

TEST_F (NoteHandlingTest, AudioPathsAllocateNothing)
{
    const std::vector<MidiMessage> messages { MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)),
                                              MidiMessage::controllerEvent (1, 64, 127),
                                              MidiMessage::noteOff (1, 60),
                                              MidiMessage::pitchWheel (1, 12000),
                                              MidiMessage::controllerEvent (1, 64, 0),
                                              MidiMessage::controllerEvent (1, 123, 0),
                                              MidiMessage::controllerEvent (1, 120, 0) };
    engine->currentValues[param::filter1On] = 1.0f;
    engine->currentValues[param::filter2On] = 1.0f;
    engine->currentValues[param::filter2Type] = 3.0f;
    engine->currentValues[param::filter1Drive] = 6.0f;
    const double rate = engine->internalRate();

    // Created after the setup above, so only allocations made inside the loop are counted.
    const kest::test::AllocationCounter counter;

    for (int round = 0; round < 10; ++round)
    {
        for (const auto& message : messages)
        {
            engine->handleMidiMessage (message);

            for (auto& voice : engine->voices)
            {
                for (std::size_t i = 0; i < envelopeParameters.size(); ++i)
                {
                    // Rebuilt for each voice and indexed in step with envelopeParameters.
                    EnvelopeState* const envelopes[] { &voice.ampEnvelope, &voice.modEnvelope1, &voice.modEnvelope2 };
                    kest::test::stepEnvelope (*envelopes[i], envelopeParameters[i], engine->currentValues, rate);
                }

                stepGlide (voice);
                processFilterBlock (voice, 0.3f, { engine->currentValues, static_cast<float> (voice.pitch), rate, 0.001f });
            }
        }

        // round % 3 cycles through modes 0, 1 and 2, so the cut and the crossfade of a mode change
        // also run under the counter.
        engine->targetValues[param::voiceMode] = static_cast<float> (round % 3);
        engine->applyVoiceMode();
    }

    EXPECT_EQ (counter.allocations(), 0u);
}
} // namespace
