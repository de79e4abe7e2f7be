// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/voice/MixEndLanesKernel.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <immintrin.h>

namespace mix_end_kernels
{
namespace
{
// Four double lanes in one wide register; four rows of four move as one transpose.
struct EndAvx2 : kest::dsp::FourDoubleLanesAvx2
{
    static void transpose (D& x0, D& x1, D& x2, D& x3) noexcept
    {
        const D low01 = _mm256_unpacklo_pd (x0, x1);
        const D high01 = _mm256_unpackhi_pd (x0, x1);
        const D low23 = _mm256_unpacklo_pd (x2, x3);
        const D high23 = _mm256_unpackhi_pd (x2, x3);
        x0 = _mm256_permute2f128_pd (low01, low23, 0x20);
        x1 = _mm256_permute2f128_pd (high01, high23, 0x20);
        x2 = _mm256_permute2f128_pd (low01, low23, 0x31);
        x3 = _mm256_permute2f128_pd (high01, high23, 0x31);
    }

    static void loadRows4 (double* const* p, D& c0, D& c1, D& c2, D& c3) noexcept
    {
        c0 = _mm256_loadu_pd (p[0]);
        c1 = _mm256_loadu_pd (p[1]);
        c2 = _mm256_loadu_pd (p[2]);
        c3 = _mm256_loadu_pd (p[3]);
        transpose (c0, c1, c2, c3);
    }

    static void storeRows4 (double* const* p, D c0, D c1, D c2, D c3) noexcept
    {
        transpose (c0, c1, c2, c3);
        _mm256_storeu_pd (p[0], c0);
        _mm256_storeu_pd (p[1], c1);
        _mm256_storeu_pd (p[2], c2);
        _mm256_storeu_pd (p[3], c3);
    }

    static void loadRows2 (const double* const* p, int index, D& c0, D& c1) noexcept
    {
        const D rows02 = _mm256_set_m128d (_mm_loadu_pd (p[2] + index), _mm_loadu_pd (p[0] + index));
        const D rows13 = _mm256_set_m128d (_mm_loadu_pd (p[3] + index), _mm_loadu_pd (p[1] + index));
        c0 = _mm256_unpacklo_pd (rows02, rows13);
        c1 = _mm256_unpackhi_pd (rows02, rows13);
    }

    // Whether every lane of a, b and c lies inside the cycle, by their bits as signed integers:
    // those of a double in [0, 1) run from +0's up to those of the last double below 1, and a
    // negative double, -0 too, or a NaN fails, by its sign or by lying above them; -0 then goes
    // to the wraps, which keep it.
    static bool allInsideCycle (D a, D b, D c) noexcept
    {
        const __m256i lastInside = _mm256_set1_epi64x (std::bit_cast<std::int64_t> (std::nextafter (1.0, 0.0)));
        const auto above = [lastInside] (D x) noexcept { return _mm256_castsi256_pd (_mm256_cmpgt_epi64 (_mm256_castpd_si256 (x), lastInside)); };
        const D outside = _mm256_or_pd (_mm256_or_pd (_mm256_or_pd (above (a), above (b)), above (c)), _mm256_or_pd (_mm256_or_pd (a, b), c));
        return _mm256_movemask_pd (outside) == 0;
    }

    static __m128 blendFloats (__m128 mask, __m128 a, __m128 b) noexcept { return _mm_blendv_ps (b, a, mask); }

    // Eight voices, as a full mix fills the lanes, take the sine's entry for exactly eight.
    static void sinTwoPi (const double* phase, double* out, int count) noexcept
    {
        namespace kernels = kest::dsp::vector_kernels;
        count == kernels::kSinEightLanes ? kernels::sinTwoPiEightAvx2 (phase, out) : kernels::sinTwoPiAvx2 (phase, out, count);
    }

    static D gatherRows (const double* const* p, int index) noexcept
    {
        return _mm256_set_m128d (_mm_loadh_pd (_mm_load_sd (p[2] + index), p[3] + index), _mm_loadh_pd (_mm_load_sd (p[0] + index), p[1] + index));
    }

    // A full mix's sums in one wide register: eight float lanes, each on the four-lane row's
    // steps, so that a lane gives what it gives four at a time.
    struct EightFloatRow
    {
        using F = __m256;
        static constexpr int kLanes = 8;

        static F load (const float* p) noexcept { return _mm256_loadu_ps (p); }
        static void store (float* p, F x) noexcept { _mm256_storeu_ps (p, x); }
        static F set (float x) noexcept { return _mm256_set1_ps (x); }
        static F add (F a, F b) noexcept { return _mm256_add_ps (a, b); }
        static F sub (F a, F b) noexcept { return _mm256_sub_ps (a, b); }
        static F mul (F a, F b) noexcept { return _mm256_mul_ps (a, b); }
        static F isZero (F x) noexcept { return _mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_EQ_OQ); }
        static F andNot (F mask, F x) noexcept { return _mm256_andnot_ps (mask, x); }
        static F select (F mask, F a, F b) noexcept { return _mm256_blendv_ps (b, a, mask); }

        static F fromDoubles (const double* p) noexcept
        {
            return _mm256_set_m128 (mix_end_kernels::FourFloatRow<EndAvx2>::fromDoubles (p + 4), mix_end_kernels::FourFloatRow<EndAvx2>::fromDoubles (p));
        }

        static F bipolar (const std::uint32_t* states) noexcept
        {
            const __m256i flipped = _mm256_xor_si256 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (states)), _mm256_set1_epi32 (kStateTopBit));
            return _mm256_mul_ps (_mm256_cvtepi32_ps (flipped), _mm256_set1_ps (kStateScale));
        }
    };

    using WideRow = EightFloatRow;
};
} // namespace

void finishAvx2 (kest::dsp::MixEndLanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept
{
    MixEndKernel<EndAvx2>::finish (lanes, rate, bModulatesA, levelsShared, count, noise);
}
} // namespace mix_end_kernels
