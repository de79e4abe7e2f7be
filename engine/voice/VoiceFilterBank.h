#pragma once

#include "engine/voice/VoiceFilterState.h"

#include <cstdint>

// The filter paths of an engine's voices as the render runs them, one lane per path and voice
// slot, each quantity in an array of its own: the stages' states, which change on every
// internal sample, live here while the voice sounds, so that a sample reads and writes them
// in place instead of gathering them from the voices and scattering them back. The controls
// the stages read (coefficients, weights, mix, compensation, drive) are copies of the
// voice's VoiceFilterState, taken whenever its paths begin; the smoothing and its settled
// inputs stay in the voice's record.
//
// Lane path x kSlots + slot. The paths run in the order the signal needs them: filter 1 and
// the parallel filter 2 on the voice signal first, then the serial filter 2 on filter 1's
// output. The arithmetic is that of VoiceFilterLanes, lane for lane.
struct VoiceFilterBank
{
    static constexpr int kSlots = 8;
    static constexpr int kPaths = 3;
    static constexpr int kLanes = kSlots * kPaths;
    static constexpr int kStageCount = VoiceFilterState::kStageCount;
    static constexpr int kTypeCount = VoiceFilterState::kTypeCount;

    // The bank's path order.
    static constexpr int kFilter1Lanes = 0;
    static constexpr int kParallelFilter2Lanes = 1;
    static constexpr int kSerialFilter2Lanes = 2;

    // The routing's parallel end takes the average of filter 1 and the parallel filter 2.
    static constexpr float kParallelAverage = 0.5f;

    alignas (32) double state1[kStageCount][kLanes] {};
    alignas (32) double state2[kStageCount][kLanes] {};
    alignas (32) double g[kLanes] {};
    alignas (32) double k[kLanes] {};
    alignas (32) double gPlusK[kLanes] {};
    alignas (32) double divisor[kLanes] {};
    alignas (32) double extraG[kLanes] {};
    alignas (32) double extraGPlusK[kLanes] {};
    alignas (32) double extraDivisor[kLanes] {};
    // 1 / divisor and 1 / extraDivisor, rounded, for the wide kernels' quotients.
    alignas (32) double reciprocal[kLanes] {};
    alignas (32) double extraReciprocal[kLanes] {};
    alignas (16) float weights[kTypeCount][kLanes] {};
    alignas (16) float mix[kLanes] {};
    alignas (16) float compensation[kLanes] {};
    alignas (16) float driveDb[kLanes] {};
    alignas (16) float driveGainRoot[kLanes] {};
    alignas (16) float driveGain[kLanes] {};
    alignas (16) std::int32_t soleType[kLanes] {}; // the derived sole weighted type, or -1

    // All bits in the lanes whose paths filter as their voices' paths last began, 0 in those
    // that pass their input; the drivenLanes bit of a lane is set while its path filters driven.
    alignas (16) std::uint32_t running[kLanes] {};
    std::uint32_t drivenLanes {};

    // What each path's eight lanes hold alike while their controls stand, for the wide kernel,
    // which would otherwise look again on every sample: taken by its first sample after any
    // lane's controls were taken, which marks them stale.
    struct PathFacts
    {
        std::int32_t soleType {}; // the type every lane has alone weighted, or -1
        bool everyLaneRuns {}; // by the running bits alone, whatever the slots
        bool everyCompensationIsOne {};
    };

    PathFacts pathFacts[kPaths] {};
    bool pathFactsStale { true };
    // Set for each sample: all bits in the slots whose voices' blocks run, 0 in the others,
    // whose lanes keep their states.
    alignas (16) std::uint32_t slotRuns[kSlots] {};
    alignas (32) float input[kLanes] {};
    alignas (32) float shaped[kLanes] {}; // scratch: tanh(driveGain x input)
    alignas (32) float out[kLanes] {};

    // Set for each sample in the slots that run, from their voices' records and contexts: the
    // routing, its target and its smoothing step. The smoothing leaves the routing it reached
    // in routing, and blended holds the paths' outputs mixed by it.
    alignas (16) float routing[kSlots] {};
    alignas (16) float routingTarget[kSlots] {};
    alignas (16) float routingSmoothing[kSlots] {};
    alignas (16) float blended[kSlots] {};

    // Kept by the render: valuesMoved is set whenever anything may have moved the filter
    // parameters its voices play since the bank's last sample, and cleared by that sample;
    // valuesRouted holds while a route moves them. While neither does, and the smoothing and
    // the rate repeat, a voice that ran in the last sample still plays the parameters its
    // inputs record, and of those inputs only its pitch can have moved.
    bool valuesMoved { true };
    bool valuesRouted {};
    // A bit for each slot whose voice's block ran in the last sample with inputs it may repeat.
    std::uint32_t standingSlots {};
    // Whether every voice of the general loop's last sample ran with a filter switched on: the
    // switches stand with the parameters, so while the voices stand they still run.
    bool everySlotSwitchedOn {};
    std::uint32_t lastSmoothingBits {};
    std::uint64_t lastRateBits {};
};

// [audio thread] Takes a path's stage states from its record.
void takeFilterStates (VoiceFilterBank& bank, int lane, const VoiceFilterState& state) noexcept;

// [audio thread] Clears a path's stage states, as a bypassed path's record has them.
void clearFilterStates (VoiceFilterBank& bank, int lane) noexcept;

// [audio thread] Drives and finishes the lanes that run, the voice signal's paths first, then
// the serial filter 2 on filter 1's output, with the instruction set
// kest::dsp::activeInstructionSet() names; the other lanes keep their states and give their
// input. The voice signal is the input of the first two paths' lanes. Then smooths every
// slot's routing and blends its paths' outputs by it into blended, true when any slot's routing
// moved its bits. slots holds a bit for each slot whose block runs, as slotRuns has them.
bool finishFilterBank (VoiceFilterBank& bank, std::uint32_t slots) noexcept;

namespace voice_filter_kernels
{
// firstLane and laneCount take whole paths.
void finishBankSse2 (VoiceFilterBank& bank, int firstLane, int laneCount) noexcept;
// finishFilterBank's drive and finish of every path at once and its blend, drivenLanes a bit
// for each lane that runs driven; true when any slot's routing moved its bits.
bool finishWholeBankAvx2 (VoiceFilterBank& bank, std::uint32_t drivenLanes) noexcept;
// The most internal samples finishWholeBankInTurnAvx2 takes in one call.
constexpr int kMostSamplesInTurn = 4;
// finishWholeBankAvx2 for samples internal samples in turn, 2 to kMostSamplesInTurn, every slot
// running, signals[s] the voice signal of sample s: the blend of each but the last goes to
// blended[s], and the bank is left as the last sample leaves it, its blend in the bank's; true
// when any slot's routing moved its bits in any of them.
bool finishWholeBankInTurnAvx2 (VoiceFilterBank& bank, std::uint32_t drivenLanes, const float* const* signals, float* const* blended, int samples) noexcept;
} // namespace voice_filter_kernels
