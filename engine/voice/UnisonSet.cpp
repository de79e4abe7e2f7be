/*
 * Turns a block's parameter values into per-engine target values for the main engine (engine 0)
 * and its unison copies. syncUnisonEngines first maps "unisonVoices" to 1, 2 or 7 engines. When
 * the count changes, it clones the main engine into each joining copy and arms the crossfade.
 * applyEngineParameters then copies the values into each running engine and shifts its six tune
 * targets by its detune position times "unisonDetune". Finally, every running copy takes the main
 * engine's contours, LFO tables, sequence steps, extra banks, clock and voice limits.
 */
#include "engine/voice/UnisonSet.h"

#include "engine/ParameterIds.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace
{
constexpr int kTwoEngines = 2;
constexpr int kSevenEngines = 7;

// Detune of each engine as a multiple of "unisonDetune", from the most flattened up;
// the stereo mix pans the engines in this same order.
constexpr std::array<float, kTwoEngines> kTwoEngineDetune { -1.0f, 1.0f };
// Symmetric around index 3, which has no detune. Index 0, the main engine, is the most flattened.
constexpr std::array<float, kSevenEngines> kSevenEngineDetune {
    -1.0f, -13.0f / 21.0f, -1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 13.0f / 21.0f, 1.0f
};

constexpr std::array<int, 6> kTuneParameters { param::aTune, param::bTune, param::cTune,
                                               param::dTune, param::eTune, param::fTune };

// Everything that decides which step sounds: any edit makes the voices take their step
// decision again.
constexpr int kFirstSequenceParameter = param::seqDirection;
constexpr int kLastSequenceParameter = param::seqTie32;
static_assert (kFirstSequenceParameter == 175 && kLastSequenceParameter == 272);

// "unisonDetune" is in cents, while the tune parameters are shifted in semitones.
constexpr float kCentsPerSemitone = 100.0f;

using kest::dsp::differs;

// Index 0 is the main engine; index k is copies[k - 1].
SynthEngine& engineAt (UnisonSet& unison, SynthEngine& main, int index) noexcept
{
    return index == 0 ? main : unison.copies[index - 1];
}

// Compares against the engine's current targetValues, so it must run before they are overwritten.
bool sequenceChanged (const SynthEngine& engine, std::span<const float, kNumParameters> values) noexcept
{
    // seqSteps is tested on its own, besides the contiguous range below.
    if (differs (engine.targetValues[param::seqSteps], values[param::seqSteps]))
        return true;

    for (int i = kFirstSequenceParameter; i <= kLastSequenceParameter; ++i)
        if (differs (engine.targetValues[i], values[static_cast<size_t> (i)]))
            return true;

    return false;
}

float detunePosition (int engineIndex, int activeCount) noexcept
{
    // Only reached with 2 or 7 engines; a single engine is never detuned.
    if (activeCount == kTwoEngines)
        return kTwoEngineDetune[static_cast<size_t> (engineIndex)];

    return kSevenEngineDetune[static_cast<size_t> (engineIndex)];
}
} // namespace

std::int32_t UnisonSet::engineCountFor (float unisonVoices) noexcept
{
    // For example, a value of 0 gives one engine, 1 gives two, and 2 gives seven.
    if (unisonVoices < 0.5f)
        return 1;

    if (unisonVoices < 1.5f)
        return kTwoEngines;

    return kSevenEngines;
}

void applyEngineParameters (UnisonSet& unison, SynthEngine& main, std::span<const float, kNumParameters> values) noexcept
{
    const int activeCount = unison.activeCount;

    for (int e = 0; e < activeCount; ++e)
    {
        SynthEngine& engine = engineAt (unison, main, e);

        // Must come before the copy below, after which targetValues equal values and no change
        // would show.
        if (sequenceChanged (engine, values))
            ++engine.seqRevision;

        std::copy (values.begin(), values.end(), std::begin (engine.targetValues));
        engine.unisonActive = activeCount > 1;

        if (activeCount > 1)
        {
            // Example: with seven engines, engine 1 has p = -13/21. With 21 cents of detune and
            // tune 0, the target becomes 0 + (-13/21) * 21 / 100 = -0.13 semitones.
            const float p = detunePosition (e, activeCount);
            const float detuneCents = values[param::unisonDetune];

            for (const int tune : kTuneParameters)
            {
                const auto& row = parameterTable[static_cast<size_t> (tune)];
                const float detuned = values[static_cast<size_t> (tune)] + p * detuneCents / kCentsPerSemitone;
                // Clamping keeps a tune already near its limit inside the parameter table's range.
                engine.targetValues[tune] = std::clamp (detuned, row.minValue, row.maxValue);
            }
        }
    }
}

void syncUnisonEngines (UnisonSet& unison, SynthEngine& main, std::span<const float, kNumParameters> values) noexcept
{
    const std::int32_t newCount = UnisonSet::engineCountFor (values[param::unisonVoices]);

    if (newCount != unison.activeCount)
    {
        // Only joining copies are cloned. When the count shrinks, the copies left over keep their
        // state but stop running.
        for (int e = unison.activeCount; e < newCount; ++e)
            unison.copies[e - 1] = main;

        // The crossfade starts from the last mixed output, so the change of count does not jump.
        unison.fadeFrom[0] = unison.lastOutput[0];
        unison.fadeFrom[1] = unison.lastOutput[1];
        unison.fadeRemaining = unison.fadeLength;
        unison.activeCount = newCount;
    }

    // Runs after activeCount is updated, so joining copies get their detune in this same block.
    applyEngineParameters (unison, main, values);

    for (int e = 1; e < unison.activeCount; ++e)
    {
        SynthEngine& copy = unison.copies[e - 1];

        std::copy (std::begin (main.contours), std::end (main.contours), std::begin (copy.contours));
        // The 2-D table is copied as one contiguous run of kLfoCount * kLfoTablePoints values.
        std::copy (&main.lfoTables[0][0], &main.lfoTables[0][0] + SynthEngine::kLfoCount * SynthEngine::kLfoTablePoints, &copy.lfoTables[0][0]);
        std::copy (std::begin (main.seqSteps), std::end (main.seqSteps), std::begin (copy.seqSteps));
        std::copy (std::begin (main.extraBanks), std::end (main.extraBanks), std::begin (copy.extraBanks));
        copy.tempo = main.tempo;
        copy.songPosition = main.songPosition;
        copy.songPositionValid = main.songPositionValid;
        copy.transportPlaying = main.transportPlaying;
        copy.setVoiceLimits (main.maxPolyphony, main.pitchBendRange);
    }
}
