/*
 * Answers per-parameter questions from the constexpr parameter table: whether an index is one of
 * the twelve route sources, the skew that puts a row's skew centre at mid-travel, and an id
 * lookup. The lookup builds an id-to-row map once, on its first call. Indices outside the table
 * get linear skew.
 */
#include "engine/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr std::array<int, 12> kRouteSources {
    param::src1, param::src2, param::src3, param::src4, param::src5, param::src6,
    param::src7, param::src8, param::src9, param::src10, param::src11, param::src12
};

constexpr bool isRouteSource (int index) noexcept
{
    return std::find (kRouteSources.begin(), kRouteSources.end(), index) != kRouteSources.end();
}

constexpr float kLinearSkew = 1.0f;
} // namespace

const std::array<int, 12> routeSourceParameters = kRouteSources;

bool isModulationSourceParameter (int index) noexcept
{
    return isRouteSource (index);
}

float parameterSkew (int index) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return kLinearSkew;

    const auto& row = parameterTable[(size_t) index];

    if (juce::exactlyEqual (row.skewCentre, ParameterSkewCentre::linear))
        return kLinearSkew;

    // The framework maps a normalised x to min + (max - min) * x^(1 / skew); solving for
    // x = 0.5 at the centre gives this skew. Kept in single precision like the range itself.
    const float centreProportion = (row.skewCentre - row.minValue) / (row.maxValue - row.minValue);
    // Example: a range of 0 to 1 with centre 0.25 gives a proportion of 0.25 and a skew of log 0.5
    // / log 0.25 = 0.5.
    return std::log (0.5f) / std::log (centreProportion);
}

int findParameterRow (const juce::String& id)
{
    // A function-local static, so the map is built once, on first call, with thread-safe
    // initialisation.
    static const auto rows = []
    {
        std::unordered_map<std::string, int> map;
        // emplace keeps the first row when two rows share an id.
        for (int row = 0; row < kNumParameters; ++row)
            map.emplace (parameterTable[static_cast<size_t> (row)].id, row);
        return map;
    }();

    const auto found = rows.find (id.toStdString());
    // Returns -1 for an unknown id, so callers must check before indexing.
    return found == rows.end() ? -1 : found->second;
}
