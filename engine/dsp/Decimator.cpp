#include "engine/dsp/Decimator.h"

#if defined(__SSE__) || defined(_M_X64)
    #include <xmmintrin.h>
    #define KEST_DECIMATOR_SSE 1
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
    return dot (taps, history + writeIndex, firstStretch) + dot (taps + firstStretch, history, writeIndex);
}
} // namespace kest::dsp
