#include "engine/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

const std::array<ParameterSpec, kNumParameters> parameterTable { {
#define KEST_PARAMETER_ROW(id, name, minValue, maxValue, defaultValue) { #id, name, minValue, maxValue, defaultValue },
    KEST_PARAMETERS (KEST_PARAMETER_ROW)
#undef KEST_PARAMETER_ROW
} };

namespace
{
constexpr std::array<int, 12> kRouteSources {
    param::src1, param::src2, param::src3, param::src4, param::src5, param::src6,
    param::src7, param::src8, param::src9, param::src10, param::src11, param::src12
};

struct IndexRange
{
    int first;
    int last;
};

// Stepped besides the route sources and destinations, which follow their own rule.
constexpr std::array<IndexRange, 24> kExplicitSteppedRanges { {
    { param::route, param::route },
    { param::lfo1Clock, param::lfo3Clock },
    { param::voiceMode, param::voiceMode },
    { param::envRetrigger, param::lfo3Mode },
    { param::seqSteps, param::seqClock },
    { param::seqQuant, param::unisonVoices },
    { param::cEnabled, param::cEnabled },
    { param::dEnabled, param::dEnabled },
    { param::eEnabled, param::eEnabled },
    { param::fEnabled, param::fEnabled },
    { param::extDst1, param::bModSource },
    { param::depthDst1, param::seqDirection },
    { param::seqTie1, param::seqTie32 },
    { param::env1Loop, param::env1Loop },
    { param::env2Loop, param::env2Loop },
    { param::filter1On, param::filter1Type },
    { param::filter2On, param::filter2Type },
    { param::filterRouting, param::distMode },
    { param::modFxOn, param::modFxMode },
    { param::modFxClock, param::modFxClock },
    { param::delayOn, param::delayClock },
    { param::delayPing, param::delayPing },
    { param::verbOn, param::verbOn },
    { param::fxDst1, param::fxDst12 },
} };

constexpr bool isRouteSource (int index) noexcept
{
    return std::find (kRouteSources.begin(), kRouteSources.end(), index) != kRouteSources.end();
}

constexpr std::array<bool, kNumParameters> makeSteppedFlags() noexcept
{
    std::array<bool, kNumParameters> flags {};

    for (int index = 0; index < kNumParameters; ++index)
        flags[(size_t) index] = isRouteSource (index) || isRouteSource (index - 1);

    for (const auto& range : kExplicitSteppedRanges)
        for (int index = range.first; index <= range.last; ++index)
            flags[(size_t) index] = true;

    return flags;
}

constexpr auto kSteppedFlags = makeSteppedFlags();

// The value that sits at the middle of the control's travel, so that the useful low end of
// a time or frequency range gets half of it.
struct SkewCentre
{
    int index;
    float centre;
};

constexpr float kEnvelopeTimeCentreSeconds = 0.2f;
constexpr float kLfoRateCentreHz = 2.0f;
constexpr float kToneCentreHz = 2000.0f;
constexpr float kDelayLowCutCentreHz = 200.0f;
constexpr float kModFxRateCentreHz = 1.0f;

constexpr std::array<SkewCentre, 15> kSkewCentres { {
    { param::attack, kEnvelopeTimeCentreSeconds },
    { param::decay, kEnvelopeTimeCentreSeconds },
    { param::release, kEnvelopeTimeCentreSeconds },
    { param::modAttack, kEnvelopeTimeCentreSeconds },
    { param::modDecay, kEnvelopeTimeCentreSeconds },
    { param::modRelease, kEnvelopeTimeCentreSeconds },
    { param::lfoRate, kLfoRateCentreHz },
    { param::lfo2Rate, kLfoRateCentreHz },
    { param::lfo3Rate, kLfoRateCentreHz },
    { param::filter1Cutoff, kToneCentreHz },
    { param::filter2Cutoff, kToneCentreHz },
    { param::distTone, kToneCentreHz },
    { param::delayLow, kDelayLowCutCentreHz },
    { param::delayHigh, kToneCentreHz },
    { param::modFxRate, kModFxRateCentreHz },
} };

constexpr float kLinearSkew = 1.0f;
} // namespace

const std::array<int, 12> routeSourceParameters = kRouteSources;

bool isModulationSourceParameter (int index) noexcept
{
    return isRouteSource (index);
}

bool isSteppedParameter (int index) noexcept
{
    return index >= 0 && index < kNumParameters && kSteppedFlags[(size_t) index];
}

float parameterSkew (int index) noexcept
{
    const auto* entry = std::find_if (kSkewCentres.begin(), kSkewCentres.end(),
                                      [index] (const SkewCentre& c) { return c.index == index; });

    if (entry == kSkewCentres.end())
        return kLinearSkew;

    // The framework maps a normalised x to min + (max - min) * x^(1 / skew); solving for
    // x = 0.5 at the centre gives this skew. Kept in single precision like the range itself.
    const auto& row = parameterTable[(size_t) index];
    const float centreProportion = (entry->centre - row.minValue) / (row.maxValue - row.minValue);
    return std::log (0.5f) / std::log (centreProportion);
}

int findParameterRow (const juce::String& id)
{
    static const auto rows = []
    {
        std::unordered_map<std::string, int> map;
        for (int row = 0; row < kNumParameters; ++row)
            map.emplace (parameterTable[static_cast<size_t> (row)].id, row);
        return map;
    }();

    const auto found = rows.find (id.toStdString());
    return found == rows.end() ? -1 : found->second;
}
