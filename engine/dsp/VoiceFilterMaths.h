#pragma once

#include "engine/dsp/ExactZero.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kest::dsp
{
// One step of the trapezoidal (topology-preserving) state-variable filter, low-pass,
// high-pass, band-pass and notch from one pair of integrator states.
struct SvfOutputs
{
    float lowPass;
    float highPass;
    float bandPass; // already multiplied by k: unity gain at the centre
    float notch;
};

// A stage whose state grows past this has blown up; it is cleared rather than left to ring.
inline constexpr double kSvfStateLimit = 1.0e8;

// Q of the first stage at resonance 0 (Butterworth) and its growth up to Q 8 at resonance 1.
inline constexpr double kButterworthQ = 0.70710678;
inline constexpr double kResonanceQSpan = 7.29289322;

// Damping k = 1 / Q of the extra stages of the 24 dB types, which carry no resonance.
inline constexpr double kButterworthDamping = 1.41421356;

inline constexpr float kMinCutoffHz = 20.0f;
inline constexpr double kMaxCutoffHz = 20000.0;

// 0.45 of the output rate expressed at the internal rate (four times the output rate); it
// keeps the warped frequency w at or below 0.1125 pi, where the tangent series holds.
inline constexpr double kCutoffCeilingShare = 0.1125;

// Below this drive in dB the stage input passes unshaped.
inline constexpr float kMinDriveDb = 1.0e-5f;

// 20 log10 2: the dB of one doubling, so 2^(dB / this) is the gain of dB.
inline constexpr float kDecibelsPerDoubling = 6.0206f;

// Key tracking pivots on middle C: a note there leaves the cutoff as set.
inline constexpr float kKeyTrackingPivotNote = 60.0f;

// What one SVF step derives from g and k alone, taken once while they hold: the step is the
// same arithmetic either way, so a prepared step gives the very bits of an unprepared one.
struct SvfStepCoefficients
{
    double g;
    double k;
    double gPlusK;
    double divisor; // 1 + g (g + k)
};

inline SvfStepCoefficients svfStepCoefficients (double g, double k) noexcept
{
    return { g, k, g + k, 1.0 + g * (g + k) };
}

// The SVF step with states s1, s2 (state[0], state[1]); the input is widened to double.
// A non-finite input or state shows up as a non-finite new state and is caught by the guard.
inline SvfOutputs svfStep (double (&state)[2], float input, const SvfStepCoefficients& c) noexcept
{
    const double g = c.g;
    const double s1 = state[0];
    const double s2 = state[1];
    const double hp = (static_cast<double> (input) - c.gPlusK * s1 - s2) / c.divisor;
    const double bp = g * hp + s1;
    const double lp = g * bp + s2;
    const double next1 = bp + g * hp;
    const double next2 = lp + g * bp;

    // Written so that NaN fails it too.
    if (! (std::abs (next1) <= kSvfStateLimit && std::abs (next2) <= kSvfStateLimit))
    {
        state[0] = 0.0;
        state[1] = 0.0;
        return {};
    }

    state[0] = next1;
    state[1] = next2;
    return { static_cast<float> (lp), static_cast<float> (hp), static_cast<float> (c.k * bp), static_cast<float> (lp + hp) };
}

inline SvfOutputs svfStep (double (&state)[2], float input, double g, double k) noexcept
{
    return svfStep (state, input, svfStepCoefficients (g, k));
}

// tan(w) by its Maclaurin series to the ninth power: over the clamped range (w up to
// 0.1125 pi) it stays within 3e-7 of the tangent, relatively, without a library call.
constexpr double tanSeries (double w) noexcept
{
    const double w2 = w * w;
    return w * (1.0 + w2 * (1.0 / 3.0 + w2 * (2.0 / 15.0 + w2 * (17.0 / 315.0 + w2 * (62.0 / 2835.0)))));
}

constexpr double resonanceToQ (double resonance) noexcept
{
    return resonance * kResonanceQSpan + kButterworthQ;
}

// The warped integrator gain g = tan(pi fc / rate) and the damping k = 1 / Q of a stage.
struct SvfCoefficients
{
    double g;
    double k;
    double q;
};

inline SvfCoefficients svfCoefficients (float cutoffHz, float resonance, double rate) noexcept
{
    const double q = resonanceToQ (static_cast<double> (resonance));
    return { tanSeries (static_cast<double> (cutoffHz) * std::numbers::pi / rate), 1.0 / q, q };
}

// The six responses a filter offers, by type number.
inline constexpr int kFilterTypeCount = 6;

struct FilterResponses
{
    float lowPass12;
    float lowPass24;
    float highPass12;
    float highPass24;
    float bandPass;
    float notch;
};

// Moves every type weight one smoothing step toward 1 for the active type and 0 for the
// others, so a type change crossfades the responses over the smoothing time.
inline void glideTypeWeights (float (&weights)[kFilterTypeCount], int activeType, float a) noexcept
{
    for (int i = 0; i < kFilterTypeCount; ++i)
        weights[i] += ((i == activeType ? 1.0f : 0.0f) - weights[i]) * a;
}

// The weighted sum of the responses, the 24 dB low-pass first, then by type number.
inline float blendResponses (const float (&weights)[kFilterTypeCount], const FilterResponses& r) noexcept
{
    float y = weights[1] * r.lowPass24;
    y += weights[0] * r.lowPass12;
    y += weights[2] * r.highPass12;
    y += weights[3] * r.highPass24;
    y += weights[4] * r.bandPass;
    y += weights[5] * r.notch;
    return y;
}

// The one type whose weight is not zero, or -1 while several are (or none is). A zero of
// either sign is a zero; NaN is not.
inline int soleWeightedType (const float (&weights)[kFilterTypeCount]) noexcept
{
    int sole = -1;
    int weighted = 0;

    for (int i = 0; i < kFilterTypeCount; ++i)
    {
        // The bits without the sign are 0 for a zero alone.
        if ((std::bit_cast<std::uint32_t> (weights[i]) << 1) != 0)
        {
            sole = i;
            ++weighted;
        }
    }

    return weighted == 1 ? sole : -1;
}

// blendResponses while type alone has a weight other than zero. The responses are always
// finite, so each other term of the blend is a zero, which leaves the sum as it is but for
// the sign of a zero sum; the filter's output is the same for either sign, since it takes
// the blend only through y - input and a zero input adds nothing to y's sign.
inline float soleResponse (const float (&weights)[kFilterTypeCount], const FilterResponses& r, int type) noexcept
{
    const float responses[kFilterTypeCount] { r.lowPass12, r.lowPass24, r.highPass12, r.highPass24, r.bandPass, r.notch };
    return weights[type] * responses[type];
}

// Keeps the level near that of resonance 0 as Q rises: 1 at Q 0.7071, about 0.297 at Q 8.
inline float resonanceCompensation (double q) noexcept
{
    return 1.0f / std::sqrt (static_cast<float> (q / kButterworthQ));
}

// Highest cutoff at an internal rate: 0.45 of the output rate, never above 20 kHz.
inline float cutoffCeiling (double internalRate) noexcept
{
    return static_cast<float> (std::min (internalRate * kCutoffCeilingShare, kMaxCutoffHz));
}

// A NaN cutoff lands on the floor rather than poisoning the smoothed cutoff.
inline float clampCutoff (float cutoffHz, double internalRate) noexcept
{
    return std::max (kMinCutoffHz, std::min (cutoffHz, cutoffCeiling (internalRate)));
}

// Cutoff factor for a pitch in semitones: at key 1 an octave up the keyboard doubles the cutoff.
inline float keyTrackingFactor (float pitch, float key) noexcept
{
    return isExactlyZero (key) ? 1.0f : std::exp2 ((pitch - kKeyTrackingPivotNote) * key / 12.0f);
}

// The linear gain of a drive in dB, 10^(dB / 20).
inline float driveGain (float driveDb) noexcept
{
    return std::exp2 (driveDb / kDecibelsPerDoubling);
}

// Soft saturation tanh(gain x) / sqrt(gain) for a gain from driveGain, with its square root
// already taken.
inline float driveInputWithGain (float input, float gain, float gainRoot) noexcept
{
    return std::tanh (gain * input) / gainRoot;
}

// Soft saturation tanh(gain x) / sqrt(gain) with gain = 10^(dB / 20): a small-signal gain
// of sqrt(gain) and a ceiling of 1 / sqrt(gain).
inline float driveInput (float input, float driveDb) noexcept
{
    if (driveDb < kMinDriveDb)
        return input;

    const float gain = driveGain (driveDb);
    return driveInputWithGain (input, gain, std::sqrt (gain));
}
} // namespace kest::dsp
