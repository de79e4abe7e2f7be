#pragma once

#include "engine/ParameterTable.h"

#include <array>

// How an engine's smoothed parameter values follow the values a block applied: every
// continuous parameter glides, while routing, modes, switches, clocks and steps jump, so
// they always act as whole steps.

// An inclusive run of parameter indices that follow their target at once.
struct ParameterRange
{
    int first;
    int last;
};

// Every parameter not listed here is smoothed, among them route depths and mutes, the
// enabled switches of oscillators C to F, "seqSwing", "seqSmooth", the macros and
// "unisonVoices".
inline constexpr std::array<ParameterRange, 35> unsmoothedParameters { {
    { param::route, param::route },
    { param::src1, param::dst1 },
    { param::src2, param::dst2 },
    { param::src3, param::dst3 },
    { param::src4, param::dst4 },
    { param::lfo1Clock, param::lfo3Clock },
    { param::src5, param::dst5 },
    { param::src6, param::dst6 },
    { param::src7, param::dst7 },
    { param::src8, param::dst8 },
    { param::src9, param::dst9 },
    { param::src10, param::dst10 },
    { param::src11, param::dst11 },
    { param::src12, param::dst12 },
    { param::voiceMode, param::voiceMode },
    { param::envRetrigger, param::lfoRetrigger },
    { param::lfo1Mode, param::lfo3Mode },
    { param::seqSteps, param::seqClock },
    { param::seqQuant, param::seqMode },
    { param::extDst1, param::bModSource },
    { param::depthDst1, param::depthDst12 },
    { param::seqDirection, param::seqDirection },
    { param::seqGate1, param::seqTie32 },
    { param::env1Loop, param::env1Loop },
    { param::env2Loop, param::env2Loop },
    { param::filter1On, param::filter1Type },
    { param::filter2On, param::filter2Type },
    { param::filterRouting, param::filterRouting },
    { param::distOn, param::distMode },
    { param::modFxOn, param::modFxMode },
    { param::modFxClock, param::modFxClock },
    { param::delayOn, param::delayClock },
    { param::delayPing, param::delayPing },
    { param::verbOn, param::verbOn },
    { param::fxDst1, param::fxDst12 },
} };

// [audio thread] One output sample of smoothing: every value moves toward its target by the
// one-pole coefficient, then the unsmoothed ones take their target. Answers whether any
// value changed at all, bit for bit.
bool smoothParameters (float* current, const float* target, float coefficient) noexcept;

// [audio thread] True when the modulation wiring of target differs from current: the
// direction of the A/B interaction ("route", by its integer part), a route's source or
// destination, its C-F or interaction destination, or the extra sources of A and B. Depths,
// mutes and Filter FX destinations change no wiring that needs a crossfade. A NaN on either
// side counts as a difference.
bool routingChanged (const float* current, const float* target) noexcept;

// The values, targets and coefficient of a smoothing step that changed nothing. The step is
// a pure function of those bits, so as long as all three stand it would change nothing
// again; once the values have settled on their targets it need not run. What routingChanged
// answers for them is kept as wiringChanged.
struct SmoothingFixedPoint
{
    bool valid {};
    bool wiringChanged {};
    float coefficient {};
    float values[kNumParameters] {};
    float targets[kNumParameters] {};
};

// [audio thread] True while current, target and coefficient stand bit for bit at the recorded
// fixed point: a smoothing step would change nothing.
bool smoothingAtFixedPoint (const float* current, const float* target, float coefficient, const SmoothingFixedPoint& fixedPoint) noexcept;

// [audio thread] smoothParameters; a step that changes nothing is recorded as the new fixed
// point, any other clears it.
void smoothParameters (float* current, const float* target, float coefficient, SmoothingFixedPoint& fixedPoint) noexcept;
