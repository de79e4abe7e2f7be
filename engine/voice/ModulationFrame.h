#pragma once

#include <cstdint>

// One voice's modulation values at one internal sample, recorded by a main engine so that
// its unison copies can reuse them instead of running the same envelopes, LFOs and
// sequencer again.
struct ModulationFrame
{
    bool active {};
    float ampEnvelope {};
    float modEnvelope1 {};
    float modEnvelope2 {};
    float seqValue {};
    float lfo1 {};
    float lfo2 {};
    float lfo3 {};
    std::int64_t seqStepCount {};
    std::int32_t seqStep {};
    float seqStepPhase {};
};
