/*
 * Picks the plain mix kernel at each call: the AVX2 copy when activeInstructionSet() names AVX2,
 * and the SSE2 copy otherwise.
 */
#include "engine/dsp/PlainMixLanes.h"

#include "engine/dsp/VectorMaths.h"

namespace kest::dsp
{
void renderPlainMixLanes (PlainMixLanes& lanes, const PlainMixShared& shared, int count) noexcept
{
    if (activeInstructionSet() == InstructionSet::avx2)
        plain_mix_kernels::renderAvx2 (lanes, shared, count);
    else
        plain_mix_kernels::renderSse2 (lanes, shared, count);
}
} // namespace kest::dsp
