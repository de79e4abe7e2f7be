#pragma once

#include "engine/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>

// One row of the parameter table. The index order is part of the saved-state history:
// rows are only ever appended.
struct ParameterSpec
{
    const char* id;
    const char* name;
    float minValue;
    float maxValue;
    float defaultValue;
};

inline constexpr int kNumParameters = 343;
static_assert (param::count == kNumParameters);

extern const std::array<ParameterSpec, kNumParameters> parameterTable;

// The source parameter of routes 1 to 12; each route's destination follows its source.
extern const std::array<int, 12> routeSourceParameters;
inline constexpr std::array<int, kest::kLfoCount> lfoRateParameters { param::lfoRate, param::lfo2Rate, param::lfo3Rate };

bool isModulationSourceParameter (int index) noexcept;
bool isSteppedParameter (int index) noexcept;
float parameterSkew (int index) noexcept;

// The row whose id is exactly `id`, or -1.
int findParameterRow (const juce::String& id);
