// Compiled with AVX-512 (and without FMA, so that no product and sum fuse): nothing here may
// run before the dispatcher has seen that the machine has it and runs it at full clock.
#include "engine/modulation/LfoLanesEightKernel.h"
#include "engine/modulation/LfoLanesKernel.h"

#include <immintrin.h>

namespace lfo_lane_kernels
{
namespace
{
// A table of kLfoTableSize entries held in two registers of sixteen: one permute across both
// picks each lane's entry by the index's lowest five bits, where eight lanes of AVX2 take four
// permutes and three blends on the index's bits.
struct LfoTableInTwoRegisters
{
    static_assert (kest::dsp::kLfoTableSize == 32, "one permute of two registers of sixteen below");

    __m512 low;  // entries 0 to 15
    __m512 high; // entries 16 to 31

    explicit LfoTableInTwoRegisters (const float* table) noexcept
        : low (_mm512_loadu_ps (table)), high (_mm512_loadu_ps (table + 16))
    {
    }

    // The entries at indices 0 to kLfoTableSize - 1, exactly as a gather reads them. The
    // permute's upper eight lanes read whatever the widened index holds there, and are dropped.
    __m256 read (__m256i entries) const noexcept
    {
        return _mm512_castps512_ps256 (_mm512_permutex2var_ps (low, _mm512_castsi256_si512 (entries), high));
    }
};
} // namespace

void stepEightAvx512 (kest::dsp::LfoLanes& lanes) noexcept
{
    stepEightWith<LfoTableInTwoRegisters> (lanes);
}
} // namespace lfo_lane_kernels
