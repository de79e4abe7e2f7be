#include "engine/voice/VoiceFilterLanes.h"

#include "engine/dsp/VectorMaths.h"

namespace
{
constexpr int kFilterLaneGroup = 4;
} // namespace

void finishFilterLanes (VoiceFilterLanes& lanes, int count) noexcept
{
    if (count <= 0)
        return;

    // A lane that repeats the last one writes its path's state with the same values again.
    const int padded = (count + kFilterLaneGroup - 1) / kFilterLaneGroup * kFilterLaneGroup;

    for (int k = count; k < padded; ++k)
    {
        lanes.states[k] = lanes.states[count - 1];
        lanes.input[k] = lanes.input[count - 1];
    }

    // Every lane is shaped while any path is driven: the kernel picks the shaped input where
    // it is, and tanh of a lane depends on that lane alone.
    bool anyDriven = false;

    for (int k = 0; k < padded; ++k)
    {
        lanes.shaped[k] = lanes.states[k]->derived.driveGain * lanes.input[k];
        anyDriven = anyDriven || lanes.states[k]->driven();
    }

    if (anyDriven)
        kest::dsp::tanhLanes (lanes.shaped, lanes.shaped, padded);

    if (kest::dsp::activeInstructionSet() == kest::dsp::InstructionSet::avx2)
        voice_filter_kernels::finishAvx2 (lanes, padded);
    else
        voice_filter_kernels::finishSse2 (lanes, padded);
}
