#pragma once

#include "engine/voice/VoiceFilterState.h"

// The stages of many begun filter paths for one internal sample, side by side in SIMD lanes:
// the drive, the resonant stage, the 24 dB types' extra stages where their types are heard,
// the blend of the responses, the level compensation, the output limit and the mix. Each lane reads
// and writes the state of its own path, so the paths of an engine's voices share the lanes
// whatever their types, cutoffs and mixes.
//
// Each lane takes the scalar stages' arithmetic in its order, without fused multiply-adds,
// so every state and output is what VoiceFilterState::finish gives for that path, its driven
// input shaped by the vector maths' tanh as tanh(driveGain x) / driveGainRoot (the blend
// of a path with a single heard type may give a zero the other sign, which the mix then
// makes the same output). The instruction set is the one kest::dsp::activeInstructionSet()
// names; the lanes go in groups of four.
struct VoiceFilterLanes
{
    static constexpr int kLanes = 16;

    VoiceFilterState* states[kLanes]; // each begun, and running
    alignas (32) float input[kLanes];  // the path's input
    alignas (32) float shaped[kLanes]; // scratch: tanh(driveGain x input), taken where driven
    alignas (32) float out[kLanes];
};

// [audio thread] The drive and finish for lanes 0 to count - 1, count at most kLanes, into
// out; the caller fills states and input. The lanes up to the next multiple of four are
// filled from the last one, whose path they then run again with the very same result.
void finishFilterLanes (VoiceFilterLanes& lanes, int count) noexcept;

namespace voice_filter_kernels
{
void finishSse2 (VoiceFilterLanes& lanes, int count) noexcept;
void finishAvx2 (VoiceFilterLanes& lanes, int count) noexcept;
} // namespace voice_filter_kernels
