/*
 * Turns the settings page's numbers into display strings. Each function only formats its
 * arguments, except learnStatusText, which also reads a parameter's name from the engine's table.
 */
#include "editor/panels/SettingsTexts.h"

#include "engine/ParameterTable.h"

namespace settings
{
juce::String polyphonyItemText (int notes)
{
    return juce::String (notes) + (notes == 1 ? " note" : " notes");
}

juce::String pitchBendItemText (int semitones)
{
    return "+/- " + juce::String (semitones) + (semitones == 1 ? " semitone" : " semitones");
}

juce::String scaleItemText (int percent)
{
    return juce::String (percent) + "%";
}

juce::String customScaleText (int percent)
{
    return juce::String (percent) + "% (custom)";
}

juce::String audioStatusText (float loadPercent, int activeNotes, int blockSize)
{
    // juce::String (float, 1) keeps one decimal place, so a load of 12.34 shows as "12.3%".
    return "Processing load: " + juce::String (loadPercent, 1) + "%   /   Active notes: " + juce::String (activeNotes)
           + "   /   Block: " + juce::String (blockSize) + " samples";
}

bool isOverloaded (float loadPercent) noexcept
{
    // The comparison is inclusive, so a load of exactly 100.0 already counts as overloaded.
    return loadPercent >= 100.0f;
}

juce::String engineLineText (double sampleRate, int latencySamples)
{
    // Written as a negated comparison so that zero, negative and NaN rates all give the
    // not-running line, because any comparison with NaN is false.
    if (! (sampleRate > 0.0))
        return "Audio engine is not running";
    return "Sample rate: " + juce::String (sampleRate, 0) + " Hz   /   Latency: " + juce::String (latencySamples) + " samples";
}

juce::String factoryLineText (int factoryPresets)
{
    return "Up to 6 oscillators / 4x oversampling / " + juce::String (factoryPresets) + " factory presets";
}

juce::String assignmentCountText (int assignments)
{
    return juce::String (assignments) + " assignments saved with this project";
}

juce::String mappingItemText (const juce::String& parameterName, int mapping)
{
    // The remainder gives the controller and the quotient gives the channel. For example, 202
    // splits into 202 % 128 = 74 and 202 / 128 = 1, which reads "CC 74  /  ch 1".
    return parameterName + "  /  CC " + juce::String (mapping % kControllersPerChannel) + "  /  ch "
           + juce::String (mapping / kControllersPerChannel);
}

juce::String learnStatusText (int learnTarget)
{
    // Any target outside the table, such as a negative one, shows the hint, so the table below is
    // only indexed within its bounds.
    if (learnTarget < 0 || learnTarget >= kNumParameters)
        return "Right-click a sound control to learn a new assignment.";
    return juce::String ("Waiting for a MIDI CC: ") + parameterTable[static_cast<size_t> (learnTarget)].name;
}
} // namespace settings
