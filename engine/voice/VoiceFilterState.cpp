#include "engine/voice/VoiceFilterState.h"

#include "engine/dsp/VoiceFilterMaths.h"
#include "engine/voice/VoiceFilterType.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cmath>
#include <cstdint>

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

// Every control the smoothing moves, as bits.
struct SmoothedControls
{
    std::uint32_t bits[4 + VoiceFilterState::kTypeCount];
};

SmoothedControls smoothedControls (const VoiceFilterState& f) noexcept
{
    SmoothedControls c;
    c.bits[0] = std::bit_cast<std::uint32_t> (f.mixSmoothed);
    c.bits[1] = std::bit_cast<std::uint32_t> (f.cutoffSmoothed);
    c.bits[2] = std::bit_cast<std::uint32_t> (f.resonanceSmoothed);
    c.bits[3] = std::bit_cast<std::uint32_t> (f.driveSmoothed);

    for (int i = 0; i < VoiceFilterState::kTypeCount; ++i)
        c.bits[4 + i] = std::bit_cast<std::uint32_t> (f.typeWeights[i]);

    return c;
}

bool sameControls (const SmoothedControls& x, const SmoothedControls& y) noexcept
{
    return std::equal (std::begin (x.bits), std::end (x.bits), std::begin (y.bits));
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

    const SmoothedControls before = smoothedControls (*this);
    const bool wasPrimed = primed;

    if (! beginSmoothing (on, type, cutoff, resonance, drive, mix, rate, a))
    {
        settled.valid = false;
        return false;
    }

    // A step that moved nothing finds the same fixed point on every repeat of its inputs.
    if (wasPrimed && sameControls (before, smoothedControls (*this)))
        settled = inputs;
    else
        settled.valid = false;

    return true;
}

bool VoiceFilterState::beginSmoothing (float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept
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

    driveSmoothed += (drive - driveSmoothed) * a;
    cutoffSmoothed += (targetCutoff - cutoffSmoothed) * a;
    resonanceSmoothed += (resonance - resonanceSmoothed) * a;
    mixSmoothed += (targetMix - mixSmoothed) * a;

    dsp::glideTypeWeights (typeWeights, active, a);
    derived.soleType = dsp::soleWeightedType (typeWeights);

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

    // As driveInput: below the smallest drive the input passes unshaped.
    if (driven())
    {
        if (const auto driveBits = std::bit_cast<std::uint32_t> (driveSmoothed); ! derived.driveValid || derived.driveBits != driveBits)
        {
            derived.driveValid = true;
            derived.driveBits = driveBits;
            derived.driveGain = dsp::driveGain (driveSmoothed);
            derived.driveGainRoot = std::sqrt (derived.driveGain);
        }
    }

    return true;
}
