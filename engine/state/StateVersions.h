#pragma once

#include "engine/ParameterIds.h"

#include <array>

namespace kest
{
// What one format version of the saved state holds. Each version only appended to the one
// before it, so a state of version v carries every row below its parameter count and the
// content that the earlier versions introduced.
struct StateVersion
{
    int version;
    int parameterCount;  // rows from here on take their defaults when missing
    int tablesRead;      // "lfo" only, then "lfo2" and "lfo3", then "lfo4"
    int banksRequired;   // banks 0 to banksRequired - 1 must be present
    bool contoursRead;   // the three "Breakpoints" children are required and used
};

// The parameter count of each version is the first row that the next version added.
inline constexpr std::array<StateVersion, 11> stateVersions { {
    { 1, param::lfo2Rate, 1, 2, false },
    { 2, param::voiceMode, 3, 2, false },
    { 3, param::unisonVoices, 4, 2, false },
    { 4, param::cScan, 4, 2, false },
    { 5, param::extDst1, 4, 6, false },
    { 6, param::depthDst1, 4, 6, false },
    { 7, param::mute1, 4, 6, false },
    { 8, param::seqDirection, 4, 6, false },
    { 9, param::env1Loop, 4, 6, false },
    { 10, param::filter1On, 4, 6, true },
    { 11, param::count, 4, 6, true },
} };

inline constexpr int kCurrentStateVersion = 11;
inline constexpr int kOldestStateVersion = 1;

// The row of a version from 1 to 11.
constexpr const StateVersion& stateVersion (int version) noexcept
{
    return stateVersions[static_cast<size_t> (version - kOldestStateVersion)];
}
} // namespace kest
