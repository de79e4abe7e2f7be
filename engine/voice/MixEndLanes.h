#pragma once

#include "engine/dsp/VectorMaths.h"

#include <cstdint>

namespace kest::dsp
{
// The end of the voice mix for up to kLanes voices side by side, once A and B have sounded:
// the carrier's phase moves on by its FM factor, the modulator's with its cycle sum and mean,
// the sub's plainly, and the levels, ring, sub, noise and extra sum give out.
//
// The voices' running state and frequencies stay in their records, in two blocks laid out as
// below, a fixed distance apart; the lanes point at the running blocks, load and store them
// four voices at a time, and load the frequencies from that fixed distance;
// what the voice's mix derived this sample sits here lane by lane, per oscillator A (0) and B (1)
// where it is the oscillators'.
//
// Each step takes the scalar mix's arithmetic in its order, without fused multiply-adds, so
// every lane gets bit for bit what the scalar end gives its voice. A phase increment is always
// factor x frequency / rate, which at a factor of exactly 1 is the plain increment frequency /
// rate to the bit. Lanes past the voices' count up to the next four must hold some voice's
// inputs, and point at blocks of their own.
struct MixEndLanes
{
    static constexpr int kLanes = 8;
    static constexpr int kGroup = 4; // lanes one step takes

    // A voice's running block: these four doubles, then the cycle count (int32) and the cycle
    // mean (float). Moved on in place.
    static constexpr int kPhaseA = 0;
    static constexpr int kPhaseB = 1;
    static constexpr int kSubPhase = 2;
    static constexpr int kCycleSum = 3;
    static constexpr int kRunningDoubles = 4;

    // A voice's frequency block, which starts kFrequencyBlock doubles from the start of its
    // running block (before it): A's and B's frequency in Hz first, the sub's phase increment
    // at kSubIncrement.
    static constexpr int kFrequencyBlock = -19;
    static constexpr int kFrequencyA = 0;
    static constexpr int kFrequencyB = 1;
    static constexpr int kSubIncrement = 4;

    // Doubles from the start of a frequency block to the end of its running block.
    static constexpr int kBlockSpan = -kFrequencyBlock + kRunningDoubles + 1;

    double* running[kLanes];

    alignas (32) double subSine[kLanes];      // sin(2 pi subPhase) before it moves, which the lanes take themselves
    alignas (16) float output[2][kLanes];     // what A and B gave
    alignas (16) float extraFm[2][kLanes];    // the extra oscillators' FM of A and B
    alignas (16) float level[2][kLanes];
    alignas (16) float fm[kLanes];
    alignas (16) float ring[kLanes];
    alignas (16) float sub[kLanes];
    alignas (16) std::uint32_t noiseState[kLanes]; // the noise generator's state for each voice, which the lanes step themselves
    alignas (16) float noiseLevel[kLanes];
    alignas (16) float extraSum[kLanes];

    alignas (16) float out[kLanes];           // the mixes

    // The levels, FM, ring, sub and noise of voices that all play the same values: the lanes
    // take them from here, one value for every lane, and leave the rows above unread.
    struct SharedLevels
    {
        float level[2];
        float fm;
        float ring;
        float sub;
        float noiseLevel;
    };

    SharedLevels shared;

    // Running and frequency blocks for the lanes past the voices' count.
    alignas (8) double spareBlocks[kGroup][kBlockSpan];
};
} // namespace kest::dsp

// The end by instruction set, for a caller that has looked at it; the AVX2 one only once the
// dispatcher has seen that the machine runs it.
namespace mix_end_kernels
{
void finishSse2 (kest::dsp::MixEndLanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept;
void finishAvx2 (kest::dsp::MixEndLanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept;
} // namespace mix_end_kernels

namespace kest::dsp
{
// [audio thread] The end of the mix for lanes 0 to count - 1 (at most kLanes), every voice
// with the same direction of the A/B interaction: B modulates A, or A modulates B. The levels
// come from lanes.shared with levelsShared, else from their rows. The noise generator's state
// noise steps once for each voice in lane order, each voice's noise taken at its step, and
// the lanes' noiseState rows are filled here. On instruction set set, which the mix looked at
// once for all its steps.
[[gnu::always_inline]] inline void finishMixLanesOn (InstructionSet set, MixEndLanes& lanes, double rate, bool bModulatesA, bool levelsShared,
                                                     int count, std::uint32_t& noise) noexcept
{
    set == InstructionSet::avx2 ? mix_end_kernels::finishAvx2 (lanes, rate, bModulatesA, levelsShared, count, noise)
                                : mix_end_kernels::finishSse2 (lanes, rate, bModulatesA, levelsShared, count, noise);
}
} // namespace kest::dsp
