#pragma once

#include "engine/voice/BandLevelCache.h"
#include "engine/voice/EnvelopeState.h"
#include "engine/voice/FilterBlockInputs.h"
#include "engine/voice/IncrementCache.h"
#include "engine/voice/OscillatorCache.h"
#include "engine/voice/VoiceFilterState.h"
#include "engine/ParameterIds.h"

#include <cstdint>
#include <limits>

namespace kest
{
// Marks a cached input (pitch, tune, gain) as absent: no real input comes near it, so the
// first comparison always recomputes what the cache stands for.
inline constexpr double kCacheEmpty = 1.0e9;
} // namespace kest

// One voice of an engine. A default-constructed record is the idle voice; re-initialising a
// voice always replaces the whole record with a default one, so every field's default below
// is also its state after a steal, a cut or a reset.
struct Voice
{
    static constexpr int kFilterPaths = 3;     // filter 1, filter 2 in series, filter 2 in parallel
    static constexpr int kOscillatorCount = kest::kOscillatorCount;
    static constexpr int kExtraOscillators = 4; // C, D, E, F
    static constexpr int kLfoCount = kest::kLfoCount;
    static constexpr std::uint32_t kRandomSeed = 0x6D2B79F5u;
    static constexpr std::int64_t kNoSeqStep = std::numeric_limits<std::int64_t>::min();

    // The voice sounds, and is rendered, exactly while its amplitude envelope runs.
    bool isIdle() const noexcept { return ampEnvelope.stage == EnvelopeStage::idle; }

    VoiceFilterState filters[kFilterPaths] {};
    float filterRouting {};                     // smoothed, 0 serial .. 1 parallel
    bool filtersInBank {};                      // the paths' stage states live in the engine's filter bank
    FilterBlockInputs filterInputs {};          // what the filter paths last began with
    BandLevelCache levelCaches[kOscillatorCount] {};
    OscillatorCache shapeCaches[kOscillatorCount] {};
    IncrementCache oscillatorIncrements[kOscillatorCount] {}; // unmodulated phase increments of C to F
    double cachedPitch { kest::kCacheEmpty };   // pitch + bend behind baseFrequency
    double cachedTuneA { kest::kCacheEmpty };
    double cachedTuneB { kest::kCacheEmpty };
    double cachedRate { kest::kCacheEmpty };    // the rate behind the increments below
    double baseFrequency {};                    // Hz
    double frequencyA {};
    double frequencyB {};
    double incrementA {};                       // frequencyA / rate: A's phase step without FM
    double incrementB {};
    double subIncrement {};                     // the sub's phase step
    std::int32_t note { -1 };                   // -1: none
    std::int32_t channel { 1 };                 // MIDI channel 1..16
    bool keyDown {};
    float velocity {};                          // 0..1
    double extraPhases[kExtraOscillators] {};
    double extraDcSum[kExtraOscillators] {};
    std::int32_t extraDcCount[kExtraOscillators] {};
    float extraDcMean[kExtraOscillators] {};
    double phaseA {};
    double phaseB {};
    double subPhase {};
    double fmDcSum {};
    std::int32_t fmDcCount {};
    float fmDcMean {};

    // The modulation state, from lfo1Phase through seqTied: a unison copy that reuses its main
    // engine's modulation takes it as one block.
    double lfo1Phase {};
    double lfo2Phase {};
    double lfo3Phase {};
    float lfoRateOffsets[kLfoCount] {};         // route modulation of the LFO rates, one internal sample late
    std::uint32_t randomState { kRandomSeed };
    float randomHold {};
    float randomSmooth {};
    EnvelopeState ampEnvelope {};
    EnvelopeState modEnvelope1 {};
    EnvelopeState modEnvelope2 {};
    double seqPhase {};
    float seqValue {};
    bool seqStarted {};
    std::int64_t seqLastStepCount { kNoSeqStep };
    std::uint64_t seqRevisionSeen {};
    std::int32_t seqTieStartStep {};
    bool seqGateOpen { true };
    bool seqTied {};

    double pitch {};                            // semitones, between notes while gliding
    double glideStep {};                        // semitones per internal sample
    std::int32_t glideSamplesLeft {};
    std::int32_t stealFadeSamplesLeft {};
    float lastSample {};
    float stealFadeFrom {};
    std::int64_t seqIndexCount { kNoSeqStep };  // step count, length and direction behind seqIndex
    std::int32_t seqIndexSteps {};
    std::int32_t seqIndexDirection {};
    std::int32_t seqIndex {};
    std::uint64_t age {};                       // a voiceCounter value; smallest = oldest
};
