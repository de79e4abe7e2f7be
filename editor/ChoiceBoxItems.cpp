/*
 * Builds the item lists and tooltips for the editor's stepped-parameter choice boxes from a
 * parameter index alone. getChoiceBoxItems tries its cases in a fixed order. Indices from
 * filter1On up take their names from getChoiceNames. Route parameters are resolved to a field by
 * routeFieldOf and get that field's list, and the sequencer tie range gets Off/Tie. All other
 * parameters go through one switch, and an unmatched index asserts and yields an empty list.
 * getChoiceBoxTooltip checks the few boxes with longer help first and otherwise returns the
 * parameter table's name.
 */
#include "editor/ChoiceBoxItems.h"

#include "editor/text/ParameterLabels.h"
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"

#include <optional>

namespace
{
// The step-count list gets one item per count from 1 to this value, so it must stay equal to the
// length of seqSteps' range.
constexpr int kSequencerStepCount = 32;
// The order of these letters fixes the item order in both the C-F target list and the interaction
// source lists.
constexpr std::array<char, 4> kExtraOscillatorLetters { 'C', 'D', 'E', 'F' };
// Every letter is paired with every word, letter first, giving 4 x 8 = 32 targets: item 0 is "C /
// position", item 8 "D / position", item 31 "F / level".
constexpr std::array<const char*, 8> kOscillatorTargetWords { "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level" };

// Longer help for the three kinds of box that getChoiceBoxTooltip singles out; every other box
// shows only its parameter name.
constexpr auto kClockTooltip = "Host-tempo division. Choose playback mode separately. Free Hz enables rate modulation. Standalone uses 120 BPM. Random sources follow LFO 3.";
constexpr auto kExtraTargetTooltip = "C-F target overrides the left destination. Use left target restores A/B routing. Removed oscillators retain silent routes until re-added.";
constexpr auto kRouteTooltip = "Choose which oscillator modulates the other. Modulation remains active when the modulator level is zero.";

// Which field of a route the parameter is, if it is one.
std::optional<RouteField> routeFieldOf (int index)
{
    // A negative result marks an index outside the routes; otherwise the offset modulo
    // kRouteFieldCount picks the field, so each route's fields repeat in RouteField order.
    const int valueIndex = routeValueIndex (index);
    if (valueIndex < 0)
        return std::nullopt;
    return static_cast<RouteField> (valueIndex % kRouteFieldCount);
}

// Two overloads turn C strings into a StringArray: one takes a brace list, the other a fixed-size
// table such as modulationSourceNames.
juce::StringArray list (std::initializer_list<const char*> items)
{
    return juce::StringArray (items.begin(), static_cast<int> (items.size()));
}

template <std::size_t count>
juce::StringArray list (const std::array<const char*, count>& items)
{
    return juce::StringArray (items.data(), static_cast<int> (count));
}

// The lists of the route fields below the filter page (the effect target is listed with it;
// the depth is a dial).
juce::StringArray routeFieldItems (RouteField field)
{
    // Every RouteField is listed so the compiler can flag a new field that has no case.
    switch (field)
    {
        case RouteField::source: return list (modulationSourceNames);
        case RouteField::destination: return list (mainDestinationItems);
        case RouteField::cfDestination:
        {
            // "Use left target" is inserted in front, so item 1 means no override and items 2 to
            // 33 are the 32 C-F targets in extraOscillatorTargetItems order.
            auto items = extraOscillatorTargetItems();
            items.insert (0, "Use left target");
            return items;
        }
        case RouteField::interactionDestination:
            return list ({ "Use previous target", "A extra PM", "A extra FM", "B extra PM", "B extra FM" });
        case RouteField::mute: return list ({ "Active", "Muted" });
        // These two fields give an empty list, because their boxes are never built from this
        // function.
        case RouteField::depth:
        case RouteField::fxDestination:
            break;
    }
    return {};
}

// The result has five items: item 1 is "Extra > A: Off" (for carrier 'A'), then "C > A" through "F
// > A" in letter order.
juce::StringArray interactionSourceItems (char carrier)
{
    juce::StringArray items { juce::String ("Extra > ") + carrier + ": Off" };
    for (const char letter : kExtraOscillatorLetters)
        items.add (juce::String::charToString (letter) + " > " + carrier);
    return items;
}
} // namespace

