#include "engine/voice/VoiceFilterState.h"

#include "engine/dsp/VoiceFilterMaths.h"
#include "engine/voice/VoiceFilterType.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace
{
namespace dsp = kest::dsp;

static_assert (VoiceFilterState::kTypeCount == kVoiceFilterTypeCount && kVoiceFilterTypeCount == kest::dsp::kFilterTypeCount);

// A filter whose target mix is below the first and whose faded mix is below the second
// costs nothing: it passes its input and forgets its stages.
constexpr float kOffTargetMix = 1.0e-8f;
constexpr float kOffSmoothedMix = 1.0e-7f;

void clearStages (VoiceFilterState& f) noexcept
{
    for (auto& stage : f.svfStates)
        stage[0] = stage[1] = 0.0;
}

bool sameInputs (const VoiceFilterState::SettledInputs& x, const VoiceFilterState::SettledInputs& y) noexcept
{
    return x.type == y.type && x.onBits == y.onBits && x.cutoffBits == y.cutoffBits && x.resonanceBits == y.resonanceBits
        && x.driveBits == y.driveBits && x.mixBits == y.mixBits && x.smoothingBits == y.smoothingBits && x.rateBits == y.rateBits;
}

// The smoothed controls lie side by side in the record: the type weights, then the mix, the
// cutoff, the resonance and the drive. One smoothing step moves them four at a time.
static_assert (offsetof (VoiceFilterState, mixSmoothed) == offsetof (VoiceFilterState, typeWeights) + VoiceFilterState::kTypeCount * sizeof (float)
                   && offsetof (VoiceFilterState, cutoffSmoothed) == offsetof (VoiceFilterState, mixSmoothed) + sizeof (float)
                   && offsetof (VoiceFilterState, resonanceSmoothed) == offsetof (VoiceFilterState, cutoffSmoothed) + sizeof (float)
                   && offsetof (VoiceFilterState, driveSmoothed) == offsetof (VoiceFilterState, resonanceSmoothed) + sizeof (float),
               "the smoothed controls are contiguous");
static_assert (VoiceFilterState::kTypeCount == 6, "four weights, then two beside the mix and the cutoff");

struct SmoothedControlVectors
{
    __m128 lowWeights;  // types 0 to 3
    __m128 upper;       // types 4 and 5, the mix and the cutoff
    __m128 resonanceAndDrive; // the low half; the high half stays zero
};

SmoothedControlVectors loadSmoothedControls (const VoiceFilterState& f) noexcept
{
    return { _mm_loadu_ps (f.typeWeights),
             _mm_loadu_ps (f.typeWeights + 4),
             _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (&f.resonanceSmoothed))) };
}

void storeSmoothedControls (VoiceFilterState& f, const SmoothedControlVectors& c) noexcept
{
    _mm_storeu_ps (f.typeWeights, c.lowWeights);
    _mm_storeu_ps (f.typeWeights + 4, c.upper);
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (&f.resonanceSmoothed), _mm_castps_si128 (c.resonanceAndDrive));
}

// The drive gain and its square root for a drive in dB. Out of line: the step's vectors and
// inputs are all spent before it, so nothing waits in saved registers around its library call.
[[gnu::noinline]] void deriveDriveGain (VoiceFilterState::Derived& derived, float driveDb) noexcept
{
    derived.driveValid = true;
    derived.driveBits = std::bit_cast<std::uint32_t> (driveDb);
    derived.driveGain = dsp::driveGain (driveDb);
    derived.driveGainRoot = std::sqrt (derived.driveGain);
}

// The one-pole step x + (target - x) a of each lane, as the scalar step rounds it.
__m128 smoothingStep (__m128 x, __m128 target, __m128 a) noexcept
{
    return _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (target, x), a));
}

// True when every control holds the same bits in both.
bool sameControls (const SmoothedControlVectors& x, const SmoothedControlVectors& y) noexcept
{
    const __m128i same = _mm_and_si128 (_mm_and_si128 (_mm_cmpeq_epi32 (_mm_castps_si128 (x.lowWeights), _mm_castps_si128 (y.lowWeights)),
                                                       _mm_cmpeq_epi32 (_mm_castps_si128 (x.upper), _mm_castps_si128 (y.upper))),
                                        _mm_cmpeq_epi32 (_mm_castps_si128 (x.resonanceAndDrive), _mm_castps_si128 (y.resonanceAndDrive)));
    constexpr int kAllSame = 0xFFFF;
    return _mm_movemask_epi8 (same) == kAllSame;
}

// dsp::soleWeightedType of the weights: a bit for each weight whose bits without the sign
// are not 0, and the type when that bit is the only one.
std::int32_t soleTypeOf (const SmoothedControlVectors& c) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    const auto zeroes = [zero] (__m128 w) noexcept { return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_slli_epi32 (_mm_castps_si128 (w), 1), zero))); };
    constexpr unsigned kUpperWeights = 0x3;
    const auto weighted = ~(static_cast<unsigned> (zeroes (c.lowWeights)) | (static_cast<unsigned> (zeroes (c.upper)) & kUpperWeights) << 4) & 0x3Fu;
    return weighted != 0 && (weighted & (weighted - 1)) == 0 ? std::countr_zero (weighted) : -1;
}
} // namespace

