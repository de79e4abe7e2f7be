#include "engine/dsp/FourDoubleLanesSse2.h"
#include "engine/voice/MixEndLanesKernel.h"

namespace mix_end_kernels
{
namespace
{
// Four double lanes in two registers; the rows move two at a time.
struct EndSse2 : kest::dsp::FourDoubleLanesSse2
{
    static void loadRows4 (double* const* p, D& c0, D& c1, D& c2, D& c3) noexcept
    {
        const auto half = [&] (int r, __m128d& l0, __m128d& l1, __m128d& l2, __m128d& l3) noexcept
        {
            const __m128d first01 = _mm_loadu_pd (p[r]);
            const __m128d first23 = _mm_loadu_pd (p[r] + 2);
            const __m128d second01 = _mm_loadu_pd (p[r + 1]);
            const __m128d second23 = _mm_loadu_pd (p[r + 1] + 2);
            l0 = _mm_unpacklo_pd (first01, second01);
            l1 = _mm_unpackhi_pd (first01, second01);
            l2 = _mm_unpacklo_pd (first23, second23);
            l3 = _mm_unpackhi_pd (first23, second23);
        };
        half (0, c0.lo, c1.lo, c2.lo, c3.lo);
        half (2, c0.hi, c1.hi, c2.hi, c3.hi);
    }

    static void storeRows4 (double* const* p, D c0, D c1, D c2, D c3) noexcept
    {
        const auto half = [&] (int r, __m128d l0, __m128d l1, __m128d l2, __m128d l3) noexcept
        {
            _mm_storeu_pd (p[r], _mm_unpacklo_pd (l0, l1));
            _mm_storeu_pd (p[r] + 2, _mm_unpacklo_pd (l2, l3));
            _mm_storeu_pd (p[r + 1], _mm_unpackhi_pd (l0, l1));
            _mm_storeu_pd (p[r + 1] + 2, _mm_unpackhi_pd (l2, l3));
        };
        half (0, c0.lo, c1.lo, c2.lo, c3.lo);
        half (2, c0.hi, c1.hi, c2.hi, c3.hi);
    }

    static void loadRows2 (const double* const* p, int index, D& c0, D& c1) noexcept
    {
        const __m128d r0 = _mm_loadu_pd (p[0] + index);
        const __m128d r1 = _mm_loadu_pd (p[1] + index);
        const __m128d r2 = _mm_loadu_pd (p[2] + index);
        const __m128d r3 = _mm_loadu_pd (p[3] + index);
        c0 = { _mm_unpacklo_pd (r0, r1), _mm_unpacklo_pd (r2, r3) };
        c1 = { _mm_unpackhi_pd (r0, r1), _mm_unpackhi_pd (r2, r3) };
    }


    static void sinTwoPi (const double* phase, double* out, int count) noexcept { kest::dsp::vector_kernels::sinTwoPiSse2 (phase, out, count); }

    static D gatherRows (const double* const* p, int index) noexcept
    {
        return { _mm_loadh_pd (_mm_load_sd (p[0] + index), p[1] + index), _mm_loadh_pd (_mm_load_sd (p[2] + index), p[3] + index) };
    }

    // The sums take four lanes at a time, as the phases do.
    using WideRow = mix_end_kernels::FourFloatRow<EndSse2>;
};
} // namespace

void finishSse2 (kest::dsp::MixEndLanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept
{
    MixEndKernel<EndSse2>::finish (lanes, rate, bModulatesA, levelsShared, count, noise);
}
} // namespace mix_end_kernels
