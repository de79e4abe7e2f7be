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

void warpAsymmetryAndSync (WarpedReadLanes& lanes, int count) noexcept
{
    onAvx2() ? warped_read_kernels::warpAvx2 (lanes, count) : warped_read_kernels::warpSse2 (lanes, count);
}

void readWarpedLanes (WarpedReadLanes& lanes, int count) noexcept
{
    onAvx2() ? warped_read_kernels::readAvx2 (lanes, count) : warped_read_kernels::readSse2 (lanes, count);
}
} // namespace kest::dsp
