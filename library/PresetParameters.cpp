/*
 * Builds a factory preset's full parameter array from the table defaults plus a list of overrides,
 * and can set every route source to off.
 */
#include "library/PresetParameters.h"

PresetParameters makePresetParameters (std::span<const ParameterOverride> overrides) noexcept
{
    PresetParameters values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameterTable[i].defaultValue;

    // Set before the overrides so that a gain pair among them wins.
    values[param::gain] = kFactoryPresetGainDb;

    for (const auto& pair : overrides)
    {
        // Every builder's index lies in range; an index outside would write past the set.
        jassert (pair.index >= 0 && pair.index < kNumParameters);

        // Release builds skip a bad pair instead of writing outside the array.
        if (pair.index >= 0 && pair.index < kNumParameters)
            values[static_cast<size_t> (pair.index)] = pair.value;
    }

    return values;
}

PresetParameters makePresetParameters (std::initializer_list<ParameterOverride> overrides) noexcept
{
    return makePresetParameters (std::span<const ParameterOverride> (overrides.begin(), overrides.size()));
}

void switchOffRouteSources (PresetParameters& values) noexcept
{
    for (const auto source : routeSourceParameters)
        values[static_cast<size_t> (source)] = routeSourceValue (ModulationSource::off);
}
