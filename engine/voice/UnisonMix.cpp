/*
 * Mixes the main engine and its running unison copies into one stereo sample: each engine is
 * panned by the smoothed spread, weighted, and summed, and the sum is divided by the total weight.
 * While fadeRemaining counts down, the result is crossfaded from fadeFrom. Before rendering, each
 * copy takes back the modulation state it left in the main engine. Copies then render after the
 * main engine and get its address, so they may reuse its modulation. skipUnisonSilence moves a
 * silent set on by a whole stretch in one call.
 */
#include "engine/voice/UnisonMix.h"

#include "engine/dsp/UnisonPan.h"

#include <algorithm>

namespace dsp = kest::dsp;

kest::StereoFrame renderUnison (UnisonSet& set, SynthEngine& mainEngine, const kest::Bank* bankA, const kest::Bank* bankB, float spreadTarget,
                                SynthEngine::OutsideWrites writes) noexcept
{
    // One-pole glide toward the target. For example, with smoothedSpread 0, target 1 and smoothing
    // 0.004, the spread is 0.004 after this sample.
    set.smoothedSpread += (spreadTarget - set.smoothedSpread) * set.spreadSmoothing;

    const int count = set.activeCount;

    // The main engine's sample moves on the modulation state its copies left in it.
    for (int k = 1; k < count; ++k)
        if (SynthEngine& copy = set.copies[k - 1]; copy.voiceModulationInMain && ! copy.reusesFramesAgain (mainEngine, writes))
            copy.takeVoiceModulation (mainEngine);

    // The main engine gets no main engine of its own (nullptr), since it is the source the copies
    // may reuse.
    const float main = mainEngine.renderSample (bankA, bankB, nullptr, writes);
    kest::StereoFrame out { main, main };

    // Alone, the main engine is neither panned nor scaled.
    if (count >= 2)
    {
        const float w = set.smoothedSpread;
        const float mainPosition = dsp::unisonPosition (0, count, w);
        // The main engine's weight seeds the sum, so the division below covers every engine that
        // was added.
        float totalWeight = dsp::unisonWeight (0, count);
        out.left = main * dsp::panLeftGain (mainPosition);
        out.right = main * dsp::panRightGain (mainPosition);

        // Every copy renders after the main engine, so the modulation frames it may reuse
        // belong to this same output sample.
        for (int k = 1; k < count; ++k)
        {
            const float g = dsp::unisonWeight (k, count);
            const float x = dsp::unisonPosition (k, count, w);
            // ModulationHandover::whenNeeded is passed so this copy may leave its modulation in
            // the main engine, which the next call or takeUnisonModulation gives back.
            const float y = set.copies[k - 1].renderSample (bankA, bankB, &mainEngine, writes, SynthEngine::ModulationHandover::whenNeeded);
            totalWeight += g;
            out.left += y * g * dsp::panLeftGain (x);
            out.right += y * g * dsp::panRightGain (x);
        }

        out.left /= totalWeight;
        out.right /= totalWeight;
    }

    if (set.fadeRemaining > 0)
    {
        // f falls linearly toward zero. With fadeLength 4, f is 1, 0.75, 0.5 and 0.25 over four
        // samples. std::max keeps a fadeLength of 0 from dividing by zero.
        const float f = static_cast<float> (set.fadeRemaining) / static_cast<float> (std::max (set.fadeLength, 1));
        --set.fadeRemaining;
        out.left = f * set.fadeFrom[0] + (1.0f - f) * out.left;
        out.right = f * set.fadeFrom[1] + (1.0f - f) * out.right;
    }

    // syncUnisonEngines copies this into fadeFrom when the engine count next changes.
    set.lastOutput[0] = out.left;
    set.lastOutput[1] = out.right;
    return out;
}

void takeUnisonModulation (UnisonSet& set, const SynthEngine& mainEngine) noexcept
{
    for (int k = 1; k < set.activeCount; ++k)
        if (SynthEngine& copy = set.copies[k - 1]; copy.voiceModulationInMain)
            copy.takeVoiceModulation (mainEngine);
}

bool skipUnisonSilence (UnisonSet& set, SynthEngine& mainEngine, float spreadTarget, std::int32_t outputSamples) noexcept
{
    // Done even when the skip is refused, so the copies hold their own modulation state either
    // way.
    takeUnisonModulation (set, mainEngine);

    // A running crossfade still blends in a nonzero fadeFrom, so the output would not be zeros.
    if (set.fadeRemaining > 0 || ! mainEngine.rendersSilence())
        return false;

    for (int k = 1; k < set.activeCount; ++k)
        if (! set.copies[k - 1].rendersSilence())
            return false;

    // The spread glides on; once a step leaves it unchanged, every later step would too.
    for (std::int32_t n = 0; n < outputSamples; ++n)
    {
        // Same step as renderUnison uses. The loop stops early once rounding leaves the value
        // unchanged, and it never runs past outputSamples.
        const float next = set.smoothedSpread + (spreadTarget - set.smoothedSpread) * set.spreadSmoothing;

        if (juce::exactlyEqual (next, set.smoothedSpread))
            break;

        set.smoothedSpread = next;
    }

    // Arguments mirror renderSample: the main engine gets nullptr and each copy gets the main
    // engine.
    mainEngine.skipSilence (outputSamples, nullptr);

    for (int k = 1; k < set.activeCount; ++k)
        set.copies[k - 1].skipSilence (outputSamples, &mainEngine);

    // Zeros are what renderUnison would have left here, so a later crossfade starts from silence.
    set.lastOutput[0] = 0.0f;
    set.lastOutput[1] = 0.0f;
    return true;
}
