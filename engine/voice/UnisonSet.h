#pragma once

#include "engine/ParameterTable.h"
#include "engine/voice/SynthEngine.h"

#include <cstdint>
#include <span>

// The unison copies of the main engine and the state of their stereo mix. Engine 0 is the
// processor's main engine, engine k (1 to 6) is copies[k - 1]; only the first activeCount
// engines run.
struct UnisonSet
{
    static constexpr int kCopyCount = 6;
    static constexpr float kDefaultSpreadSmoothing = 0.004f;

    // Engines in all for a "unisonVoices" value: 1, 2 or 7.
    static std::int32_t engineCountFor (float unisonVoices) noexcept;

    SynthEngine copies[kCopyCount] {};
    std::int32_t activeCount { 1 };     // engines in all, main included: 1, 2 or 7
    std::int32_t fadeRemaining {};      // output samples left of the count-change crossfade
    std::int32_t fadeLength { 1 };      // output samples
    float spreadSmoothing { kDefaultSpreadSmoothing };
    float smoothedSpread {};
    float lastOutput[2] {};             // left, right
    float fadeFrom[2] {};
};

// [audio thread] (also prepareToPlay) Gives every running engine the block's parameter values,
// detuning each by its share of "unisonDetune" while more than one runs, and counts
// sequence edits in seqRevision.
void applyEngineParameters (UnisonSet& unison, SynthEngine& main, std::span<const float, kNumParameters> values) noexcept;

// [audio thread] Follows "unisonVoices": a copy that joins starts as a complete copy of the
// main engine, so it plays the notes already sounding; then the parameters, the shape data,
// the host's clock and the voice limits are passed on to every running copy.
void syncUnisonEngines (UnisonSet& unison, SynthEngine& main, std::span<const float, kNumParameters> values) noexcept;
