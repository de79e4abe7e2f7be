#pragma once

#include "engine/dsp/VoiceFilterMaths.h"
#include "engine/voice/VoiceFilterType.h"

#include <algorithm>
#include <cstdint>

// The state of one filter path of a voice: three state-variable stages and the smoothed
// controls they read. The default record is a cleared, unprimed low-pass.
struct VoiceFilterState
{
    static constexpr int kStageCount = 3;
    static constexpr float kAudibleTypeWeight = 1.0e-7f; // a 24 dB type's extra stage runs above it
    static constexpr float kOutputLimit = 16.0f;         // the output never leaves +-this
    static constexpr int kTypeCount = 6;
    static constexpr float kDefaultCutoffHz = 1000.0f;

    // [audio thread] One internal sample of the filter: type is the response (0..5), cutoff
    // in Hz, drive in dB, rate the internal rate and a the per-sample smoothing coefficient.
    // Switched off (on * mix near 0) and faded out, it passes the input and clears its stages.
    float process (float input, float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept;

    // process in two parts, so that the drive of many filters can be shaped side by side:
    // begin smooths the controls and derives the coefficients and, while driven, the drive
    // gain; it answers false for a filter that is off and passes its input. finish runs the
    // stages on the shaped input u, which is the input itself unless driven, else
    // tanh(derived.driveGain x input) / derived.driveGainRoot.
    bool begin (float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a) noexcept;
    // begin's smoothing step and the coefficients it derives, taken unless the inputs repeat
    // at a fixed point; moved tells whether the step changed any smoothed control's bits.
    // begin derives the drive gain after it.
    bool beginSmoothing (float on, int type, float cutoff, float resonance, float drive, float mix, double rate, float a, bool& moved) noexcept;
    bool driven() const noexcept { return ! (driveSmoothed < kest::dsp::kMinDriveDb); }
    inline float finish (float input, float u) noexcept;

    // What the smoothed controls (and the pitch and key tracking) give, kept until they move
    // bit for bit: once the smoothing settles, a steady filter derives its coefficients, drive
    // gain and cutoff factor only once.
    struct Derived
    {
        bool coefficientsValid {};
        std::uint32_t cutoffBits {};
        std::uint32_t resonanceBits {};
        std::uint64_t rateBits {};
        kest::dsp::SvfStepCoefficients firstStage {};  // the resonant stage
        kest::dsp::SvfStepCoefficients extraStages {}; // the 24 dB types' stages, Butterworth
        float compensation {};
        std::int32_t soleType { -1 }; // the only type with a weight, or -1: see soleWeightedType

        bool driveValid {};
        std::uint32_t driveBits {};
        float driveGain {};
        float driveGainRoot {};

        bool keyTrackingValid {};
        std::uint32_t pitchBits {};
        std::uint32_t keyTrackingBits {};
        float keyTrackingFactor {};
    };

    // The inputs of the last begin that left every smoothed control as it found it. The
    // controls then stand at the smoothing's fixed point for those inputs: while the inputs
    // repeat bit for bit, begin has nothing to move and returns at once.
    struct SettledInputs
    {
        bool valid {};
        std::int32_t type {};
        std::uint32_t onBits {};
        std::uint32_t cutoffBits {};
        std::uint32_t resonanceBits {};
        std::uint32_t driveBits {};
        std::uint32_t mixBits {};
        std::uint32_t smoothingBits {};
        std::uint64_t rateBits {};
    };

    double svfStates[kStageCount][2] {};                   // two integrators per stage
    float typeWeights[kTypeCount] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // crossfade weights by type
    float mixSmoothed {};
    float cutoffSmoothed { kDefaultCutoffHz };
    float resonanceSmoothed {};
    float driveSmoothed {};                                // dB
    bool primed {};
    Derived derived {};
    SettledInputs settled {};
};

// Inlined into the filter block, which runs it for every path of every voice.
inline float VoiceFilterState::finish (float input, float u) noexcept
{
    namespace dsp = kest::dsp;
    const auto first = dsp::svfStep (svfStates[0], u, derived.firstStage);

    // The extra stages of the 24 dB types run only while their type is heard at all.
    dsp::FilterResponses responses { first.lowPass, 0.0f, first.highPass, 0.0f, first.bandPass, first.notch };

    if (typeWeights[toIndex (VoiceFilterType::lowPass24)] > kAudibleTypeWeight)
        responses.lowPass24 = dsp::svfStep (svfStates[1], first.lowPass, derived.extraStages).lowPass;

    if (typeWeights[toIndex (VoiceFilterType::highPass24)] > kAudibleTypeWeight)
        responses.highPass24 = dsp::svfStep (svfStates[2], first.highPass, derived.extraStages).highPass;

    float y = derived.soleType >= 0 ? dsp::soleResponse (typeWeights, responses, derived.soleType) : dsp::blendResponses (typeWeights, responses);
    y = std::clamp (y * derived.compensation, -kOutputLimit, kOutputLimit);

    return input + (y - input) * mixSmoothed;
}
