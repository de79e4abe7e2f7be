#pragma once

// For files compiled with AVX2 only: nothing that includes this may run before the dispatcher
// has seen that the machine has it.
#include <immintrin.h>

namespace kest::dsp
{
// A table of 32 words held in four registers of eight, for reads of eight lanes at a time: its
// entries by permutes and blends in registers, rather than a gather, which waits on a load for
// every lane (and on some machines runs as a long microcoded sequence) where a permute is a
// single short step. The words move as bits, so a table of any 32-bit values reads exactly.
struct TableInRegistersAvx2
{
    static constexpr int kEntries = 32;
    static constexpr int kParts = kEntries / 8;

    __m256 parts[kParts];

    explicit TableInRegistersAvx2 (const float* table) noexcept
    {
        for (int p = 0; p < kParts; ++p)
            parts[p] = _mm256_loadu_ps (table + 8 * p);
    }

    // The entries at indices 0 to kEntries - 1, exactly as a gather reads them. A permute looks
    // at an index's lowest three bits; its next two pick the part, by a blend on the sign each
    // is shifted into.
    [[gnu::always_inline]] __m256 read (__m256i entries) const noexcept
    {
        const __m256 fourthBit = _mm256_castsi256_ps (_mm256_slli_epi32 (entries, 28));
        const __m256 fifthBit = _mm256_castsi256_ps (_mm256_slli_epi32 (entries, 27));
        const auto part = [entries, this] (int p) { return _mm256_permutevar8x32_ps (parts[p], entries); };
        const __m256 firstHalf = _mm256_blendv_ps (part (0), part (1), fourthBit);
        const __m256 secondHalf = _mm256_blendv_ps (part (2), part (3), fourthBit);
        return _mm256_blendv_ps (firstHalf, secondHalf, fifthBit);
    }
};

// Eight floats that the baseline code stored four at a time: each half's load takes its
// store's value as it stands, where one wide load would wait for both stores to reach the cache.
[[gnu::always_inline]] inline __m256 loadEightFloatsInHalves (const float* p) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (p)), _mm_loadu_ps (p + 4), 1);
}
} // namespace kest::dsp
