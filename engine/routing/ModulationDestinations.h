#pragma once

#include "engine/ParameterIds.h"

#include <array>
#include <optional>

// The 80 parameters a route can reach, by destination position. The position is what the
// route's target fields store, so the order is part of every saved sound.
inline constexpr int kModulationDestinationCount = 80;
inline constexpr int kMainDestinationCount = 24;       // positions 0 to 23: the destination field itself
inline constexpr int kFirstExtraOscillatorPosition = 24;
inline constexpr int kFirstInteractionPosition = 56;
inline constexpr int kFirstFilterFxPosition = 60;
inline constexpr int kMaxCfDestination = 32;
inline constexpr int kMaxInteractionDestination = 4;
inline constexpr int kMaxFxDestination = 20;

// An interaction destination n means parameter 146 + n ("aExtraPM" to "bExtraFM").
inline constexpr int kInteractionParameterBase = param::aExtraPM - 1;

inline constexpr std::array<int, kModulationDestinationCount> modulationDestinations {
    param::aScan, param::aBend, param::aAsym, param::aSync, param::aFold, param::aPD,
    param::bScan, param::bBend, param::bAsym, param::bSync, param::bFold, param::bPD,
    param::pm, param::fm, param::ring, param::aTune, param::bTune, param::aLevel, param::bLevel,
    param::sub, param::noise, param::lfoRate, param::lfo2Rate, param::lfo3Rate,
    param::cScan, param::cBend, param::cAsym, param::cSync, param::cFold, param::cPD, param::cTune, param::cLevel,
    param::dScan, param::dBend, param::dAsym, param::dSync, param::dFold, param::dPD, param::dTune, param::dLevel,
    param::eScan, param::eBend, param::eAsym, param::eSync, param::eFold, param::ePD, param::eTune, param::eLevel,
    param::fScan, param::fBend, param::fAsym, param::fSync, param::fFold, param::fPD, param::fTune, param::fLevel,
    param::aExtraPM, param::aExtraFM, param::bExtraPM, param::bExtraFM,
    param::filter1Cutoff, param::filter1Res, param::filter1Drive, param::filter1Mix,
    param::filter2Cutoff, param::filter2Res, param::filter2Drive, param::filter2Mix,
    param::distDrive, param::distTone, param::distMix,
    param::modFxRate, param::modFxDepth, param::modFxMix,
    param::delayTime, param::delayFeedback, param::delayMix,
    param::verbSize, param::verbDecay, param::verbMix,
};

// Position of a parameter in modulationDestinations, or -1 when no route can reach it.
constexpr int modulationDestinationPosition (int parameter) noexcept
{
    for (int position = 0; position < kModulationDestinationCount; ++position)
        if (modulationDestinations[static_cast<std::size_t> (position)] == parameter)
            return position;

    return -1;
}

// The values a route's target fields take to reach destination position 0 to 79: each
// outranking field counts from 1 at its first position. The main destination is written only
// for a main target, so a later main choice brings back the route's earlier A/B target.
struct RouteTargetFields
{
    std::optional<int> destination;
    int cfDestination = 0;
    int interactionDestination = 0;
    int fxDestination = 0;

    bool operator== (const RouteTargetFields&) const = default;
};

constexpr RouteTargetFields routeTargetFieldsFor (int position) noexcept
{
    RouteTargetFields fields;
    if (position < kFirstExtraOscillatorPosition)
        fields.destination = position;
    else if (position < kFirstInteractionPosition)
        fields.cfDestination = position - (kFirstExtraOscillatorPosition - 1);
    else if (position < kFirstFilterFxPosition)
        fields.interactionDestination = position - (kFirstInteractionPosition - 1);
    else
        fields.fxDestination = position - (kFirstFilterFxPosition - 1);
    return fields;
}

// Parameter index that a route with these target field values acts on. Each value is
// truncated and clamped to its field's range; the Filter FX destination outranks the
// interaction destination, which outranks the C-F destination, which outranks the main one.
// [audio thread] and [message thread]
int resolveRouteDestination (float destination, float cfDestination, float interactionDestination, float fxDestination) noexcept;
