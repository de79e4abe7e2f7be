#pragma once

#include "engine/dsp/OwnShapeReads.h"
#include "engine/dsp/WarpedReadLanes.h"

#include <cstdint>

// The plain voice mix of up to eight voices side by side in SIMD lanes: oscillators A and B
// unwarped, read with the plans each voice holds, no FM, no extra oscillators. Everything
// one internal sample reads per voice sits here lane by lane, so that the lanes load it
// without gathering from the voice records: the read plans as offsets into the banks' level
// samples, the plain phase increments, the phases and the modulator's cycle sum.
//
// Each step takes the scalar mix's arithmetic in its order, without fused multiply-adds, so
// every lane gets bit for bit what the scalar mix gives its voice. The instruction set is
// the one kest::dsp::activeInstructionSet() names: AVX2 with 8 lanes where the machine runs
// it, SSE2 with 4 otherwise; each lane loads the two samples around its phase as one pair.
namespace kest::dsp
{
// What every voice of a plain render shares.
struct PlainMixShared
{
    const float* tables[2];    // A's and B's bank: the first level sample
    bool bModulatesA;
    float extraPm[2];          // A's and B's extra phase modulation
    float pm;
    float fold[2];
    float level[2];
    float ring;
    float sub;
    float extraSum;
    bool ringSounds; // ring is not 0
    bool subSounds;  // sub is not 0
};

struct PlainMixLanes
{
    static constexpr int kLanes = 8;
    static constexpr int kTables = 4; // lower level frame A, lower B, upper A, upper B

    // What the lanes were filled from: lane k holds the plans of voice[k] for k < filled.
    // Lanes are refilled whenever the plans may have moved and are read only while they hold.
    // Besides the voices' own values, the plans and increments come from the note a voice
    // plays (its age and pitch), its bend, the rate and the banks (mix.tables below).
    void* voice[kLanes] {};
    std::int32_t filled {};
    std::uint64_t age[kLanes] {};
    double pitch[kLanes] {};
    float bend[kLanes] {};
    double rate {};

    // Per oscillator (0 = A, 1 = B), written when a lane is filled. A read whose weight is
    // exactly 0 names the lower frame A's table: its product is then a zero, as in the
    // shortened blend, and the lanes take one blend for all plans.
    alignas (32) std::int32_t tables[2][kTables][kLanes] {}; // offsets from the bank's first level sample
    alignas (32) float frameWeight[2][kLanes] {};             // the plan's u
    alignas (32) float levelWeight[2][kLanes] {};             // the plan's w
    alignas (32) double increment[2][kLanes] {};              // plain phase increments
    alignas (32) double subIncrement[kLanes] {};
    bool singleFrame[2] {}; // every filled lane's u is 0
    bool singleLevel[2] {}; // every filled lane's w is 0

    // The voices' running state by step. A render starts from row 0; its internal sample s
    // leaves row s + 1, but the last leaves row 0 again, where the next render starts. The
    // rows of internal samples not taken yet stand ready for the calls that take them.
    static constexpr int kSamples = 4; // internal samples one render takes at most
    alignas (32) double phase[kSamples + 1][2][kLanes] {};
    alignas (32) double subPhase[kSamples + 1][kLanes] {};
    alignas (32) double cycleSum[kSamples + 1][kLanes] {};   // the modulator's running cycle sum
    alignas (32) std::int32_t cycleCount[kSamples + 1][kLanes] {};
    alignas (32) float cycleMean[kSamples + 1][kLanes] {};

    // What the voices share, taken with the plans: it stands while they do.
    PlainMixShared mix {};
    float noiseLevel {};
    bool noiseSounds {};

    // Per render: the noise the caller takes for each internal sample and voice, the sub sines
    // at the sub phases each internal sample starts from, and the mixes.
    alignas (32) float noise[kSamples][kLanes] {};
    alignas (32) double subSine[kSamples][kLanes] {};
    alignas (32) float out[kSamples][kLanes] {};

    // The last render: how many internal samples it took, for how many voices, how many of
    // them the voices have taken, and the noise generator's state after each. The voices'
    // records receive the running state only when they have taken all (or stop taking):
    // until then stateRow holds what the last one taken left.
    std::int32_t rendered {};
    std::int32_t renderedCount {};
    bool renderedGliding {}; // a voice of the last render glides: its later samples are never taken
    std::int32_t taken {};
    std::int32_t stateRow {};
    std::uint32_t noiseAfter[kSamples] {};

    // Not the plain mix's: the extra oscillators' warped reads, which the engine keeps here
    // between its internal samples along with the plain lanes.
    KeptWarpedReads extraReads {};

    // Nor these: oscillator A's and B's warped reads while every voice shapes them for itself.
    OwnShapeReads ownShapeReads[2] {};
};

// [audio thread] Internal samples 0 to samples - 1 (at most kSamples) of the plain mix for
// lanes 0 to count - 1, each from the state row before it (see PlainMixLanes::phase): the modulator read at its phase
// plus its extra phase modulation, the carrier at its phase plus the modulator's phase
// modulation, each folded; then the phases move on, the modulator's cycle sum takes its
// output, and the levels, ring, sub, noise and extra sum give out. The internal samples'
// reads do not wait on one another, so they overlap.
void renderPlainMixLanes (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept;

namespace plain_mix_kernels
{
void renderSse2 (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept;
void renderAvx2 (PlainMixLanes& lanes, const PlainMixShared& shared, int count, int samples) noexcept;
} // namespace plain_mix_kernels
} // namespace kest::dsp
