// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/modulation/LfoLanesKernel.h"

#include <cstdint>
#include <immintrin.h>

namespace lfo_lane_kernels
{
namespace
{
struct LfoAvx2 : kest::dsp::FourDoubleLanesAvx2
{
    // Three doubles into the first three lanes, 0 in the fourth.
    static D loadThree (const double* p) noexcept { return _mm256_set_m128d (_mm_load_sd (p + 2), _mm_loadu_pd (p)); }

    static void storeThree (double* p, D x) noexcept
    {
        _mm_storeu_pd (p, _mm256_castpd256_pd128 (x));
        _mm_store_sd (p + 2, _mm256_extractf128_pd (x, 1));
    }

    // All ones in the lanes whose bit is set.
    static D bitMask (std::uint32_t bits) noexcept
    {
        const __m256i lanes = _mm256_setr_epi64x (1, 2, 4, 8);
        return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (_mm256_set1_epi64x (bits), lanes), lanes));
    }

    static __m128 gather (const float* table, __m128i entries) noexcept { return _mm_i32gather_ps (table, entries, 4); }
};
} // namespace

void stepAvx2 (kest::dsp::LfoLanes& lanes, int count) noexcept
{
    LfoKernel<LfoAvx2>::step (lanes, count);
}
} // namespace lfo_lane_kernels
