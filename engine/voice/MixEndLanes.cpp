/*
 * Sends the end of the voice mix to the AVX2 kernel where the dispatcher reports AVX2, else to the
 * SSE2 baseline.
 */
#include "engine/voice/MixEndLanes.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/voice/MixEndLanesKernel.h"

namespace kest::dsp
{
void finishMixLanes (MixEndLanes& lanes, double rate, bool bModulatesA, int count) noexcept
{
    // Asks for the instruction set on every call, where finishMixLanesOn takes one its caller
    // looked up once.
    if (activeInstructionSet() == InstructionSet::avx2)
        mix_end_kernels::finishAvx2 (lanes, rate, bModulatesA, count);
    else
        mix_end_kernels::finishSse2 (lanes, rate, bModulatesA, count);
}
} // namespace kest::dsp
