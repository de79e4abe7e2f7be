#include "engine/dsp/WarpedReadLanes.h"

#include "engine/dsp/VectorMaths.h"

namespace kest::dsp
{
namespace
{
bool onAvx2() noexcept
{
    return activeInstructionSet() == InstructionSet::avx2;
}
} // namespace

void takeGroupPhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    onAvx2() ? warped_read_kernels::takePhasesAvx2 (lanes, groups, groupCount) : warped_read_kernels::takePhasesSse2 (lanes, groups, groupCount);
}

void advanceGroups (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    onAvx2() ? warped_read_kernels::advanceAvx2 (kept, enabled, level, groups, groupCount, out)
             : warped_read_kernels::advanceSse2 (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp
