/*
 * Finds a parameter's tooltip help by trying several sources in a fixed order. First come filter
 * slots, by position within a filter. Next is the effects range, which uses its own rows or else
 * the parameter's name plus a shared suffix. After that come oscillator parameter kinds,
 * modulation route depths, the remaining per-parameter rows, and finally envelope stages. The
 * first source that matches wins, so an index covered by two of them gets the earlier one's text.
 * An index matched by none gets an empty string.
 */
#include "editor/text/ParameterHelpText.h"

#include "editor/text/ParameterKinds.h"
#include "engine/ParameterTable.h"

#include <array>

namespace
{
// By position within a filter: enable, type, cutoff, resonance, drive, mix, key tracking.
constexpr std::array<const char*, 7> kFilterTexts {
    "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact.",
    "12/24 dB low/high pass, band-pass or notch. Mode changes crossfade.",
    "Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note.",
    "Emphasizes the cutoff region with bounded resonance and output compensation.",
    "Compensated input saturation at the synth's oversampled rate.",
    "Linear dry/filtered blend. Zero preserves the unfiltered voice.",
    "Zero fixes cutoff; 100% follows note pitch relative to middle C (MIDI 60).",
};

// Every index from distOn to verbMix, inclusive in the engine's order, counts as an effect
// parameter.
constexpr int kFirstEffectParameter = param::distOn;
constexpr int kLastEffectParameter = param::verbMix;

// Appended straight after the parameter's table name. A parameter named X therefore reads "X.
// Delay/reverb bypass retains tails...".
constexpr auto kEffectSuffix = ". Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits.";

// By oscillator parameter kind, scan to level.
constexpr std::array<const char*, 8> kOscillatorTexts {
    "Moves through the wavetable's frames. Lower values select earlier shapes; higher values select later ones. A single-frame table stays the same.",
    "Bends the waveform's phase. Move away from zero in either direction for a different tone; zero removes the bend.",
    "Shifts the balance of the waveform's two halves. Move away from zero for a more asymmetric tone.",
    "Repeats the waveform within each cycle for a brighter, sync-like tone. Higher values add more repetitions; 1x removes sync.",
    "Folds the waveform back on itself. Turn up for a brighter, more complex sound; zero removes folding.",
    "Distorts the waveform's phase. Positive and negative values reshape the tone differently; zero removes this distortion.",
    "Tunes this oscillator in semitones. Turn up for a higher pitch or down for a lower pitch; zero follows the played note.",
    "Sets this oscillator's level in the mix. Turn up to hear more of it; zero removes its direct sound from the mix.",
};

constexpr auto kRouteDepthText = "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement.";

// A text shared by the parameters first to last.
struct HelpRow
{
    // Both bounds are inclusive, so a row for a single parameter has first equal to last.
    int first;
    int last;
    const char* text;
};

// Each of these shared texts is named once and used by several rows below.
constexpr auto kLfoRateText = "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead.";
constexpr auto kExtraPhaseText = "Uses the selected extra oscillator to modulate this oscillator's phase. Turn up for stronger harmonics; choose an enabled source to hear it.";
constexpr auto kExtraFrequencyText = "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it.";
constexpr auto kLoopStartText = "Sets where the modulation envelope loop begins. Turn up to start later in the envelope.";
constexpr auto kLoopEndText = "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating.";

// Rows are searched from the top and the first match wins. A range such as seqGate1 to seqGate32
// covers every index between its ends, so those parameters must stay contiguous in the engine's
// order. Rows inside the effects range are reached through the effects branch before the general
// search.
constexpr std::array<HelpRow, 35> kHelpRows { {
    { param::filterRouting, param::filterRouting, "Serial: Filter 1 into Filter 2. Parallel: equal average of two branches. Bypassed branches pass dry signal." },
    { param::distDrive, param::distDrive, "Drive into the antialiased shaper; gain compensation moderates loudness changes." },
    { param::distTone, param::distTone, "Low-pass tone after distortion. Lower values soften the harmonics." },
    { param::modFxRate, param::modFxRate, "Free modulation rate in Hz; the clock menu overrides this value when synchronized." },
    { param::delayTime, param::delayTime, "Free delay time in seconds. Clock selections override this; synchronized time is capped at eight seconds." },
    { param::delayFeedback, param::delayFeedback, "Amount returned through the delay's low/high cuts. Limited to 85% for stable echoes." },
    { param::verbSize, param::verbSize, "Scales the reverb's delay network independently of decay time." },
    { param::verbDecay, param::verbDecay, "Approximate low-frequency T60 in seconds; damping shortens high-frequency decay." },
    { param::verbWidth, param::verbWidth, "Stereo width of the wet reverb. Zero gives a mono wet tail." },
    { param::pm, param::pm, "Uses the source oscillator to move the destination's phase, following Route. Turn up for stronger, often metallic harmonics." },
    { param::fm, param::fm, "Uses the source oscillator to change the destination's frequency, following Route. Turn up for stronger, more complex tones." },
    { param::ring, param::ring, "Blends in ring modulation between A and B. Turn up for more of their multiplied, often bell-like tone." },
    { param::sub, param::sub, "Adds a low sine-wave layer. Turn up for more bass weight." },
    { param::noise, param::noise, "Adds white noise. Turn up for more hiss and texture." },
    { param::lfoRate, param::lfoRate, kLfoRateText },
    { param::lfo2Rate, param::lfo3Rate, kLfoRateText },
    { param::gain, param::gain, "Sets the final output level in decibels. Turn up for louder output or down for more headroom." },
    { param::macro1, param::macro2, "Moves all destinations assigned to this macro in the modulation matrix. Turn up to increase its value; each connection sets the direction and strength." },
    { param::glide, param::glide, "Sets how long pitch takes to slide between notes in mono modes. Turn up for slower slides." },
    { param::lfo1Phase, param::lfo3Phase, "Sets where the LFO starts in its cycle when restarted. Turn up to begin later in the shape." },
    { param::seqSmooth, param::seqSmooth, "Smooths transitions between sequencer values. Turn up for softer glides or down for sharper steps." },
    { param::unisonDetune, param::unisonDetune, "Spreads the unison copies apart in pitch. Turn up for thicker beating; zero keeps them in tune. Requires more than one unison voice." },
    { param::unisonSpread, param::unisonSpread, "Spreads the unison copies across the stereo field. Turn up for a wider sound; zero centres them. Requires more than one unison voice." },
    { param::aExtraPM, param::aExtraPM, kExtraPhaseText },
    { param::bExtraPM, param::bExtraPM, kExtraPhaseText },
    { param::aExtraFM, param::aExtraFM, kExtraFrequencyText },
    { param::bExtraFM, param::bExtraFM, kExtraFrequencyText },
    { param::seqSwing, param::seqSwing, "Offsets alternating sequencer steps. Turn up for a more swung rhythm; zero keeps even timing." },
    { param::seqGate1, param::seqGate32, "Sets how much of this step stays active. Turn up for a longer gate." },
    { param::seqChance1, param::seqChance32, "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays." },
    { param::env1AttackCurve, param::ampReleaseCurve, "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time." },
    { param::env1LoopStart, param::env1LoopStart, kLoopStartText },
    { param::env2LoopStart, param::env2LoopStart, kLoopStartText },
    { param::env1LoopEnd, param::env1LoopEnd, kLoopEndText },
    { param::env2LoopEnd, param::env2LoopEnd, kLoopEndText },
} };

// Attack, decay, sustain and release, in index order within each envelope.
constexpr std::array<const char*, 4> kStageTexts {
    "Time to rise to the peak after a note starts. Turn up for a slower rise.",
    "Time to fall from the peak to the sustain level. Turn up for a slower fall.",
    "Level held while the note is held, before release. Turn up for a higher held level.",
    "Time to fade to zero after the note is released. Turn up for a longer tail.",
};

// One envelope's four stage parameters: firstStage and the three indices after it, in the order of
// kStageTexts.
struct EnvelopeRow
{
    int firstStage;
    const char* prefix;
};

constexpr auto kModulationEnvelopePrefix = "Shapes modulation sent through assigned connections. ";

// For example, index param::attack + 2 falls in the first row at offset 2. It gets "Shapes the
// sound's volume. " followed by the sustain text.
constexpr std::array<EnvelopeRow, 3> kEnvelopes { {
    { param::attack, "Shapes the sound's volume. " },
    { param::modAttack, kModulationEnvelopePrefix },
    { param::mod2Attack, kModulationEnvelopePrefix },
} };

// A linear scan with inclusive bounds. It returns the first matching row's text, or nullptr when
// no row covers the index; the callers treat nullptr as no match.
template <size_t size>
const char* findRow (const std::array<HelpRow, size>& rows, int index) noexcept
{
    for (const auto& row : rows)
        if (index >= row.first && index <= row.last)
            return row.text;

    return nullptr;
}
} // namespace

