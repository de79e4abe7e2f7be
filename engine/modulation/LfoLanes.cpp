#include "engine/modulation/LfoLanes.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/modulation/LfoLanesKernel.h"
#include "engine/modulation/SteppedSourceLanes.h"

namespace kest::dsp
{
void stepLfoLanes (LfoLanes& lanes, int count) noexcept
{
    lfoLanesStepForMachine() (lanes, count);
}

LfoLanesStep lfoLanesStepForMachine() noexcept
{
    return activeInstructionSet() == InstructionSet::avx2 ? lfo_lane_kernels::stepAvx2 : lfo_lane_kernels::stepSse2;
}

void stepLfoLanesEight (LfoLanes& lanes) noexcept
{
    lfoLanesEightStepLike (lfoLanesStepForMachine()) (lanes);
}

LfoLanesEightStep lfoLanesEightStepLike (LfoLanesStep step) noexcept
{
    if (step == lfo_lane_kernels::stepAvx2)
        return lfo_lane_kernels::stepEightAvx2;

    if (step == lfo_lane_kernels::stepSse2)
        return lfo_lane_kernels::stepEightSse2;

    return stepLfoLanesEight;
}

SteppedSourcesEightStep steppedSourcesEightStepLike (LfoLanesStep step) noexcept
{
    return step == lfo_lane_kernels::stepAvx2 ? stepped_source_kernels::takeEightAvx2 : nullptr;
}
} // namespace kest::dsp
