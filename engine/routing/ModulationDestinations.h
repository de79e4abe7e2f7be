#pragma once

#include "engine/ParameterIds.h"

#include <array>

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

// Parameter index that a route with these target field values acts on. Each value is
// truncated and clamped to its field's range; the Filter FX destination outranks the
// interaction destination, which outranks the C-F destination, which outranks the main one.
// [audio thread] and [message thread]
int resolveRouteDestination (float destination, float cfDestination, float interactionDestination, float fxDestination) noexcept;
