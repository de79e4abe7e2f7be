// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/modulation/SteppedSourceLanes.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace stepped_source_kernels
{
namespace
{
constexpr int kVoices = 8;
constexpr int kVoicesPerRegister = 4;

// The eight voices' places as distances in bytes from the first, four to a register, so that
// a gather finds a field at the first voice's field plus each distance.
struct VoicePlaces
{
    const char* first;
    __m256i low;  // voices 0 to 3
    __m256i high; // voices 4 to 7
};

VoicePlaces voicePlaces (void* const* voices) noexcept
{
    const auto* first = static_cast<const char*> (voices[0]);
    const __m256i base = _mm256_set1_epi64x (reinterpret_cast<std::intptr_t> (first));
    const auto places = [voices] (int k) { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (voices + k)); };
    return { first, _mm256_sub_epi64 (places (0), base), _mm256_sub_epi64 (places (kVoicesPerRegister), base) };
}

__m256 gatherFloats (const VoicePlaces& at, std::ptrdiff_t offset) noexcept
{
    const auto* field = reinterpret_cast<const float*> (at.first + offset);
    return _mm256_set_m128 (_mm256_i64gather_ps (field, at.high, 1), _mm256_i64gather_ps (field, at.low, 1));
}

__m256i gatherWords (const VoicePlaces& at, std::ptrdiff_t offset) noexcept
{
    const auto* field = reinterpret_cast<const int*> (at.first + offset);
    return _mm256_set_m128i (_mm256_i64gather_epi32 (field, at.high, 1), _mm256_i64gather_epi32 (field, at.low, 1));
}

// Four floats to their four voices' fields.
void storeFloats (void* const* voices, std::ptrdiff_t offset, __m128 x) noexcept
{
    const auto store = [voices, offset] (int k, int bits) { std::memcpy (static_cast<char*> (voices[k]) + offset, &bits, sizeof (bits)); };
    store (0, _mm_cvtsi128_si32 (_mm_castps_si128 (x)));
    store (1, _mm_extract_ps (x, 1));
    store (2, _mm_extract_ps (x, 2));
    store (3, _mm_extract_ps (x, 3));
}

// Four doubles to their four voices' fields.
void storeDoubles (void* const* voices, std::ptrdiff_t offset, __m256d x) noexcept
{
    const auto field = [voices, offset] (int k) { return reinterpret_cast<double*> (static_cast<char*> (voices[k]) + offset); };
    const __m128d low = _mm256_castpd256_pd128 (x);
    const __m128d high = _mm256_extractf128_pd (x, 1);
    _mm_storel_pd (field (0), low);
    _mm_storeh_pd (field (1), low);
    _mm_storel_pd (field (2), high);
    _mm_storeh_pd (field (3), high);
}
} // namespace

std::uint32_t takeEightAvx2 (const kest::dsp::SteppedSourceLanes& lanes) noexcept
{
    static_assert (kVoices == 2 * kVoicesPerRegister);
    const VoicePlaces at = voicePlaces (lanes.voices);

    const __m256 hold = gatherFloats (at, lanes.holdOffset);
    const __m256 smooth = gatherFloats (at, lanes.smoothOffset);
    const __m256 envelope1 = gatherFloats (at, lanes.envelope1Offset);
    const __m256 envelope2 = gatherFloats (at, lanes.envelope2Offset);
    const __m256 moved = _mm256_add_ps (smooth, _mm256_mul_ps (_mm256_sub_ps (hold, smooth), _mm256_set1_ps (lanes.smoothing)));

    _mm256_storeu_ps (lanes.holdLanes, hold);
    _mm256_storeu_ps (lanes.smoothLanes, moved);
    _mm256_storeu_ps (lanes.envelope1Lanes, envelope1);
    _mm256_storeu_ps (lanes.envelope2Lanes, envelope2);
    storeFloats (lanes.voices, lanes.smoothOffset, _mm256_castps256_ps128 (moved));
    storeFloats (lanes.voices + kVoicesPerRegister, lanes.smoothOffset, _mm256_extractf128_ps (moved, 1));

    const __m256i stages = gatherWords (at, lanes.stageOffset);
    const auto idle = static_cast<std::uint32_t> (_mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (stages, _mm256_setzero_si256()))));

    if (idle != 0u) [[unlikely]]
        return idle;

    const auto* phase = reinterpret_cast<const double*> (at.first + lanes.seqPhaseOffset);
    const __m256d advance = _mm256_set1_pd (lanes.seqAdvance);
    storeDoubles (lanes.voices, lanes.seqPhaseOffset, _mm256_add_pd (_mm256_i64gather_pd (phase, at.low, 1), advance));
    storeDoubles (lanes.voices + kVoicesPerRegister, lanes.seqPhaseOffset, _mm256_add_pd (_mm256_i64gather_pd (phase, at.high, 1), advance));
    return 0u;
}
} // namespace stepped_source_kernels