const std::array<const char*, 24> mainDestinationItems {
    "A / position", "A / bend", "A / asymmetry", "A / sync", "A / fold", "A / phase",
    "B / position", "B / bend", "B / asymmetry", "B / sync", "B / fold", "B / phase",
    "Phase modulation", "Linear FM", "Ring mix", "A / pitch", "B / pitch", "A / level",
    "B / level", "Sub level", "Noise level", "LFO 1 rate", "LFO 2 rate", "LFO 3 rate",
};

// The loops run letter-major, matching the order the route target boxes expect after
// mainDestinationItems.
juce::StringArray extraOscillatorTargetItems()
{
    juce::StringArray items;
    for (const char letter : kExtraOscillatorLetters)
        for (const auto* word : kOscillatorTargetWords)
            items.add (juce::String::charToString (letter) + " / " + word);
    return items;
}

juce::String polyphonicVoiceModeItem (int maxPolyphony)
{
    // Only a value of exactly 1 gets the singular "voice".
    return "Poly / " + juce::String (maxPolyphony) + (maxPolyphony == 1 ? " voice" : " voices");
}

juce::StringArray getChoiceBoxItems (int index, int maxPolyphony)
{
    // This order matters: filter and effect indices are handled first so they never reach the
    // route check, and route fields are matched before the tie range and the switch.
    if (index >= param::filter1On)
        return getChoiceNames (index);

    if (const auto field = routeFieldOf (index))
        return routeFieldItems (*field);

    // The range is inclusive and assumes the tie switches are contiguous, from seqTie1 to
    // seqTie32.
    if (index >= param::seqTie1 && index <= param::seqTie32)
        return list ({ "Off", "Tie" });

    switch (index)
    {
        case param::route: return list ({ "B  >  A", "A  >  B" });
        case param::lfo1Clock:
        case param::lfo2Clock:
        case param::lfo3Clock:
            return list ({ "Free Hz", "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" });
        // This is the only list that depends on maxPolyphony; every other index ignores it.
        case param::voiceMode: return { polyphonicVoiceModeItem (maxPolyphony), "Mono / retrigger", "Mono / legato" };
        case param::envRetrigger: return list ({ "Legato: hold ENV", "Legato: restart ENV" });
        case param::lfoRetrigger: return list ({ "Legato: hold LFO", "Legato: restart LFO" });
        case param::lfo1Mode:
        case param::lfo2Mode:
        case param::lfo3Mode:
            return list ({ "Note retrigger", "Free running", "Transport", "One shot" });
        // The counts run from 1 to kSequencerStepCount, so item k means k steps.
        case param::seqSteps:
        {
            juce::StringArray items;
            for (int n = 1; n <= kSequencerStepCount; ++n)
                items.add (juce::String (n) + " steps");
            return items;
        }
        case param::seqClock:
            return list ({ "2 bars / step", "1 bar / step", "1/2 / step", "1/4 / step", "1/8 dot / step", "1/8 / step",
                           "1/8 trip / step", "1/16 / step", "1/32 / step" });
        case param::seqQuant: return list ({ "Pitch: smooth", "Pitch: semitone", "Pitch: minor" });
        case param::seqMode: return list ({ "Seq: note retrigger", "Seq: transport" });
        case param::unisonVoices: return list ({ "1 voice / original", "2 voices / Reese", "7 voices / Reese" });
        case param::cEnabled:
        case param::dEnabled:
        case param::eEnabled:
        case param::fEnabled:
            return list ({ "Removed", "Enabled" });
        case param::aModSource: return interactionSourceItems ('A');
        case param::bModSource: return interactionSourceItems ('B');
        case param::seqDirection: return list ({ "Forward", "Reverse", "Ping-pong", "Random" });
        // The envelope loop switches belong to the modulation workshop; their boxes never show.
        case param::env1Loop:
        case param::env2Loop:
            return list ({ "Loop off", "Loop on" });
        default: break;
    }

    // In debug builds a stepped parameter without a case stops here; release builds return an
    // empty list.
    jassertfalse; // a stepped parameter without a list
    return {};
}

juce::String getChoiceBoxTooltip (int index)
{
    if (index == param::lfo1Clock || index == param::lfo2Clock || index == param::lfo3Clock)
        return kClockTooltip;
    // Comparing the optional with a value is false when it is empty, so indices outside the routes
    // fall through.
    if (routeFieldOf (index) == RouteField::cfDestination)
        return kExtraTargetTooltip;
    if (index == param::route)
        return kRouteTooltip;
    // The index is used without a bounds check, so callers must pass an index inside
    // parameterTable.
    return parameterTable[static_cast<size_t> (index)].name;
}
