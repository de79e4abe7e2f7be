#pragma once

#include "engine/dsp/KeptBendPowers.h"
#include "engine/dsp/WarpedReadLanes.h"

#include <cstdint>

namespace kest::dsp
{
// The warped reads of one oscillator while every voice shapes it for itself, lane v for the
// v-th voice of the mix, kept between internal samples. A lane's phase and shape are written
// for every read; its bend exponent, band-limit level and read plan are derived again only
// when what they come from moved: the bend; the frequency, sync and rate; the scan, level and
// bank. These are pure functions of those inputs, so a lane may hold them for whichever voice
// takes it next.
struct OwnShapeReads
{
    static constexpr int kLanes = 8;

    WarpedReadLanes lanes;
    alignas (32) double exponent[kLanes]; // 0 for a lane that does not bend
    KeptBendPowers bendPowers;            // the table's powers behind the exponents of all eight lanes

    alignas (32) float level[kLanes];     // the band-limit level behind the plan

    // What each lane's exponent, level and plan were derived from, bit for bit; a plan from
    // its scan and the level the lane holds.
    alignas (32) std::uint32_t bendBits[kLanes];
    alignas (32) std::uint64_t frequencyBits[kLanes];
    alignas (32) std::uint32_t syncBits[kLanes];
    alignas (32) std::uint32_t scanBits[kLanes];

    // What every lane's plan shares; held has a bit set for each lane that holds what its
    // inputs give.
    const void* bank;
    std::int32_t frameCount;
    std::uint64_t rateBits;
    std::uint32_t held;
};
} // namespace kest::dsp
