#include "engine/voice/ParameterSmoothing.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Values compared for identity: a NaN on either side never matches.
bool differs (float a, float b) noexcept
{
    return ! juce::exactlyEqual (a, b);
}

bool wiringRangeDiffers (const float* current, const float* target, int first, int last) noexcept
{
    for (int i = first; i <= last; ++i)
        if (differs (current[i], target[i]))
            return true;

    return false;
}
} // namespace

void smoothParameters (float* current, const float* target, float coefficient) noexcept
{
    for (int i = 0; i < kNumParameters; ++i)
        current[i] += (target[i] - current[i]) * coefficient;

    for (const auto& range : unsmoothedParameters)
        for (int i = range.first; i <= range.last; ++i)
            current[i] = target[i];
}

bool routingChanged (const float* current, const float* target) noexcept
{
    const float routeNow = current[param::route];
    const float routeNext = target[param::route];

    if (std::isnan (routeNow) || std::isnan (routeNext) || differs (std::trunc (routeNow), std::trunc (routeNext)))
        return true;

    for (const int source : routeSourceParameters)
        if (wiringRangeDiffers (current, target, source, source + 1))
            return true;

    return wiringRangeDiffers (current, target, param::extDst1, param::bModSource)
        || wiringRangeDiffers (current, target, param::depthDst1, param::depthDst12);
}
