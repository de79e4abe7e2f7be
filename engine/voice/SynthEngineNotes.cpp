#include "engine/voice/SynthEngine.h"

#include "engine/dsp/VoiceSeed.h"
#include "engine/voice/Envelope.h"

#include <algorithm>
#include <iterator>

// The note side of the engine: MIDI messages, poly voice allocation, releases and the
// voice-mode change. The mono and legato note choice is in SynthEngineMono.cpp.

namespace
{
static_assert (kest::dsp::kVoiceRandomSeed == Voice::kRandomSeed);

constexpr int kModWheelController = 1;
constexpr int kSustainPedalController = 64;
constexpr int kAllSoundOffController = 120;
constexpr int kAllNotesOffController = 123;

constexpr int kPedalDownValue = 64;
constexpr float kMaxMidiValue = 127.0f;
constexpr int kPitchWheelCentre = 8192;
constexpr int kNoteMask = 0x7F;

// Re-initialised voices are copied from a constant rather than a temporary: GCC 12 fails
// on the temporary in noteOn.
constexpr Voice kIdleVoice {};

void clearNoteRows (SynthEngine& engine, int channelIndex) noexcept
{
    std::fill (std::begin (engine.heldNoteOrder[channelIndex]), std::end (engine.heldNoteOrder[channelIndex]), std::uint64_t {});
    std::fill (std::begin (engine.noteDown[channelIndex]), std::end (engine.noteDown[channelIndex]), false);
}

// The first idle voice below the polyphony, else the oldest (the lowest index on a tie).
Voice& chooseVoice (SynthEngine& engine) noexcept
{
    const int limit = std::clamp (engine.maxPolyphony, 1, SynthEngine::kVoiceCount);

    for (int v = 0; v < limit; ++v)
        if (engine.voices[v].isIdle())
            return engine.voices[v];

    int oldest = 0;

    for (int v = 1; v < limit; ++v)
        if (engine.voices[v].age < engine.voices[oldest].age)
            oldest = v;

    return engine.voices[oldest];
}
} // namespace

void SynthEngine::handleMidiMessage (const juce::MidiMessage& message) noexcept
{
    applyVoiceMode();

    const int channel = message.getChannel();

    if (channel < 1 || channel > kMidiChannels)
        return;

    const int c = channel - 1;
    const bool mono = activeVoiceMode != 0;

    if (message.isNoteOn())
    {
        noteOn (message.getNoteNumber() & kNoteMask, static_cast<float> (message.getVelocity()) / kMaxMidiValue, channel);
    }
    else if (message.isNoteOff())
    {
        const int note = message.getNoteNumber() & kNoteMask;

        if (mono)
        {
            noteDown[c][note] = false;

            // With the pedal down the note still counts as held until the pedal rises.
            if (! sustainPedal[c])
                heldNoteOrder[c][note] = 0;

            updateMonoNote();
            return;
        }

        for (auto& voice : voices)
        {
            if (voice.note != note || voice.channel != channel || ! voice.keyDown)
                continue;

            voice.keyDown = false;

            if (! sustainPedal[c])
                releaseVoice (voice);
        }
    }
    else if (message.isPitchWheel())
    {
        pitchWheel[c] = static_cast<float> (message.getPitchWheelValue() - kPitchWheelCentre) / static_cast<float> (kPitchWheelCentre);
        pitchBend[c] = static_cast<float> (pitchBendRange) * pitchWheel[c];
    }
    else if (message.isChannelPressure())
    {
        pressure[c] = static_cast<float> (message.getChannelPressureValue()) / kMaxMidiValue;
    }
    else if (message.isController())
    {
        const int value = message.getControllerValue();

        switch (message.getControllerNumber())
        {
            case kModWheelController:
                modWheel[c] = static_cast<float> (value) / kMaxMidiValue;
                break;

            case kSustainPedalController:
                sustainPedal[c] = value >= kPedalDownValue;

                if (mono)
                {
                    if (! sustainPedal[c])
                        for (int n = 0; n < kMidiNotes; ++n)
                            if (! noteDown[c][n])
                                heldNoteOrder[c][n] = 0;

                    updateMonoNote();
                }
                else if (! sustainPedal[c])
                {
                    for (auto& voice : voices)
                        if (voice.channel == channel && ! voice.keyDown)
                            releaseVoice (voice);
                }
                break;

            case kAllSoundOffController:
                clearNoteRows (*this, c);

                for (auto& voice : voices)
                    if (voice.channel == channel)
                        voice = kIdleVoice;
                break;

            case kAllNotesOffController:
                if (mono)
                {
                    clearNoteRows (*this, c);
                    updateMonoNote();
                    break;
                }

                // All notes off outranks the pedal.
                for (auto& voice : voices)
                {
                    if (voice.channel == channel)
                    {
                        voice.keyDown = false;
                        releaseVoice (voice);
                    }
                }
                break;

            default:
                break;
        }
    }
}

void SynthEngine::noteOn (std::int32_t note, float velocity, std::int32_t channel) noexcept
{
    applyVoiceMode();

    if (activeVoiceMode != 0)
    {
        const int c = channel - 1;
        ++noteOrderCounter;
        heldNoteOrder[c][note] = noteOrderCounter;
        noteDown[c][note] = true;
        heldVelocity[c][note] = velocity;
        startMonoNote (note, velocity, channel);
        return;
    }

    Voice& voice = chooseVoice (*this);
    const float lastSample = voice.lastSample;
    const bool stolen = ! voice.isIdle();

    voice = kIdleVoice;

    // A stolen voice was still sounding: the new note fades in from its last sample.
    if (stolen)
    {
        voice.stealFadeFrom = lastSample;
        voice.stealFadeSamplesLeft = crossfadeSamples();
    }

    voice.velocity = velocity;
    voice.note = note;
    voice.channel = channel;
    voice.keyDown = true;
    voice.pitch = note;

    ++voiceCounter;
    voice.age = voiceCounter;

    startEnvelope (voice.ampEnvelope);
    startEnvelope (voice.modEnvelope1);
    startEnvelope (voice.modEnvelope2);

    // The same note on the same channel starts its random sources somewhere new each time.
    voice.randomState = kest::dsp::noteStartRandomState (voice.randomState, voiceCounter, channel, note);
    voice.randomHold = kest::dsp::bipolarFromState (voice.randomState);
    voice.randomSmooth = voice.randomHold;
}

void SynthEngine::releaseVoice (Voice& voice) noexcept
{
    const double rate = internalRate();
    EnvelopeState* const envelopes[] { &voice.ampEnvelope, &voice.modEnvelope1, &voice.modEnvelope2 };

    for (std::size_t i = 0; i < envelopeParameters.size(); ++i)
        releaseEnvelope (*envelopes[i], currentValues[envelopeParameters[i].release], rate);
}

void SynthEngine::applyVoiceMode() noexcept
{
    const std::int32_t mode = targetVoiceMode();

    if (mode == activeVoiceMode)
        return;

    startCrossfade();
    std::fill (std::begin (voices), std::end (voices), kIdleVoice);

    // The velocities stay; only the keys are forgotten and must be played again.
    std::fill (&heldNoteOrder[0][0], &heldNoteOrder[0][0] + kMidiChannels * kMidiNotes, std::uint64_t {});
    std::fill (&noteDown[0][0], &noteDown[0][0] + kMidiChannels * kMidiNotes, false);

    activeVoiceMode = mode;
}
