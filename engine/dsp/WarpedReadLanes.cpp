#include "engine/dsp/WarpedReadLanes.h"

#include "engine/dsp/VectorMaths.h"

namespace kest::dsp
{
void takeGroupPhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    takeGroupPhasesOn (activeInstructionSet(), lanes, groups, groupCount);
}
} // namespace kest::dsp
