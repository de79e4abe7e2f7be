#pragma once

#include "engine/dsp/VectorMaths.h"

#include <cstdint>

// The warped wavetable reads of one oscillator stage, every oscillator of every voice side by
// side in SIMD lanes: the phase wraps, the asymmetry and sync warps, the phase distortion, the
// table read with its blend and the fold. The bend's power and the distortion's sine come from
// the vector maths between the steps. Each lane holds its own shape and read plan, so voices
// whose routes give them their own shapes share the lanes with the others.
//
// Each step takes the scalar oscillator's arithmetic in its order, without fused
// multiply-adds, so every lane gets bit for bit what the scalar steps give. The instruction
// set is the one kest::dsp::activeInstructionSet() names; the lanes go in groups of four.
namespace kest::dsp
{
struct WarpedReadLanes
{
    static constexpr int kLanes = 48;
    static constexpr int kTables = 4; // lower level frame A, lower B, upper A, upper B

    // The phase: the stored phase plus its offset, wrapped into the cycle; then each step's
    // result in place.
    alignas (32) double phase[kLanes];
    alignas (32) double sine[kLanes]; // sin(2 pi phase) at the distortion's input
    alignas (32) float asymmetry[kLanes]; // 0 = off
    alignas (32) float sync[kLanes];      // 1 = off
    alignas (32) float distortion[kLanes]; // 0 = off
    alignas (32) float fold[kLanes];

    // The read plans. A read whose weight is exactly 0 names the lower frame A's table: its
    // product is then a zero, as in the shortened blend, and one blend serves every lane. A
    // read whose weight is set names the table a fixed stride past lower frame A's, as a bank
    // lays out its levels: frame B kFrameStride floats on, the upper level kLevelStride on.
    // Where every lane of a group sets a weight, the read takes that table at the stride
    // rather than at its own pointer.
    static constexpr int kLevelStride = 1024;
    static constexpr int kFrameStride = 10 * kLevelStride;

    alignas (32) float frameWeight[kLanes]; // the plan's u
    alignas (32) float levelWeight[kLanes]; // the plan's w
    const float* tables[kTables][kLanes];

    alignas (32) float out[kLanes];
};

// The running state of the four oscillators that read in one group of lanes, kept side by
// side by their owner: each one's phase in the cycle and the sum, count and mean of its
// output over the cycle that runs and the last one completed.
struct GroupRunningState
{
    double* phase;
    double* cycleSum;
    std::int32_t* cycleCount;
    float* cycleMean;
};

// What lanes 0 to kGroupedWarpLanes - 1 take alike, as lookAtGroupedLanes finds them: where every
// lane takes the distortion or none does, and every lane leaves frame B out or none does, and
// the upper level likewise (alike), which of each.
struct GroupedLanesAlike
{
    bool alike = false;
    bool distorted = false;   // every lane's distortion is set
    bool singleFrame = false; // every lane's frame weight is 0
    bool singleLevel = false; // every lane's level weight is 0
};

// [audio thread] Lanes 0 to kGroupedWarpLanes - 1 of lanes, looked at as the reads look at them:
// a distortion is set where it is not 0 (NaN included), a weight leaves its table out where it
// is 0.
GroupedLanesAlike lookAtGroupedLanes (const WarpedReadLanes& lanes) noexcept;

// Warped reads whose inputs mostly stand from one internal sample to the next, as the extra
// oscillators' do: lane w keeps every input but its phase, with the bend exponent and which
// warps are set, for as long as what it was filled from stands. The caller names that by a
// key of its choosing, which must hold everything the lane's inputs come from; a lane is
// refilled whenever its key differs in any bit.
struct KeptWarpedReads
{
    static constexpr int kKeyWords = 8;

    WarpedReadLanes lanes;
    alignas (32) double exponent[WarpedReadLanes::kLanes];
    bool bent[WarpedReadLanes::kLanes];
    bool distorted[WarpedReadLanes::kLanes];
    bool shifted[WarpedReadLanes::kLanes]; // asymmetric or synced
    std::uint64_t key[WarpedReadLanes::kLanes][kKeyWords];
    std::int32_t keyed; // lanes 0 to keyed - 1 hold what their key names

    // For a caller that keeps the lanes in groups of four, lane k of a group for the k-th of
    // four readers whose keys differ by group in one word alone: lanes 0 to grouped - 1 stand
    // so, each key in every other word the same as that of lane k of the first group. Such a
    // caller compares the shared words once per reader; any other filler leaves grouped 0.
    std::int32_t grouped;

    // The plain phase increment, frequency over rate, that a grouped lane's key stands for.
    alignas (32) double increment[WarpedReadLanes::kLanes];

    // For the same caller: words of its choosing that the keys of group g follow from in the
    // word they differ in, so that while these stand, so does every key of the group.
    static constexpr int kGroupSourceWords = 3;
    std::uint64_t groupSource[WarpedReadLanes::kLanes / 4][kGroupSourceWords];

    // For the same caller: where the running state of group g's readers lies, as the owner
    // named by runningOwner[g] (null = none yet) keeps it.
    GroupRunningState running[WarpedReadLanes::kLanes / 4];
    const void* runningOwner[WarpedReadLanes::kLanes / 4];

    // For the same caller: what lookAtGroupedLanes found of its grouped lanes when it last
    // filled any of them.
    GroupedLanesAlike alike;
};

// What a group's outputs hand on as they move on, lane by lane: the output scaled by its
// oscillator's enabled value, the same without the last completed cycle's mean, and the
// scaled output at its level.
struct GroupOutputs
{
    alignas (32) float raw[WarpedReadLanes::kLanes];
    alignas (32) float dcFree[WarpedReadLanes::kLanes];
    alignas (32) float levelled[WarpedReadLanes::kLanes];
};

// [audio thread] Lanes 4g to 4g + 3 take group g's phases, wrapped into the cycle; groups at
// most kLanes / 4.
void takeGroupPhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept;

// [audio thread] The steps by instruction set, for a caller that has looked at it. warp and read
// take lanes 0 to count - 1, count at most kLanes; the lanes up to the next multiple of four
// must hold readable inputs (their results are left unused). warp: the asymmetry, then the
// sync warp, on the lanes whose value is set. read: the phase distortion on the lanes whose
// amount is set, then the read and the fold into out. Only once the dispatcher has seen that
// the machine runs a set.
namespace warped_read_kernels
{
void takePhasesSse2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept;
void advanceSse2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept;
void takePhasesAvx2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept;
void advanceAvx2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept;
void warpSse2 (WarpedReadLanes& lanes, int count) noexcept;
void readSse2 (WarpedReadLanes& lanes, int count) noexcept;
void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept;
void readAvx2 (WarpedReadLanes& lanes, int count) noexcept;

// The same for lanes 0 to kWideEntryLanes - 1 alone, as a full mix's own shapes read them:
// without the loop's set-up and the checks for lanes past it, a good part of a short read.
// lastStridedFrom, where every lane's tables lie in one bank: the last lower frame A table
// from which each table at its stride lies inside that bank (lastTableReadAtStrides gives it).
// While every lane's lower frame A stands at or before it, lanes that leave out a table others
// read take it at its stride too, and lower frame A's read in its place, instead of each lane's
// tables by its own pointers. Null: each reads its own.
inline constexpr int kWideEntryLanes = 8;
void warpEightAvx2 (WarpedReadLanes& lanes) noexcept;
void readEightAvx2 (WarpedReadLanes& lanes, const float* lastStridedFrom = nullptr) noexcept;

// Which of the steps before the read take every one of the eight lanes, the others taking none:
// the bend's power, the warps (which look at each lane's values themselves), the distortion's sine.
struct EightStages
{
    bool bent;
    bool shifted;
    bool distorted;
};

// The steps of lanes 0 to kWideEntryLanes - 1 in one call, as a full mix's own shapes take them:
// the power by exponent, the warps, the sine and the read, bit for bit what the entries for
// each step give in turn. The phases go from one step to the next in registers, where each
// step's entry stored them and the next one's loaded them on the chain that the carrier's
// phases, and then the voice, wait on. Writes lanes.out; leaves lanes.phase and lanes.sine
// holding their inputs.
void renderEightAvx2 (WarpedReadLanes& lanes, const double* exponent, EightStages stages, const float* lastStridedFrom = nullptr) noexcept;

// What a carrier's phases of lanes 0 to kWideEntryLanes - 1 come from, lane v for the v-th
// voice: its own phase, and the PM depth and extra PM that take the modulator's output in.
struct CarrierPhaseSources
{
    alignas (32) double phase[kWideEntryLanes];
    alignas (32) float depth[kWideEntryLanes];
    alignas (32) float extra[kWideEntryLanes];
};

// renderEightAvx2 of a carrier's lanes, whose phases it first takes from the modulator's output
// in registers: each voice's phase plus the output times the depth with the extra PM, in single
// precision, the sum in double, as the scalar sum takes them, and a sum from -1 to 2 wrapped into
// the cycle by selects. The modulator carries a third of the sums out of the cycle with no
// pattern a branch could learn; returns false, having written nothing, where some sum lies
// outside that range (or is not a number), for the caller to wrap them one by one.
bool renderCarrierEightAvx2 (WarpedReadLanes& lanes, const float* modulatorOut, const CarrierPhaseSources& sources, const double* exponent, EightStages stages,
                             const float* lastStridedFrom) noexcept;

// warpAvx2 for lanes 0 to kGroupedWarpLanes - 1 alone, as a full mix's grouped extra
// oscillators warp them, four a voice: without the loop's set-up and its checks for lanes past it.
inline constexpr int kGroupedWarpLanes = 32;
void warpGroupedAvx2 (WarpedReadLanes& lanes) noexcept;

// readAvx2 for lanes 0 to kGroupedWarpLanes - 1 alone, which take alike what alike says, as
// lookAtGroupedLanes finds it: where they are alike, without a look at each pair of groups'
// distortions and weights, and with one look at all the pairs' positions and one at their
// folds' phases where each pair takes its own.
void readGroupedAvx2 (WarpedReadLanes& lanes, GroupedLanesAlike alike) noexcept;
} // namespace warped_read_kernels

// [audio thread] takeGroupPhases on instruction set set, which a caller that looks at it for
// more than one step takes from activeInstructionSet once.
[[gnu::always_inline]] inline void takeGroupPhasesOn (InstructionSet set, WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    set == InstructionSet::avx2 ? warped_read_kernels::takePhasesAvx2 (lanes, groups, groupCount)
                                : warped_read_kernels::takePhasesSse2 (lanes, groups, groupCount);
}

// [audio thread] On instruction set set, after a read of the groups' lanes, each oscillator's
// output joins its cycle and its phase moves on by the grouped lane's increment; a phase that
// reaches the next cycle closes the running one, whose mean replaces the last. enabled and
// level hold each lane's oscillator values. out takes what the outputs hand on, from the means
// before they moved.
[[gnu::always_inline]] inline void advanceGroupsOn (InstructionSet set,
                                                    const KeptWarpedReads& kept,
                                                    const float* enabled,
                                                    const float* level,
                                                    const GroupRunningState* groups,
                                                    int groupCount,
                                                    GroupOutputs& out) noexcept
{
    set == InstructionSet::avx2 ? warped_read_kernels::advanceAvx2 (kept, enabled, level, groups, groupCount, out)
                                : warped_read_kernels::advanceSse2 (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp
