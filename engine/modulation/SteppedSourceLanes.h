#pragma once

#include "engine/modulation/LfoLanes.h"

#include <cstddef>
#include <cstdint>

namespace kest::dsp
{
// Between the sequencer's steps, what moves of eight voices' stepped sources besides their
// LFOs: each voice's random smoothing takes one step towards its hold, its random values and
// modulation envelope outputs go to their lanes of the routes' sources, and the sequencer's
// phase moves on. The voices are objects the caller lays out alike; the offsets say where each
// field lies in them.
struct SteppedSourceLanes
{
    void* const* voices;                  // the eight voices, voice k into lane k
    std::ptrdiff_t holdOffset;            // float: the random hold
    std::ptrdiff_t smoothOffset;          // float: the random smoothing, moved in place
    std::ptrdiff_t envelope1Offset;       // float: the modulation envelopes' outputs
    std::ptrdiff_t envelope2Offset;
    std::ptrdiff_t stageOffset;           // std::int32_t: the amplitude envelope's stage, 0 when idle
    std::ptrdiff_t seqPhaseOffset;        // double: the sequencer's own phase
    float* holdLanes;                     // eight floats each
    float* smoothLanes;
    float* envelope1Lanes;
    float* envelope2Lanes;
    float smoothing;                      // smooth + (hold - smooth) x smoothing
    double seqAdvance;                    // added to each phase
};

// [audio thread] The step above for eight voices, each lane by the operations the voice by
// voice step takes, in the same order. Answers the voices whose stage is idle, voice k in bit
// k: where there is one, no phase was moved, and each voice's sequencer is the caller's to
// take; otherwise every phase was.
using SteppedSourcesEightStep = std::uint32_t (*) (const SteppedSourceLanes& lanes) noexcept;

// The step for the instruction set the LFO lanes' step takes, or nullptr where the caller
// takes the voices one by one, as the baseline set's code does best.
SteppedSourcesEightStep steppedSourcesEightStepLike (LfoLanesStep step) noexcept;
} // namespace kest::dsp

namespace stepped_source_kernels
{
std::uint32_t takeEightAvx2 (const kest::dsp::SteppedSourceLanes& lanes) noexcept;
} // namespace stepped_source_kernels
