#pragma once

#include "engine/dsp/WarpedReadLanes.h"

// The read plans of eight warped lanes at once, for scans that move on nearly every sample.
// Declarations alone: the AVX2 file that defines them takes nothing inline from here.
namespace kest::dsp::read_plan_kernels
{
// [audio thread] Lanes 0 to 7 of the warped reads take the read plans of their scans and
// band-limit levels in one bank, bit for bit what four-lane groups of the baseline code give:
// the clamps, the truncations and the index arithmetic in the same order, the tables as
// pointers at the lanes' strides from firstTable (the bank's frame 0 at level 0), and a
// left-out table naming the lower frame A's. lastFrame: the bank's last frame, 0 to 15. Only
// once the dispatcher has seen that the machine runs AVX2.
void takeEightPlansAvx2 (WarpedReadLanes& lanes, const float* firstTable, int lastFrame, const float* scan, const float* level) noexcept;
} // namespace kest::dsp::read_plan_kernels
