#include "engine/dsp/FourDoubleLanesSse2.h"
#include "engine/modulation/LfoLanesKernel.h"

#include <cstdint>

namespace lfo_lane_kernels
{
namespace
{
struct LfoSse2 : kest::dsp::FourDoubleLanesSse2
{
    // Three doubles into the first three lanes, 0 in the fourth.
    static D loadThree (const double* p) noexcept { return { _mm_loadu_pd (p), _mm_load_sd (p + 2) }; }

    static void storeThree (double* p, D x) noexcept
    {
        _mm_storeu_pd (p, x.lo);
        _mm_store_sd (p + 2, x.hi);
    }

    // All ones in the lanes whose bit is set.
    static D bitMask (std::uint32_t bits) noexcept
    {
        const auto lane = [bits] (int l) { return ((bits >> l) & 1u) != 0u ? -1 : 0; };
        const __m128i lo = _mm_setr_epi32 (lane (0), lane (0), lane (1), lane (1));
        const __m128i hi = _mm_setr_epi32 (lane (2), lane (2), lane (3), lane (3));
        return { _mm_castsi128_pd (lo), _mm_castsi128_pd (hi) };
    }

    // Four float lanes hold one voice's reads: every voice takes the single step.
    static int stepPairs (kest::dsp::LfoLanes&, int, std::uint32_t&, std::uint32_t&) noexcept { return 0; }

    // SSE2 has no gather: the four entries are read one by one.
    static __m128 gather (const float* table, __m128i entries) noexcept
    {
        alignas (16) std::int32_t at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), entries);
        return _mm_setr_ps (table[at[0]], table[at[1]], table[at[2]], table[at[3]]);
    }
};
} // namespace

void stepSse2 (kest::dsp::LfoLanes& lanes, int count) noexcept
{
    LfoKernel<LfoSse2>::step (lanes, count);
}
} // namespace lfo_lane_kernels
