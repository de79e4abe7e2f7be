#include "engine/voice/SynthEngine.h"

#include "engine/dsp/VoiceSeed.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/Glide.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <iterator>

// The mono and legato modes: voice 0 alone plays the most recent note still held, over all
// channels, gliding between notes when "glide" is set.

namespace
{
constexpr std::int32_t kLegatoMode = 2;

// Copied from a constant rather than a temporary: GCC 12 fails on the temporary here.
constexpr Voice kIdleMonoVoice {};

// A retrigger switch counts as on above one half.

void restartLfos (Voice& voice) noexcept
{
    voice.lfo1Phase = 0.0;
    voice.lfo2Phase = 0.0;
    voice.lfo3Phase = 0.0;
    std::fill (std::begin (voice.lfoRateOffsets), std::end (voice.lfoRateOffsets), 0.0f);
    voice.seqPhase = 0.0;
    voice.seqStarted = false;
    voice.seqLastStepCount = Voice::kNoSeqStep;
}
} // namespace

void SynthEngine::updateMonoNote() noexcept
{
    // Newest held note: the largest stamp, the first found winning a tie (stamps are unique).
    std::uint64_t newest = 0;
    int newestChannel = 0;
    int newestNote = 0;

    for (int c = 0; c < kMidiChannels; ++c)
    {
        for (int n = 0; n < kMidiNotes; ++n)
        {
            if (heldNoteOrder[c][n] > newest)
            {
                newest = heldNoteOrder[c][n];
                newestChannel = c;
                newestNote = n;
            }
        }
    }

    Voice& voice = voices[0];

    if (newest > 0)
    {
        const std::int32_t channel = newestChannel + 1;

        if (voice.note != newestNote || voice.channel != channel)
            startMonoNote (newestNote, heldVelocity[newestChannel][newestNote], channel);
    }
    else if (voice.keyDown)
    {
        voice.keyDown = false;
        releaseVoice (voice);
    }
}

void SynthEngine::startMonoNote (std::int32_t note, float velocity, std::int32_t channel) noexcept
{
    Voice& voice = voices[0];
    const bool keyWasHeld = voice.keyDown;
    const double previousPitch = voice.pitch;
    const bool wasIdle = voice.isIdle();

    if (wasIdle)
    {
        // A fresh voice starts at its pitch, without glide; its age is not used in mono.
        voice = kIdleMonoVoice;
        voice.pitch = note;
        ++voiceCounter;
        voice.randomState = kest::dsp::noteStartRandomState (voice.randomState, voiceCounter, channel, note);
        voice.randomHold = kest::dsp::bipolarFromState (voice.randomState);
        voice.randomSmooth = voice.randomHold;
        voice.glideSamplesLeft = 0;
    }
    else if (const float glide = targetValues[param::glide]; glide > 0.0f)
    {
        const std::int32_t steps = glideSampleCount (glide, internalRate());
        voice.glideStep = (static_cast<double> (note) - previousPitch) / steps;
        voice.glideSamplesLeft = steps;
    }
    else
    {
        voice.pitch = note;
        voice.glideSamplesLeft = 0;
    }

    voice.velocity = velocity;
    voice.note = note;
    voice.channel = channel;
    voice.keyDown = true;

    // Legato: a note played over a held key continues the voice unless asked to restart.
    const bool continuesLegato = targetVoiceMode() == kLegatoMode && keyWasHeld;
    const bool restartsEnvelopes = ! continuesLegato || kest::dsp::isSwitchOn (targetValues[param::envRetrigger]);
    const bool restartsLfos = ! continuesLegato || kest::dsp::isSwitchOn (targetValues[param::lfoRetrigger]);

    if (wasIdle)
    {
        // An idle voice has nothing to continue: its envelopes always start from silence.
        startEnvelope (voice.ampEnvelope);
        startEnvelope (voice.modEnvelope1);
        startEnvelope (voice.modEnvelope2);
    }
    else if (restartsEnvelopes)
    {
        restartEnvelope (voice.ampEnvelope, false);
        restartEnvelope (voice.modEnvelope1, envelopeLoops (envelopeParameters[1], targetValues));
        restartEnvelope (voice.modEnvelope2, envelopeLoops (envelopeParameters[2], targetValues));
    }

    if (restartsLfos)
        restartLfos (voice);
}
