#include "engine/modulation/LfoLanes.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/modulation/LfoLanesKernel.h"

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
} // namespace kest::dsp
