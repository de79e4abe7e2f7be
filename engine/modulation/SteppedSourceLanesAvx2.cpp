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

// A field of the eight voices in the lanes of one register, by a plain load from each voice put
// in its lane, rather than by a gather, which waits on each lane's load in turn and on some
// machines runs as a long microcoded sequence: the loads of one field, and of the fields
// after it, then run side by side.
template <typename T>
T voiceField (void* const* voices, int k, std::ptrdiff_t offset) noexcept
{
    T x;
    std::memcpy (&x, static_cast<const char*> (voices[k]) + offset, sizeof (x));
    return x;
}

__m256 loadFloats (void* const* voices, std::ptrdiff_t offset) noexcept
{
    const auto at = [voices, offset] (int k) { return voiceField<float> (voices, k, offset); };
    return _mm256_setr_ps (at (0), at (1), at (2), at (3), at (4), at (5), at (6), at (7));
}

__m256i loadWords (void* const* voices, std::ptrdiff_t offset) noexcept
{
    const auto at = [voices, offset] (int k) { return voiceField<std::int32_t> (voices, k, offset); };
    return _mm256_setr_epi32 (at (0), at (1), at (2), at (3), at (4), at (5), at (6), at (7));
}

// Four voices' doubles, from the first on.
__m256d loadDoubles (void* const* voices, std::ptrdiff_t offset) noexcept
{
    const auto at = [voices, offset] (int k) { return voiceField<double> (voices, k, offset); };
    return _mm256_setr_pd (at (0), at (1), at (2), at (3));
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

    // Held here, so that the stores through them are known to leave them as they are, and
    // taken one at a time through a general register: copied through a vector register, each
    // would be read back out of a wide store before its loads could start. Each is a value of
    // its own, kept in its register: a list filled through the registers would be written to
    // the stack as well, for nothing.
    const auto voiceAt = [&lanes] (int k) noexcept
    {
        void* voice = lanes.voices[k];
        asm ("" : "+r"(voice));
        return voice;
    };
    void* const voices[kVoices] { voiceAt (0), voiceAt (1), voiceAt (2), voiceAt (3), voiceAt (4), voiceAt (5), voiceAt (6), voiceAt (7) };

    const __m256 hold = loadFloats (voices, lanes.holdOffset);
    const __m256 smooth = loadFloats (voices, lanes.smoothOffset);
    const __m256 envelope1 = loadFloats (voices, lanes.envelope1Offset);
    const __m256 envelope2 = loadFloats (voices, lanes.envelope2Offset);
    const __m256 moved = _mm256_add_ps (smooth, _mm256_mul_ps (_mm256_sub_ps (hold, smooth), _mm256_set1_ps (lanes.smoothing)));

    _mm256_storeu_ps (lanes.holdLanes, hold);
    _mm256_storeu_ps (lanes.smoothLanes, moved);
    _mm256_storeu_ps (lanes.envelope1Lanes, envelope1);
    _mm256_storeu_ps (lanes.envelope2Lanes, envelope2);
    storeFloats (voices, lanes.smoothOffset, _mm256_castps256_ps128 (moved));
    storeFloats (voices + kVoicesPerRegister, lanes.smoothOffset, _mm256_extractf128_ps (moved, 1));

    const __m256i stages = loadWords (voices, lanes.stageOffset);
    const auto idle = static_cast<std::uint32_t> (_mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (stages, _mm256_setzero_si256()))));

    if (idle != 0u) [[unlikely]]
        return idle;

    const __m256d advance = _mm256_set1_pd (lanes.seqAdvance);
    storeDoubles (voices, lanes.seqPhaseOffset, _mm256_add_pd (loadDoubles (voices, lanes.seqPhaseOffset), advance));
    storeDoubles (voices + kVoicesPerRegister, lanes.seqPhaseOffset, _mm256_add_pd (loadDoubles (voices + kVoicesPerRegister, lanes.seqPhaseOffset), advance));
    return 0u;
}
} // namespace stepped_source_kernels
