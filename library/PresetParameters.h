#pragma once

#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

// One change of a factory preset from the parameter defaults: a parameter index (0 to 342)
// and a value in that parameter's own unit.
struct ParameterOverride
{
    std::int32_t index;
    float value;
};

using PresetParameters = std::array<float, kNumParameters>;

// A route's source and destination as its parameters store them: the source's number and the
// destination's position in the route model.
constexpr float routeSourceValue (ModulationSource source) noexcept
{
    return static_cast<float> (source);
}

constexpr float routeDestinationValue (int parameter) noexcept
{
    return static_cast<float> (modulationDestinationPosition (parameter));
}

// Factory sounds sit below the table's -12 dB default so that presets leave headroom.
inline constexpr float kFactoryPresetGainDb = -20.0f;

// The 343 values of a factory preset: every parameter's default, "gain" at
// kFactoryPresetGainDb, then each override in order, so a later pair for the same index
// wins and a "gain" pair replaces the -20. Values are kept exactly as given, unclamped:
// the engine clamps every parameter to its range where it reads it.
PresetParameters makePresetParameters (std::span<const ParameterOverride> overrides) noexcept;
PresetParameters makePresetParameters (std::initializer_list<ParameterOverride> overrides) noexcept;

// Sets every route's source to off, for presets that leave no route of the defaults running.
void switchOffRouteSources (PresetParameters& values) noexcept;
