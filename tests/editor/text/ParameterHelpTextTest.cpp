/*
 * Checks the help text shown for each parameter: which parameters must have text, and the exact
 * wording for one member of each family. getParameterHelpText is looked up by parameter index. It
 * returns an empty string where there is no text, including for indices outside the table.
 */
#include "editor/text/ParameterHelpText.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

TEST (ParameterHelpText, EveryContinuousParameterExplainsItself)
{
    // The stepped ones are left to their choices, except the filter and effect switches and modes.
    for (int index = 0; index < kNumParameters; ++index)
    {
        // Names the parameter in any failure message, since the loop otherwise reports only an
        // index.
        SCOPED_TRACE (parameterTable[(size_t) index].id);
        // Stepped parameters before filter1On and from fxDst1 on rely on their choice names. The
        // stepped ones in between, the filter and effect switches and modes, still need text, and
        // so does every continuous parameter.
        const bool leftToChoices = isSteppedParameter (index) && (index < param::filter1On || index >= param::fxDst1);
        EXPECT_EQ (getParameterHelpText (index).isEmpty(), leftToChoices);
    }

    // Route 1's source gets no text of its own.
    EXPECT_TRUE (getParameterHelpText (param::src1).isEmpty());
    // Indices just outside both ends of the table give an empty string rather than failing.
    EXPECT_TRUE (getParameterHelpText (-1).isEmpty());
    EXPECT_TRUE (getParameterHelpText (kNumParameters).isEmpty());
}

TEST (ParameterHelpText, EachFamilyGetsItsText)
{
    // Pairs a parameter index with the exact text expected for it.
    struct HelpCase
    {
        int index;
        const char* text;
    };

    // Members are drawn from varied positions, such as the second filter, the third LFO and
    // sequencer step 32, not only the first of each family.
    const HelpCase cases[] {
        { param::filter2Cutoff, "Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note." },
        { param::filter1Key, "Zero fixes cutoff; 100% follows note pitch relative to middle C (MIDI 60)." },
        { param::filter2On, "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact." },
        { param::filterRouting, "Serial: Filter 1 into Filter 2. Parallel: equal average of two branches. Bypassed branches pass dry signal." },
        { param::verbWidth, "Stereo width of the wet reverb. Zero gives a mono wet tail." },
        { param::distMix, "Distortion mix. Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits." },
        { param::delayOn, "Delay enable. Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits." },
        { param::eSync, "Repeats the waveform within each cycle for a brighter, sync-like tone. Higher values add more repetitions; 1x removes sync." },
        { param::bLevel, "Sets this oscillator's level in the mix. Turn up to hear more of it; zero removes its direct sound from the mix." },
        { param::depth12, "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement." },
        { param::lfo3Rate, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
        { param::bExtraPM, "Uses the selected extra oscillator to modulate this oscillator's phase. Turn up for stronger harmonics; choose an enabled source to hear it." },
        { param::aExtraFM, "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it." },
        { param::seqGate32, "Sets how much of this step stays active. Turn up for a longer gate." },
        { param::seqChance1, "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays." },
        { param::ampReleaseCurve, "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time." },
        { param::env2LoopStart, "Sets where the modulation envelope loop begins. Turn up to start later in the envelope." },
        { param::env1LoopEnd, "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating." },
        { param::sustain, "Shapes the sound's volume. Level held while the note is held, before release. Turn up for a higher held level." },
        { param::modRelease, "Shapes modulation sent through assigned connections. Time to fade to zero after the note is released. Turn up for a longer tail." },
        { param::mod2Attack, "Shapes modulation sent through assigned connections. Time to rise to the peak after a note starts. Turn up for a slower rise." },
        { param::gain, "Sets the final output level in decibels. Turn up for louder output or down for more headroom." },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE names the parameter, since the cases are listed by index constant and a
        // failure would otherwise show only the text.
        SCOPED_TRACE (parameterTable[(size_t) c.index].id);
        // Compared as juce::String, so a mismatch prints both texts in full.
        EXPECT_EQ (getParameterHelpText (c.index), juce::String (c.text));
    }
}
