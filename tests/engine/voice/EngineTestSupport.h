/*
 * Shared helpers for engine tests. makeBusy writes a distinct non-default value into each field it
 * lists, and expectSameEngineState compares two engines, so a test can dirty one engine and check
 * which state another engine shares with it. Voices are compared field by field, while plain
 * arrays are compared as raw bytes. Both helpers read and write the engine's and voices' fields
 * directly.
 */
#pragma once

#include "engine/voice/SynthEngine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kest::test
{
// Fills every kind of engine state with recognisable non-default values: sounding voices,
// held notes, per-channel controllers, histories, display values, clocks, counters,
// parameters, shape data and limits.
inline void makeBusy (SynthEngine& engine)
{
    // Each voice gets values offset by its index, so if state lands on the wrong voice it shows as
    // a mismatch instead of passing by accident.
    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
    {
        auto& voice = engine.voices[v];
        voice.note = 60 + v;
        voice.channel = 1 + v;
        voice.keyDown = true;
        voice.velocity = 0.5f;
        voice.pitch = 60.0 + v;
        voice.phaseA = 0.25;
        voice.randomState = 99u + static_cast<std::uint32_t> (v);
        voice.ampEnvelope.stage = EnvelopeStage::sustain;
        voice.ampEnvelope.level = 0.8f;
        voice.lastSample = 0.1f * static_cast<float> (v);
        voice.age = static_cast<std::uint64_t> (v + 1);
    }

    // Channel 2, note 64 is marked held with order 5, which matches the noteOrderCounter set just
    // below.
    engine.heldNoteOrder[2][64] = 5;
    engine.noteDown[2][64] = true;
    engine.heldVelocity[2][64] = 0.7f;
    engine.noteOrderCounter = 5;
    engine.voiceCounter = 8;

    engine.pitchWheel[3] = 0.5f;
    engine.pitchBend[3] = 1.0f;
    engine.modWheel[4] = 0.25f;
    engine.pressure[5] = 0.75f;
    engine.sustainPedal[6] = true;

    // Only single elements of each array are set; the rest of each array keeps whatever the engine
    // had.
    engine.decimatorHistory[10] = 0.5f;
    engine.decimatorIndex = 11;
    engine.dcLastInput = 0.1f;
    engine.dcLastOutput = 0.2f;
    engine.lastMixSample = 0.3f;
    engine.fadeFromSample = 0.4f;
    engine.fadeSamplesLeft = 12;

    engine.lastLfoPhase[1] = 0.25f;
    engine.lastSeqPosition = 0.5f;
    engine.lastSeqStep = 3;
    engine.lastModEnvelope1Position = 1.5f;
    engine.lastModEnvelope2Position = 2.0f;
    engine.lastAmpEnvelopePosition = 3.5f;
    engine.lastLfo1Value = 0.1f;
    engine.lastLfo2Value = 0.2f;
    engine.lastLfo3Value = 0.3f;
    engine.lastModEnvelope1Value = 0.4f;
    engine.lastModEnvelope2Value = 0.5f;
    engine.lastSeqValue = 0.6f;

    engine.lfoPhases[0] = 0.1;
    engine.lfoPhases[2] = 0.3;
    engine.seqPhase = 2.5;
    engine.songPosition = 17.0;
    engine.songPositionValid = true;
    engine.transportPlaying = true;
    engine.noiseState = 42u;
    engine.seqRevision = 9;

    // Target, current and modulated values of one parameter are set apart, so a comparison that
    // mixed up the three arrays would differ.
    engine.targetValues[param::filter1Cutoff] = 500.0f;
    engine.currentValues[param::filter1Cutoff] = 700.0f;
    engine.modulatedValues[param::filter1Cutoff] = 800.0f;
    engine.targetValues[param::voiceMode] = 2.0f;

    engine.lfoTables[1][3] = 0.123f;
    engine.seqSteps[4] = 0.5f;
    engine.contours[2].enabled = true;
    engine.contours[2].points[1].y = 0.75f;
    engine.tempo = 140.0;
    engine.maxPolyphony = 4;
    engine.pitchBendRange = 12;
    engine.unisonActive = true;
}

// Field by field, so that padding bytes play no part.
inline void expectSameVoice (const Voice& a, const Voice& b)
{
    EXPECT_EQ (a.note, b.note);
    EXPECT_EQ (a.channel, b.channel);
    EXPECT_EQ (a.keyDown, b.keyDown);
    EXPECT_EQ (a.velocity, b.velocity);
    EXPECT_EQ (a.pitch, b.pitch);
    EXPECT_EQ (a.phaseA, b.phaseA);
    EXPECT_EQ (a.randomState, b.randomState);
    EXPECT_EQ (a.ampEnvelope.stage, b.ampEnvelope.stage);
    EXPECT_EQ (a.ampEnvelope.level, b.ampEnvelope.level);
    EXPECT_EQ (a.lastSample, b.lastSample);
    EXPECT_EQ (a.age, b.age);
    EXPECT_EQ (a.seqLastStepCount, b.seqLastStepCount);
}

// Compares whole objects byte for byte with memcmp, which fits arrays of plain values. Floats
// compare by bit pattern, so 0.0 and -0.0 differ, and NaNs with matching bits compare equal.
template <typename Array>
bool sameBytes (const Array& a, const Array& b)
{
    return std::memcmp (&a, &b, sizeof (Array)) == 0;
}

// The set compared here differs from the set makeBusy writes. The display values, song position
// and controllers such as modWheel and pressure are set there but not compared. sampleRate,
// decimatorTaps and extraBanks are compared but not set there.
inline void expectSameEngineState (const SynthEngine& a, const SynthEngine& b)
{
    for (int v = 0; v < SynthEngine::kVoiceCount; ++v)
    {
        // Labels any failure with the voice index.
        SCOPED_TRACE (v);
        expectSameVoice (a.voices[v], b.voices[v]);
    }

    EXPECT_TRUE (sameBytes (a.targetValues, b.targetValues));
    EXPECT_TRUE (sameBytes (a.currentValues, b.currentValues));
    EXPECT_TRUE (sameBytes (a.modulatedValues, b.modulatedValues));
    EXPECT_TRUE (sameBytes (a.heldNoteOrder, b.heldNoteOrder));
    EXPECT_TRUE (sameBytes (a.noteDown, b.noteDown));
    EXPECT_TRUE (sameBytes (a.pitchWheel, b.pitchWheel));
    EXPECT_TRUE (sameBytes (a.pitchBend, b.pitchBend));
    EXPECT_TRUE (sameBytes (a.sustainPedal, b.sustainPedal));
    EXPECT_TRUE (sameBytes (a.decimatorTaps, b.decimatorTaps));
    EXPECT_TRUE (sameBytes (a.decimatorHistory, b.decimatorHistory));
    EXPECT_TRUE (sameBytes (a.lfoTables, b.lfoTables));
    EXPECT_TRUE (sameBytes (a.seqSteps, b.seqSteps));
    EXPECT_TRUE (sameBytes (a.lfoPhases, b.lfoPhases));
    EXPECT_TRUE (sameBytes (a.extraBanks, b.extraBanks));
    // Only contour 2, point 1 is compared, which is the one element makeBusy sets.
    EXPECT_EQ (a.contours[2].enabled, b.contours[2].enabled);
    EXPECT_EQ (a.contours[2].points[1].y, b.contours[2].points[1].y);
    EXPECT_EQ (a.sampleRate, b.sampleRate);
    EXPECT_EQ (a.parameterSmoothCoefficient, b.parameterSmoothCoefficient);
    EXPECT_EQ (a.maxPolyphony, b.maxPolyphony);
    EXPECT_EQ (a.pitchBendRange, b.pitchBendRange);
    EXPECT_EQ (a.fadeSamplesLeft, b.fadeSamplesLeft);
    EXPECT_EQ (a.fadeFromSample, b.fadeFromSample);
    EXPECT_EQ (a.activeVoiceMode, b.activeVoiceMode);
    EXPECT_EQ (a.seqPhase, b.seqPhase);
    EXPECT_EQ (a.tempo, b.tempo);
    EXPECT_EQ (a.seqRevision, b.seqRevision);
    EXPECT_EQ (a.noiseState, b.noiseState);
    EXPECT_EQ (a.voiceCounter, b.voiceCounter);
    EXPECT_EQ (a.noteOrderCounter, b.noteOrderCounter);
    EXPECT_EQ (a.unisonActive, b.unisonActive);
}
} // namespace kest::test
