#include "engine/voice/ParameterSmoothing.h"
#include "engine/dsp/ParameterValues.h"

#include <juce_core/juce_core.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
using kest::dsp::differs;

bool wiringRangeDiffers (const float* current, const float* target, int first, int last) noexcept
{
    for (int i = first; i <= last; ++i)
        if (differs (current[i], target[i]))
            return true;

    return false;
}

// The parameter list cut into alternating runs, smoothed and unsmoothed, so that each run is
// one plain loop. An unsmoothed value ends on its target exactly as if it had been smoothed
// first and then overwritten.
struct ParameterRun
{
    int first;
    int end; // one past the last
    bool smoothed;
};

constexpr int countParameterRuns() noexcept
{
    int count = 1;

    for (int i = 1; i < kNumParameters; ++i)
        if (followsTargetAtOnce (i) != followsTargetAtOnce (i - 1))
            ++count;

    return count;
}

constexpr int kMaxParameterRuns = countParameterRuns();

struct ParameterRuns
{
    std::array<ParameterRun, kMaxParameterRuns> runs {};
    int count {};
};

constexpr ParameterRuns makeParameterRuns() noexcept
{
    std::array<bool, kNumParameters> smoothed {};
    for (int i = 0; i < kNumParameters; ++i)
        smoothed[static_cast<size_t> (i)] = ! followsTargetAtOnce (i);

    ParameterRuns result;
    int first = 0;

    for (int i = 1; i <= kNumParameters; ++i)
    {
        if (i == kNumParameters || smoothed[static_cast<size_t> (i)] != smoothed[static_cast<size_t> (first)])
        {
            result.runs[static_cast<size_t> (result.count++)] = { first, i, smoothed[static_cast<size_t> (first)] };
            first = i;
        }
    }

    return result;
}

constexpr ParameterRuns parameterRuns = makeParameterRuns();

constexpr auto kParameterBytes = sizeof (float) * static_cast<size_t> (kNumParameters);
} // namespace

bool smoothParameters (float* current, const float* target, float coefficient) noexcept
{
    std::uint32_t changedBits = 0;

    for (int r = 0; r < parameterRuns.count; ++r)
    {
        const auto& run = parameterRuns.runs[static_cast<size_t> (r)];

        if (run.smoothed)
        {
            for (int i = run.first; i < run.end; ++i)
            {
                const float next = current[i] + (target[i] - current[i]) * coefficient;
                changedBits |= std::bit_cast<std::uint32_t> (next) ^ std::bit_cast<std::uint32_t> (current[i]);
                current[i] = next;
            }
        }
        else
        {
            for (int i = run.first; i < run.end; ++i)
            {
                changedBits |= std::bit_cast<std::uint32_t> (target[i]) ^ std::bit_cast<std::uint32_t> (current[i]);
                current[i] = target[i];
            }
        }
    }

    return changedBits != 0;
}

bool smoothingAtFixedPoint (const float* current, const float* target, float coefficient, const SmoothingFixedPoint& fixedPoint) noexcept
{
    return fixedPoint.valid && std::bit_cast<std::uint32_t> (coefficient) == std::bit_cast<std::uint32_t> (fixedPoint.coefficient)
        && std::memcmp (current, fixedPoint.values, kParameterBytes) == 0 && std::memcmp (target, fixedPoint.targets, kParameterBytes) == 0;
}

void smoothParameters (float* current, const float* target, float coefficient, SmoothingFixedPoint& fixedPoint) noexcept
{
    fixedPoint.valid = ! smoothParameters (current, target, coefficient);

    if (fixedPoint.valid)
    {
        fixedPoint.coefficient = coefficient;
        fixedPoint.wiringChanged = routingChanged (current, target);
        std::memcpy (fixedPoint.values, current, kParameterBytes);
        std::memcpy (fixedPoint.targets, target, kParameterBytes);
    }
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
