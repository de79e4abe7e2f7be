#pragma once

#include "engine/modulation/ModulationChoices.h"
#include "engine/ParameterIds.h"

#include <cstdint>

// What stepping a voice's LFOs and sequencer reads from the engine's smoothed parameters.
// Those change only once per output sample, so the render takes them once for all its voices
// and internal samples; every value is exactly what a step would read or derive itself.
struct LfoSettings
{
    LfoPlayback playback {};
    bool oneShot {};
    bool shared {};          // reads the engine-wide phase
    bool startPhaseSet {};   // start phase not exactly 0
    float startPhase {};
    float rate {};           // Hz, before route modulation

    // The increment of a voice whose rate no route moves: rate within its limits over the
    // internal rate, taken once for every voice.
    double restingIncrement {};

    // The last own rate (Hz) a voice stepped with and that rate over the internal rate: the
    // voices without a routed rate all divide the same two numbers.
    bool lastRateSet {};
    double lastRate {};
    double lastIncrement {};
};

struct ModulationSettings
{
    static constexpr int kLfoCount = kest::kLfoCount;

    LfoSettings lfos[kLfoCount] {};
    std::int32_t seqSteps {};     // 1..32
    std::int32_t seqDirection {};
    bool seqFollowsClock {};      // "seqMode": the engine-wide position instead of the voice's
    float seqSwing {};
    float seqSmoothCoefficient {}; // one-pole coefficient of "seqSmooth"
    bool seqSmoothing {};         // "seqSmooth" is above 0
    double rate {};               // internal rate in Hz
};
