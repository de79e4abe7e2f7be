#pragma once

#include <array>
#include <cstdint>

// What drives a route. The numbers are stored in the route source parameters, so they are
// part of every saved sound and never change.
enum class ModulationSource : std::int32_t
{
    off = 0,
    lfo1 = 1,
    modEnvelope1 = 2,
    velocity = 3,
    keyTracking = 4,
    lfo2 = 5,
    lfo3 = 6,
    randomHold = 7,
    randomSmooth = 8,
    modWheel = 9,
    pressure = 10,
    macro1 = 11,
    macro2 = 12,
    sequencer = 13,
    modEnvelope2 = 14
};

inline constexpr int kModulationSourceCount = 15;
inline constexpr int kFirstRoutableSource = 1;
inline constexpr int kLastRoutableSource = kModulationSourceCount - 1;

// The value of every source for one voice at one internal sample, by source number.
using ModulationSourceValues = std::array<float, kModulationSourceCount>;

// A set of sources, one bit per source number.
constexpr std::uint32_t modulationSourceBit (ModulationSource source) noexcept
{
    return 1u << static_cast<std::uint32_t> (source);
}

inline constexpr std::uint32_t kEverySource = (1u << kModulationSourceCount) - 1u;

// The values of every source for up to kSourceLaneCount voices at one internal sample, source
// by source: a route reads one source of all voices side by side. Lane k is the k-th voice.
inline constexpr int kSourceLaneCount = 8;

struct ModulationSourceLanes
{
    alignas (16) float values[kModulationSourceCount][kSourceLaneCount];

    // Moved on by the engine each time it writes a lane's standing sources (see
    // kStandingSources): while it stands, they and the voices in the lanes stand. 0 in lanes
    // no writer keeps count for, whose every source is compared.
    std::uint32_t standingWrites {};
};

inline constexpr std::array<const char*, kModulationSourceCount> modulationSourceNames {
    "Off", "LFO 1", "Mod envelope", "Velocity", "Key tracking", "LFO 2", "LFO 3", "Random / hold",
    "Random / smooth", "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequencer", "Mod envelope 2"
};

// The short names that label a route where space is tight (wire pills, route menus).
inline constexpr std::array<const char*, kModulationSourceCount> modulationSourceShortNames {
    "Off", "LFO 1", "Env 1", "Velocity", "Key", "LFO 2", "LFO 3", "Random hold", "Random smooth",
    "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequence", "Env 2"
};
