#include "engine/dsp/WarpedReadLanes.h"

#include "engine/dsp/VectorMaths.h"

namespace kest::dsp
{
void takeGroupPhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    takeGroupPhasesOn (activeInstructionSet(), lanes, groups, groupCount);
}

void advanceGroups (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    advanceGroupsOn (activeInstructionSet(), kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp
