#pragma once

#include "engine/modulation/LfoShape.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kest::dsp
{
inline constexpr int kLfoLaneCount = 8;       // voices one call takes at most
inline constexpr int kLfosPerLaneGroup = 3;   // the LFOs of one voice, in a group of four lanes

// The three LFOs of up to kLfoLaneCount voices, for LFOs that read a drawn table, cycle and
// move at the same increment in every voice: a voice's three LFOs side by side in one group of
// four lanes, the voices one after the other. Each voice gets its three table values at the
// phases it reads, and its own phases moved on. What the lanes leave to the caller (rare: a
// phase outside the table, a cycle that completes) is marked in two bit masks, LFO l of voice
// k in bit 4k + l.
struct LfoLanes
{
    // The same for every voice: the engine-wide phase each LFO reads instead of the voice's
    // own where its bit in sharedLfos is set, each LFO's increment, and the three tables one
    // after the other.
    alignas (32) double sharedPhases[4];
    alignas (32) double increments[4];
    std::uint32_t sharedLfos;
    const float* tables;

    // Each voice's three own phases, one after the other, moved on by the increments in place
    // and not wrapped.
    double* phases[kLfoLaneCount];

    // Where the step of exactly kLfoLaneCount voices finds the phases instead, when set: voice
    // k's three lie phaseOffset bytes into the object phaseOwners[k] points to. A caller that
    // keeps its voices in a list hands over the list as it stands, rather than writing a
    // pointer per voice for every step.
    void* const* phaseOwners = nullptr;
    std::ptrdiff_t phaseOffset = 0;

    alignas (32) double readPhases[kLfoLaneCount][4]; // the phase each LFO read, per voice
    alignas (16) float values[kLfoLaneCount][4];      // lfoTableValue, bar the lanes in valuesOutside

    // Where the values go as well, LFO by LFO, when valueRows[0] is set: LFO l of voice k into
    // valueRows[l][k], each row kLfoLaneCount floats, 0 in the lanes from count on. Lanes read
    // side by side take them there without a copy voice by voice.
    float* valueRows[kLfosPerLaneGroup];

    // The phase each LFO read, LFO l of voice k in readPhaseRows[l][k]: what the step of
    // exactly kLfoLaneCount voices gives in place of readPhases.
    alignas (32) double readPhaseRows[kLfosPerLaneGroup][kLfoLaneCount];

    // The entries each LFO's eight voices read in the last step of exactly kLfoLaneCount voices,
    // with the values at them and the spans up to the entries after them, held while
    // readsKept is set. An LFO whose eight voices all read the same entries again, as a slow
    // LFO's do for hundreds of steps, takes them from here instead of from its table: the caller
    // clears readsKept whenever the tables may have changed.
    alignas (32) std::int32_t keptEntries[kLfosPerLaneGroup][kLfoLaneCount] {};
    alignas (32) float keptBelow[kLfosPerLaneGroup][kLfoLaneCount] {};
    alignas (32) float keptSpans[kLfosPerLaneGroup][kLfoLaneCount] {};
    bool readsKept = false;

    // Lanes whose read phase lies outside the table: their value is lfoTableValueOutsideCycle's.
    std::uint32_t valuesOutside;
    // Lanes whose moved phase left (0, 1): it still wants wrapPhase, and a completed cycle.
    std::uint32_t phasesToWrap;
};

// [audio thread] Fills readPhases and values (and the value rows, if set), moves the phases and
// sets the two masks for voices 0..count-1; count at most kLfoLaneCount. Exactly the scalar table read and sum, in
// either instruction set.
void stepLfoLanes (LfoLanes& lanes, int count) noexcept;

// The same step for the instruction set the machine runs now, for a caller that steps many
// times while the set holds: the set is looked at once, here, rather than at every step.
using LfoLanesStep = void (*) (LfoLanes& lanes, int count) noexcept;
LfoLanesStep lfoLanesStepForMachine() noexcept;

// [audio thread] The step of exactly kLfoLaneCount distinct voices whose values go to their
// rows (valueRows set): the rows, readPhaseRows, the moved phases and the two masks come out as
// stepLfoLanes leaves them for eight voices, bit for bit; values and readPhases are not its
// to fill, and may hold anything after it, as may phases where phaseOwners is set. Each LFO's
// eight voices are read side by side, from the kept reads where they hold (and then sets
// readsKept) on the instruction sets that keep them.
void stepLfoLanesEight (LfoLanes& lanes) noexcept;

// The eight voices' step for the instruction set that step, from lfoLanesStepForMachine, takes:
// a caller that has looked at the machine once need not look again.
using LfoLanesEightStep = void (*) (LfoLanes& lanes) noexcept;
LfoLanesEightStep lfoLanesEightStepLike (LfoLanesStep step) noexcept;
} // namespace kest::dsp