float VoiceFilterState::process (float input, float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept
{
    if (! begin (on, type, cutoff, resonance, drive, mix, rate, a))
        return input;

    const float u = driven() ? dsp::driveInputWithGain (input, derived.driveGain, derived.driveGainRoot) : input;
    return finish (input, u);
}

bool VoiceFilterState::begin (float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept
{
    const VoiceFilterState::SettledInputs inputs { true,
                                                   type,
                                                   std::bit_cast<std::uint32_t> (on),
                                                   std::bit_cast<std::uint32_t> (cutoff),
                                                   std::bit_cast<std::uint32_t> (resonance),
                                                   std::bit_cast<std::uint32_t> (drive),
                                                   std::bit_cast<std::uint32_t> (mix),
                                                   std::bit_cast<std::uint32_t> (a),
                                                   std::bit_cast<std::uint64_t> (rate) };

    if (settled.valid && sameInputs (settled, inputs))
        return true;

    const bool wasPrimed = primed;
    bool moved = true;

    if (! beginSmoothing (on, type, cutoff, resonance, drive, mix, rate, a, moved))
    {
        settled.valid = false;
        return false;
    }

    // A step that moved nothing finds the same fixed point on every repeat of its inputs.
    if (wasPrimed && ! moved)
        settled = inputs;
    else
        settled.valid = false;

    // As driveInput: below the smallest drive the input passes unshaped.
    if (driven() && (! derived.driveValid || derived.driveBits != std::bit_cast<std::uint32_t> (driveSmoothed)))
        deriveDriveGain (derived, driveSmoothed);

    return true;
}

bool VoiceFilterState::beginSmoothing (float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a, bool& moved) noexcept
{
    const float targetMix = on * mix;

    if (targetMix < kOffTargetMix && mixSmoothed < kOffSmoothedMix)
    {
        if (primed)
        {
            clearStages (*this);
            primed = false;
        }

        mixSmoothed = 0.0f;
        return false;
    }

    const int active = std::clamp (type, 0, kTypeCount - 1);
    const float targetCutoff = dsp::clampCutoff (cutoff, rate);

    // The first sample after a start or a bypass takes the controls as they are, with no
    // glide from stale values; the mix alone fades in from where it stands.
    if (! primed)
    {
        cutoffSmoothed = targetCutoff;
        resonanceSmoothed = resonance;
        driveSmoothed = drive;

        for (int i = 0; i < kTypeCount; ++i)
            typeWeights[i] = i == active ? 1.0f : 0.0f;

        primed = true;
    }

    // Each weight glides toward 1 for the active type and 0 for the others, the mix, cutoff,
    // resonance and drive toward their targets, each by dsp::glideTypeWeights' step.
    const SmoothedControlVectors before = loadSmoothedControls (*this);
    const __m128 step = _mm_set1_ps (a);
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128i activeType = _mm_set1_epi32 (active);
    const __m128 lowTargets = _mm_and_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (activeType, _mm_setr_epi32 (0, 1, 2, 3))), one);
    const __m128 upperTypes = _mm_and_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (activeType, _mm_setr_epi32 (4, 5, 4, 5))), one);
    const __m128 upperTargets = _mm_movelh_ps (upperTypes, _mm_unpacklo_ps (_mm_set_ss (targetMix), _mm_set_ss (targetCutoff)));
    const __m128 resonanceAndDrive = _mm_unpacklo_ps (_mm_set_ss (resonance), _mm_set_ss (drive));

    const SmoothedControlVectors after { smoothingStep (before.lowWeights, lowTargets, step),
                                         smoothingStep (before.upper, upperTargets, step),
                                         smoothingStep (before.resonanceAndDrive, resonanceAndDrive, step) };
    storeSmoothedControls (*this, after);
    moved = ! sameControls (before, after);
    derived.soleType = soleTypeOf (after);

    const auto cutoffBits = std::bit_cast<std::uint32_t> (cutoffSmoothed);
    const auto resonanceBits = std::bit_cast<std::uint32_t> (resonanceSmoothed);
    const auto rateBits = std::bit_cast<std::uint64_t> (rate);

    if (! derived.coefficientsValid || derived.cutoffBits != cutoffBits || derived.resonanceBits != resonanceBits
        || derived.rateBits != rateBits)
    {
        const auto coefficients = dsp::svfCoefficients (cutoffSmoothed, resonanceSmoothed, rate);
        derived.coefficientsValid = true;
        derived.cutoffBits = cutoffBits;
        derived.resonanceBits = resonanceBits;
        derived.rateBits = rateBits;
        derived.firstStage = dsp::svfStepCoefficients (coefficients.g, coefficients.k);
        derived.extraStages = dsp::svfStepCoefficients (coefficients.g, dsp::kButterworthDamping);
        derived.compensation = dsp::resonanceCompensation (coefficients.q);
    }

    return true;
}
