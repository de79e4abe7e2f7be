#pragma once

#include "engine/ParameterTable.h"

#include <array>

// How an engine's smoothed parameter values follow the values a block applied: each row's
// motion (ParameterIds.h) says whether it glides or is taken at once (followsTargetAtOnce).

// [audio thread] One output sample of smoothing: every value moves toward its target by the
// one-pole coefficient, then the ones taken at once take their target. Answers whether any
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
