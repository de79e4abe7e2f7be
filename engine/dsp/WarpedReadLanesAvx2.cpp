// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/FourFloatLanes.h"
#include "engine/dsp/WarpedReadLanesKernel.h"

#include <immintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// Four lanes: the doubles in one wide register, the floats in one narrow one.
struct Avx2 : FourFloatLanes
{
    using D = __m256d;
    using I = __m128i;

    static F floorF (F x) noexcept { return _mm_floor_ps (x); }
    static F selectF (F mask, F a, F b) noexcept { return _mm_blendv_ps (b, a, mask); }

    static D loadD (const double* p) noexcept { return _mm256_loadu_pd (p); }
    static void storeD (double* p, D x) noexcept { _mm256_storeu_pd (p, x); }
    static D setD (double x) noexcept { return _mm256_set1_pd (x); }
    static D addD (D a, D b) noexcept { return _mm256_add_pd (a, b); }
    static D subD (D a, D b) noexcept { return _mm256_sub_pd (a, b); }
    static D mulD (D a, D b) noexcept { return _mm256_mul_pd (a, b); }
    static D divD (D a, D b) noexcept { return _mm256_div_pd (a, b); }
    static D andD (D a, D b) noexcept { return _mm256_and_pd (a, b); }
    static D floorD (D x) noexcept { return _mm256_floor_pd (x); }
    static D geD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GE_OQ); }
    static D gtD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
    static D ltD (D a, D b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LT_OQ); }
    static D selectD (D mask, D a, D b) noexcept { return _mm256_blendv_pd (b, a, mask); }
    static int maskD (D x) noexcept { return _mm256_movemask_pd (x); }

    // A float lane's mask over the double lane it stands for.
    static D widen (F mask) noexcept { return _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm_castps_si128 (mask))); }
    static D toDouble (F x) noexcept { return _mm256_cvtps_pd (x); }
    static D toDouble (I x) noexcept { return _mm256_cvtepi32_pd (x); }
    static F toFloat (D x) noexcept { return _mm256_cvtpd_ps (x); }
    static I truncate (D x) noexcept { return _mm256_cvttpd_epi32 (x); }
    static void storeI (std::int32_t* p, I x) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (p), x); }
};
} // namespace

void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Avx2>::warp (lanes, count);
}

void readAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    Kernel<Avx2>::read (lanes, count);
}
} // namespace kest::dsp::warped_read_kernels
