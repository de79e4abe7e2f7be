// Compiled with AVX2: nothing here may run before the dispatcher has seen that the machine has
// it. Every step is exact (clamps, truncations, integer sums), so the lanes give the baseline
// groups' plans bit for bit.
#include "engine/dsp/ReadPlanLanes.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace kest::dsp::read_plan_kernels
{
namespace
{
// A bank's levels per frame, as the lanes' strides lay them out, and a table's size in bytes.
constexpr int kPlanLevels = WarpedReadLanes::kFrameStride / WarpedReadLanes::kLevelStride;
constexpr int kPlanTableShift = 12;
static_assert (sizeof (float) * WarpedReadLanes::kLevelStride == std::size_t { 1 } << kPlanTableShift);
static_assert (WarpedReadLanes::kFrameStride == kPlanLevels * WarpedReadLanes::kLevelStride);

// x within (0, upper], a NaN or a value not above 0 landing on 0, as the baseline clamp has it.
__m256 clampPlanInput (__m256 x, float upper) noexcept
{
    const __m256 above = _mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_GT_OS);
    return _mm256_and_ps (above, _mm256_min_ps (x, _mm256_set1_ps (upper)));
}

// A table's offset in bytes from the bank's first table: frame * levels + level tables.
__m256i planTableOffset (__m256i frame, __m256i levelIndex) noexcept
{
    const __m256i index = _mm256_add_epi32 (_mm256_mullo_epi32 (frame, _mm256_set1_epi32 (kPlanLevels)), levelIndex);
    return _mm256_slli_epi32 (index, kPlanTableShift);
}
} // namespace

void takeEightPlansAvx2 (WarpedReadLanes& lanes, const float* firstTable, int lastFrame, const float* scan, const float* level) noexcept
{
    constexpr int lastLevel = kPlanLevels - 1;
    const __m256 zero = _mm256_setzero_ps();
    const __m256i one = _mm256_set1_epi32 (1);

    const __m256 q = _mm256_mul_ps (_mm256_set1_ps (static_cast<float> (lastFrame)), clampPlanInput (_mm256_loadu_ps (scan), 1.0f));
    const __m256i frameA = _mm256_cvttps_epi32 (q);
    const __m256i frameB = _mm256_min_epi32 (_mm256_add_epi32 (frameA, one), _mm256_set1_epi32 (lastFrame));

    const __m256 l = clampPlanInput (_mm256_loadu_ps (level), static_cast<float> (lastLevel));
    const __m256i levelA = _mm256_cvttps_epi32 (l);
    const __m256i levelB = _mm256_min_epi32 (_mm256_add_epi32 (levelA, one), _mm256_set1_epi32 (lastLevel));

    const __m256 u = _mm256_sub_ps (q, _mm256_cvtepi32_ps (frameA));
    const __m256 w = _mm256_sub_ps (l, _mm256_cvtepi32_ps (levelA));
    _mm256_store_ps (lanes.frameWeight, u);
    _mm256_store_ps (lanes.levelWeight, w);

    // A weight of exactly 0 leaves its table out: it names lower frame A's.
    const __m256i singleFrame = _mm256_castps_si256 (_mm256_cmp_ps (u, zero, _CMP_EQ_OQ));
    const __m256i singleLevel = _mm256_castps_si256 (_mm256_cmp_ps (w, zero, _CMP_EQ_OQ));
    const __m256i lowerA = planTableOffset (frameA, levelA);
    const __m256i offsets[WarpedReadLanes::kTables] {
        lowerA,
        _mm256_blendv_epi8 (planTableOffset (frameB, levelA), lowerA, singleFrame),
        _mm256_blendv_epi8 (planTableOffset (frameA, levelB), lowerA, singleLevel),
        _mm256_blendv_epi8 (planTableOffset (frameB, levelB), lowerA, _mm256_or_si256 (singleFrame, singleLevel)),
    };

    // The offsets, never negative, widen to pointers four lanes at a time.
    static_assert (sizeof (const float*) == sizeof (std::uint64_t), "a table pointer fills a 64-bit lane");
    const __m256i base = _mm256_set1_epi64x (static_cast<long long> (reinterpret_cast<std::uintptr_t> (firstTable)));

    for (int t = 0; t < WarpedReadLanes::kTables; ++t)
    {
        const __m256i low = _mm256_add_epi64 (base, _mm256_cvtepu32_epi64 (_mm256_castsi256_si128 (offsets[t])));
        const __m256i high = _mm256_add_epi64 (base, _mm256_cvtepu32_epi64 (_mm256_extracti128_si256 (offsets[t], 1)));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (&lanes.tables[t][0]), low);
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (&lanes.tables[t][4]), high);
    }
}
} // namespace kest::dsp::read_plan_kernels
