#pragma once

#include "engine/WavetableRead.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/Oscillator.h"

// The plain forms of render steps that the engine takes through precomputed settings and
// caches: tests compare the engine's shortcuts with these.
namespace kest::test
{
// The table read as the formula states it: both frames at both levels, blended with their
// weights even where a weight is 0.
inline float fullBlendRead (const kest::Bank& bank, double phase, float scan, float level) noexcept
{
    auto plan = makeReadPlan (bank, scan, level);
    plan.blend = WavetableReadPlan::Blend::full;
    return readWithPlan (plan, phase);
}

// One envelope step from the parameters themselves.
inline float stepEnvelope (EnvelopeState& e,
                           float attack,
                           float decay,
                           float sustain,
                           double rate,
                           float attackCurve,
                           float decayCurve,
                           float releaseCurve,
                           bool loop,
                           float loopStart,
                           float loopEnd) noexcept
{
    return ::stepEnvelope (e, envelopeSettings (attack, decay, sustain, rate, attackCurve, decayCurve, releaseCurve, loop, loopStart, loopEnd));
}

// One envelope step with the envelope's parameters read from values.
inline float stepEnvelope (EnvelopeState& e, const EnvelopeParameters& row, const float* values, double rate) noexcept
{
    return ::stepEnvelope (e, envelopeSettings (row, values, rate));
}

// One oscillator sample with its shape read from values, a voice's parameters.
inline float renderOscillator (const kest::Bank& bank,
                               double phase,
                               double offset,
                               const float* values,
                               const OscillatorParameters& row,
                               double frequency,
                               double rate,
                               BandLevelCache& levelCache) noexcept
{
    OscillatorCache cache;
    return ::renderOscillator (bank, phase, offset, oscillatorShape (values, row, cache), frequency, rate, levelCache, cache);
}
} // namespace kest::test