juce::String getParameterHelpText (int index)
{
    // The offset from the first filter parameter, taken modulo kParametersPerFilter, gives the
    // slot's position. Every filter therefore reuses the same texts, and kFilterTexts needs one
    // entry for each position.
    if (index >= kFirstFilterParameter && index <= kLastFilterParameter)
        return kFilterTexts[(size_t) ((index - kFirstFilterParameter) % kParametersPerFilter)];

    if (index >= kFirstEffectParameter && index <= kLastEffectParameter)
    {
        // An effect with its own row gets that row; any other effect gets the generic
        // name-plus-suffix text.
        if (const auto* text = findRow (kHelpRows, index))
            return text;

        // The generic effect text.
        return juce::String (parameterTable[(size_t) index].name) + kEffectSuffix;
    }

    // The kind itself is used as the index into kOscillatorTexts, so the kinds from
    // kOscillatorScan to kOscillatorLevel must run from 0 to 7 in that array's order. Other kinds,
    // and non-oscillator indices, fall through to the later checks.
    if (const int kind = getOscillatorParameterKind (index); kind >= kOscillatorScan && kind <= kOscillatorLevel)
        return kOscillatorTexts[(size_t) kind];

    // Route depths are tested before the general rows, so a depth index never reaches findRow.
    if (isRouteDepthParameter (index))
        return kRouteDepthText;

    if (const auto* text = findRow (kHelpRows, index))
        return text;

    // Checked last: an index matches when it lies in one of the three envelopes' four-stage spans.
    // The stage text is then prefixed with that envelope's description.
    for (const auto& envelope : kEnvelopes)
        if (index >= envelope.firstStage && index < envelope.firstStage + (int) kStageTexts.size())
            return juce::String (envelope.prefix) + kStageTexts[(size_t) (index - envelope.firstStage)];

    // Reached by every index that no source above matches.
    return {};
}
