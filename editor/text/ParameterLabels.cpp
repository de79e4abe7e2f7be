/*
 * Builds the captions and choice-box item lists for the filter and effects page from the parameter
 * index alone. getChoiceNames matches the stepped filter and effect parameters case by case. It
 * builds each effect destination's list from effectDestinationParameters and the table's names,
 * and gives every other index the two switch items. getShortParameterLabel uses a fixed caption
 * for each filter slot. For other indices it strips section words and units from the table name
 * and upper-cases the rest.
 */
#include "editor/text/ParameterLabels.h"

#include "editor/text/ParameterKinds.h"
#include "engine/ParameterTable.h"

#include <array>

namespace
{
// Below this index, apart from the two filters handled first, getShortParameterLabel returns an
// empty string.
constexpr int kFirstEffectLabelParameter = param::filterRouting;

// Read by position within a filter, so the order must match the seven filter parameters.
constexpr std::array<const char*, 7> kFilterLabels { "POWER", "TYPE", "CUTOFF", "RESONANCE", "DRIVE", "MIX", "KEY TRACK" };

// Words that the page's section titles and value texts already say.
constexpr std::array<const char*, 4> kSectionPrefixes { "Distortion ", "Mod FX ", "Delay ", "Reverb " };
// Applied with replace, so a unit is removed wherever it appears in the name, not only at its end.
constexpr std::array<const char*, 4> kUnitSuffixes { " seconds", " Hz", " dB", " ms" };

// Item 0 of a destination box, which matches choice value 0.
constexpr auto kUsePreviousTarget = "Use previous target";

juce::StringArray names (std::initializer_list<const char*> items)
{
    juce::StringArray list;
    for (const auto* item : items)
        list.add (item);
    return list;
}

juce::StringArray clockNames()
{
    return names ({ "Free", "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" });
}

bool isEffectDestination (int index) noexcept
{
    return index >= param::fxDst1 && index <= param::fxDst12;
}
} // namespace

juce::StringArray getChoiceNames (int index)
{
    switch (index)
    {
        case param::filter1Type:
        case param::filter2Type:
            return names ({ "Low pass 12", "Low pass 24", "High pass 12", "High pass 24", "Band pass", "Notch" });
        case param::filterRouting: return names ({ "Serial: F1 > F2", "Parallel: (F1 + F2) / 2" });
        case param::distMode: return names ({ "Soft / tanh", "Hard clip", "Sine fold" });
        case param::modFxMode: return names ({ "Chorus", "Flanger", "Phaser" });
        case param::modFxClock:
        case param::delayClock:
            return clockNames();
        case param::delayPing: return names ({ "Stereo", "Ping pong" });
        default: break;
    }

    // The list gets 21 items, the fixed first item and then 20 names, so choice value n picks
    // effectDestinationParameters[n - 1].
    if (isEffectDestination (index))
    {
        juce::StringArray list { kUsePreviousTarget };
        for (const int destination : effectDestinationParameters)
            list.add (parameterTable[(size_t) destination].name);
        return list;
    }

    // Every index not matched above falls through to here, whether or not it is a switch.
    return names ({ "Bypass", "Enabled" });
}

juce::String getShortParameterLabel (int index)
{
    // Both filters share one order, so the remainder picks the caption: an index nine past
    // kFirstFilterParameter gives 9 % 7 = 2, "CUTOFF".
    if (index >= kFirstFilterParameter && index <= kLastFilterParameter)
        return kFilterLabels[(size_t) ((index - kFirstFilterParameter) % kParametersPerFilter)];

    if (index < kFirstEffectLabelParameter || index >= kNumParameters)
        return {};

    // A name such as "Reverb Decay seconds" would lose "Reverb " and " seconds" and come out as
    // "DECAY"; replace removes every occurrence.
    juce::String label (parameterTable[(size_t) index].name);

    for (const auto* prefix : kSectionPrefixes)
        label = label.replace (prefix, "");

    for (const auto* unit : kUnitSuffixes)
        label = label.replace (unit, "");

    return label.toUpperCase();
}
