#pragma once

#include "engine/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

// How a parameter's value moves; see the motion column of the rows in ParameterIds.h.
enum class ParameterMotion
{
    glides,
    jumps,
    steps,
    stepsGliding
};

// The centres the skew column names: the value at the middle of the control's travel.
// linear (0) leaves the travel linear.
struct ParameterSkewCentre
{
    static constexpr float linear = 0.0f;
    static constexpr float envelopeTime = 0.2f; // seconds
    static constexpr float lfoRate = 2.0f;      // Hz
    static constexpr float tone = 2000.0f;      // Hz
    static constexpr float delayLowCut = 200.0f; // Hz
    static constexpr float modFxRate = 1.0f;    // Hz
};

// One row of the parameter table. The index order is part of the saved-state history:
// rows are only ever appended.
struct ParameterSpec
{
    const char* id;
    const char* name;
    float minValue;
    float maxValue;
    float defaultValue;
    ParameterMotion motion;
    float skewCentre;
};

inline constexpr int kNumParameters = 343;
static_assert (param::count == kNumParameters);

inline constexpr std::array<ParameterSpec, kNumParameters> parameterTable { {
#define KEST_PARAMETER_ROW(id, name, minValue, maxValue, defaultValue, motion, skew) \
    { #id, name, minValue, maxValue, defaultValue, ParameterMotion::motion, ParameterSkewCentre::skew },
    KEST_PARAMETERS (KEST_PARAMETER_ROW)
#undef KEST_PARAMETER_ROW
} };

// The source parameter of routes 1 to 12; each route's destination follows its source.
extern const std::array<int, 12> routeSourceParameters;
inline constexpr std::array<int, kest::kLfoCount> lfoRateParameters { param::lfoRate, param::lfo2Rate, param::lfo3Rate };

bool isModulationSourceParameter (int index) noexcept;

// Whole numbers only: the host moves the value in steps of 1.
constexpr bool isSteppedParameter (int index) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return false;

    const auto motion = parameterTable[static_cast<std::size_t> (index)].motion;
    return motion == ParameterMotion::steps || motion == ParameterMotion::stepsGliding;
}

// The engines take the value at once rather than gliding toward it.
constexpr bool followsTargetAtOnce (int index) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return false;

    const auto motion = parameterTable[static_cast<std::size_t> (index)].motion;
    return motion == ParameterMotion::jumps || motion == ParameterMotion::steps;
}

float parameterSkew (int index) noexcept;

// The row whose id is exactly `id`, or -1.
int findParameterRow (const juce::String& id);
