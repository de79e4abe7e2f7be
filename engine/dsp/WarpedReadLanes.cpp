#include "engine/dsp/WarpedReadLanes.h"

#include "engine/dsp/ExactZero.h"
#include "engine/dsp/VectorMaths.h"

namespace kest::dsp
{
GroupedLanesAlike lookAtGroupedLanes (const WarpedReadLanes& lanes) noexcept
{
    // Counts of the lanes that take each: all of them or none is alike.
    int distorted = 0;
    int frameLeftOut = 0;
    int levelLeftOut = 0;

    for (int w = 0; w < warped_read_kernels::kGroupedWarpLanes; ++w)
    {
        distorted += isExactlyZero (lanes.distortion[w]) ? 0 : 1;
        frameLeftOut += isExactlyZero (lanes.frameWeight[w]) ? 1 : 0;
        levelLeftOut += isExactlyZero (lanes.levelWeight[w]) ? 1 : 0;
    }

    constexpr int all = warped_read_kernels::kGroupedWarpLanes;
    const auto alike = [] (int count) noexcept { return count == 0 || count == all; };
    return { alike (distorted) && alike (frameLeftOut) && alike (levelLeftOut), distorted == all, frameLeftOut == all, levelLeftOut == all };
}

void takeGroupPhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    takeGroupPhasesOn (activeInstructionSet(), lanes, groups, groupCount);
}
} // namespace kest::dsp
