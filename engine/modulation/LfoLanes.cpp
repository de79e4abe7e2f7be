#include "engine/modulation/LfoLanes.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/modulation/LfoLanesKernel.h"

namespace kest::dsp
{
void stepLfoLanes (LfoLanes& lanes, int count) noexcept
{
    if (activeInstructionSet() == InstructionSet::avx2)
        lfo_lane_kernels::stepAvx2 (lanes, count);
    else
        lfo_lane_kernels::stepSse2 (lanes, count);
}
} // namespace kest::dsp
