#include "engine/dsp/Decimator.h"

#include "engine/dsp/VectorMaths.h"

#if defined(__SSE__) || defined(_M_X64)
    #include <xmmintrin.h>
    #define KEST_DECIMATOR_SSE 1
#endif

#if KEST_DECIMATOR_SSE && defined(__GNUC__) && defined(__x86_64__)
    #include <immintrin.h>
    #define KEST_DECIMATOR_AVX 1
#endif

namespace kest::dsp
{
namespace
{
#if KEST_DECIMATOR_SSE
// Four lanes, two accumulators to hide the adder's latency; the rest runs scalar.
float dot (const float* a, const float* b, int count) noexcept
{
    __m128 sum0 = _mm_setzero_ps();
    __m128 sum1 = _mm_setzero_ps();
    int i = 0;

    for (; i + 8 <= count; i += 8)
    {
        sum0 = _mm_add_ps (sum0, _mm_mul_ps (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));
        sum1 = _mm_add_ps (sum1, _mm_mul_ps (_mm_loadu_ps (a + i + 4), _mm_loadu_ps (b + i + 4)));
    }

    if (i + 4 <= count)
    {
        sum0 = _mm_add_ps (sum0, _mm_mul_ps (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));
        i += 4;
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_add_ps (sum0, sum1));
    float sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);

    for (; i < count; ++i)
        sum += a[i] * b[i];

    return sum;
}

    #if KEST_DECIMATOR_AVX
// The same sum with the two accumulators side by side in one eight-lane register: lanes 0-3
// add exactly what sum0 adds above and lanes 4-7 what sum1 adds, in the same order, so both
// give the same bits. Runs only where the machine has AVX2, which includes AVX.
__attribute__ ((target ("avx"))) float dotWide (const float* a, const float* b, int count) noexcept
{
    __m256 sum = _mm256_setzero_ps();
    int i = 0;

    // Four steps a turn, in the same order, for fewer loop turns.
    for (; i + 32 <= count; i += 32)
    {
        sum = _mm256_add_ps (sum, _mm256_mul_ps (_mm256_loadu_ps (a + i), _mm256_loadu_ps (b + i)));
        sum = _mm256_add_ps (sum, _mm256_mul_ps (_mm256_loadu_ps (a + i + 8), _mm256_loadu_ps (b + i + 8)));
        sum = _mm256_add_ps (sum, _mm256_mul_ps (_mm256_loadu_ps (a + i + 16), _mm256_loadu_ps (b + i + 16)));
        sum = _mm256_add_ps (sum, _mm256_mul_ps (_mm256_loadu_ps (a + i + 24), _mm256_loadu_ps (b + i + 24)));
    }

    for (; i + 8 <= count; i += 8)
        sum = _mm256_add_ps (sum, _mm256_mul_ps (_mm256_loadu_ps (a + i), _mm256_loadu_ps (b + i)));

    __m128 sum0 = _mm256_castps256_ps128 (sum);
    const __m128 sum1 = _mm256_extractf128_ps (sum, 1);

    if (i + 4 <= count)
    {
        sum0 = _mm_add_ps (sum0, _mm_mul_ps (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));
        i += 4;
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_add_ps (sum0, sum1));
    float sum4 = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);

    for (; i < count; ++i)
        sum4 += a[i] * b[i];

    return sum4;
}
    #endif
#else
float dot (const float* a, const float* b, int count) noexcept
{
    float sum = 0.0f;

    for (int i = 0; i < count; ++i)
        sum += a[i] * b[i];

    return sum;
}
#endif
} // namespace

float decimate (const float* taps, const float* history, int writeIndex) noexcept
{
    const int firstStretch = kDecimatorTapCount - writeIndex;

#if KEST_DECIMATOR_AVX
    if (activeInstructionSet() == InstructionSet::avx2)
        return dotWide (taps, history + writeIndex, firstStretch) + dotWide (taps + firstStretch, history, writeIndex);
#endif

    return dot (taps, history + writeIndex, firstStretch) + dot (taps + firstStretch, history, writeIndex);
}
} // namespace kest::dsp
