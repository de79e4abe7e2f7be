/*
 * Maps a parameter index to the caption, accent number and dial-or-slider choice of its control. A
 * first chain of checks sets the caption and accent, testing oscillator kinds, envelope stages,
 * route depths, mixer words, LFO rates and macros in that order, so only the first match applies.
 * A second pass then overwrites the caption for the extra PM/FM and unison controls, glide,
 * sequencer smoothing, LFO start phases and every index from the first short-label parameter on.
 * Where nothing matches, the control keeps the table's display name, accent 1 and a dial.
 * accentColour turns an accent number back into a palette colour.
 */
#include "editor/ParameterControlStyle.h"

#include "editor/text/ParameterKinds.h"
#include "editor/text/ParameterLabels.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"

#include <array>

namespace
{
constexpr std::array<const char*, 8> kOscillatorCaptions { "POSITION", "BEND", "ASYMMETRY", "SYNC", "FOLD", "PHASE", "TUNE", "LEVEL" };
constexpr std::array<const char*, 4> kEnvelopeCaptions { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
constexpr int kStagesPerEnvelope = 4;
// From this index on, a parameter takes its short label unless one of the cases before it in the
// final chain claims it.
constexpr int kFirstShortLabelParameter = param::filter1On;

struct Caption
{
    int index;
    const char* text;
};

// Controls known by a short word, where the display name would not fit above the dial.
constexpr std::array<Caption, 6> kMixerCaptions { {
    { param::pm, "PHASE MOD" }, { param::fm, "LINEAR FM" }, { param::ring, "RING" },
    { param::sub, "SUB" }, { param::noise, "NOISE" }, { param::gain, "OUTPUT" },
} };
constexpr std::array<Caption, 6> kLaterCaptions { {
    { param::aExtraPM, "A PM" }, { param::aExtraFM, "A FM" }, { param::bExtraPM, "B PM" }, { param::bExtraFM, "B FM" },
    { param::unisonDetune, "DETUNE" }, { param::unisonSpread, "SPREAD" },
} };

// Linear search. Returning nullptr lets the caller's if-with-initializer fall through to the next
// case.
const char* captionOf (const std::array<Caption, 6>& table, int index)
{
    for (const auto& entry : table)
        if (entry.index == index)
            return entry.text;
    return nullptr;
}

// Two separate ranges: the block from the amplitude envelope through the first modulation
// envelope, and the second modulation envelope on its own.
bool isEnvelopeStage (int index) noexcept
{
    return (index >= param::attack && index <= param::modRelease) || (index >= param::mod2Attack && index <= param::mod2Release);
}
} // namespace

ParameterControlStyle getParameterControlStyle (int index)
{
    // The index is not checked here, so it must be a valid table index. The defaults are the full
    // display name, accent 1 and a dial.
    ParameterControlStyle style { parameterTable[static_cast<size_t> (index)].name, 1, false };

    if (const int kind = getOscillatorParameterKind (index); kind >= kOscillatorScan && kind <= kOscillatorLevel)
    {
        style.caption = kOscillatorCaptions[static_cast<size_t> (kind)];
        // Oscillator A's controls sit below bScan and take accent 1. Those of the second
        // oscillator take accent 2.
        style.accent = index < param::bScan ? 1 : 2;
        style.horizontal = kind == kOscillatorScan;
    }
    else if (isEnvelopeStage (index))
    {
        // The first block holds two envelopes of four stages each, so the modulo gives the stage
        // in either one; for example, attack + 5 gives 1, DECAY. The second modulation envelope is
        // offset from its own attack.
        const int stage = index >= param::mod2Attack ? index - param::mod2Attack : (index - param::attack) % kStagesPerEnvelope;
        style.caption = kEnvelopeCaptions[static_cast<size_t> (stage)];
        // Amplitude envelope stages take accent 1. Stages of either modulation envelope take
        // accent 3.
        style.accent = index <= param::release ? 1 : 3;
    }
    else if (isRouteDepthParameter (index))
    {
        // Replaces the whole style, including the display name, with an empty caption, accent 4
        // and a horizontal slider.
        style = { {}, 4, true };
    }
    else if (const auto* caption = captionOf (kMixerCaptions, index))
    {
        style.caption = caption;
    }
    else if (index == param::lfoRate || index == param::lfo2Rate || index == param::lfo3Rate)
    {
        style.caption = "RATE";
        style.accent = 4;
    }
    else if (index == param::macro1 || index == param::macro2)
    {
        style.caption = index == param::macro1 ? "MACRO 1" : "MACRO 2";
        style.accent = 4;
        style.horizontal = true;
    }

    // Runs after the first chain, so it overwrites whatever caption that chain set. The chain
    // below can overwrite it again.
    if (const auto* caption = captionOf (kLaterCaptions, index))
        style.caption = caption;

    if (index == param::glide)
    {
        style.caption = "GLIDE";
        style.horizontal = true;
    }
    else if (index == param::seqSmooth)
    {
        style.caption = "SMOOTH";
        style.accent = 4;
    }
    else if (index >= param::lfo1Phase && index <= param::lfo3Phase)
    {
        style.caption = "START";
        style.accent = 4;
    }
    else if (index >= kFirstShortLabelParameter)
    {
        style.caption = getShortParameterLabel (index);
    }

    return style;
}

// Reads the palette at each call, so the result follows the current theme. Any number other than
// 2, 3 or 4 (0 or 5, say) gives accent1.
juce::Colour accentColour (int accent)
{
    switch (accent)
    {
        case 2: return palette::accent2;
        case 3: return palette::accent3;
        case 4: return palette::accent4;
        default: return palette::accent1;
    }
}
