/*
 * Builds the right-click menu for one parameter. It starts with a header, adds one submenu for
 * every active modulation route whose resolved destination is that parameter, and ends with the
 * MIDI learn and assignment items. applyMidiLearnCommand carries out the learn and removal items
 * on the processor's atomics and returns a status line. findRouteMenuChoice decodes a route item
 * id back into the route recorded when the menu was built, together with its action.
 */
#include "editor/MidiLearnMenu.h"

#include "engine/ParameterTable.h"
#include "engine/dsp/ParameterValues.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"
#include "engine/routing/RouteFields.h"

#include <algorithm>
#include <cmath>

namespace
{
// A mapping is channel times 128 plus the controller number.
constexpr int kControllerNumbers = 128;
// Route depths are shown as percentages with one decimal.
constexpr float kPercent = 100.0f;
constexpr int kDepthDecimals = 1;
// Half the last shown digit: depths that round to zero read "0.0%", never "-0.0%".
constexpr float kShownAsZero = 0.05f;

// Valid indices run from 0 to kNumParameters - 1.
bool isParameter (int index)
{
    return index >= 0 && index < kNumParameters;
}

// Reads the parameter that stores one field of the given route.
float routeValue (const KestProcessor& processor, int route, RouteField field)
{
    return processor.rawParameterValues[static_cast<size_t> (routeFieldParameter (route, field))]->load();
}

juce::String depthText (float depth)
{
    // A depth of 0.123 shows "12.3%". A depth of -0.0004 gives -0.04, which is below 0.05 and so
    // shows "0.0%".
    const float percent = depth * kPercent;
    return juce::String (std::abs (percent) < kShownAsZero ? 0.0 : static_cast<double> (percent), kDepthDecimals) + "%";
}

juce::String assignmentText (int mapping)
{
    // A mapping of 261 reads "CC 5 / channel 2", since 261 = 2 × 128 + 5.
    return "Assigned: CC " + juce::String (mapping % kControllerNumbers) + " / channel " + juce::String (mapping / kControllerNumbers);
}
} // namespace

std::vector<PickedRoute> buildRouteMenuItems (const KestProcessor& processor, juce::PopupMenu& menu, int parameterIndex)
{
    using Action = MidiLearnMenu::RouteAction;
    std::vector<PickedRoute> routes;
    // The revision is read once, and every route picked in this pass carries the same value.
    const int revision = processor.shapeRevision.load();

    for (int r = 0; r < kRouteCount; ++r)
    {
        const auto value = [&processor, r] (RouteField field) { return routeValue (processor, r, field); };
        // A truncated source of zero or less leaves the route out of the menu.
        const int source = kest::dsp::truncateToInteger (value (RouteField::source));
        if (source <= 0)
            continue;

        // The single destination is resolved from the route's four destination fields, and only
        // routes landing on this parameter are listed.
        const int destination = resolveRouteDestination (value (RouteField::destination), value (RouteField::cfDestination),
                                                         value (RouteField::interactionDestination), value (RouteField::fxDestination));
        if (destination != parameterIndex)
            continue;

        const bool muted = kest::dsp::isSwitchOn (value (RouteField::mute));
        routes.push_back ({ r, source, destination, revision, muted });

        juce::PopupMenu routeMenu;
        // Each item id encodes the route and the action; findRouteMenuChoice reverses that
        // encoding.
        routeMenu.addItem (MidiLearnMenu::itemId (r, Action::setAmount), "Set amount...");
        routeMenu.addItem (MidiLearnMenu::itemId (r, Action::toggleMute), muted ? "Unmute connection" : "Mute connection");
        routeMenu.addItem (MidiLearnMenu::itemId (r, Action::remove), "Remove connection");
        routeMenu.addItem (MidiLearnMenu::itemId (r, Action::showOnlySource), "Show only this source");

        const auto* name = modulationSourceShortNames[static_cast<size_t> (kest::dsp::steppedChoice (static_cast<float> (source), kLastRoutableSource))];
        // Routes are numbered from one in the label, so route 0 reads "1: ...", followed by
        // source, depth and any mute mark.
        menu.addSubMenu (juce::String (r + 1) + ": " + name + " / " + depthText (value (RouteField::depth)) + (muted ? " [muted]" : ""),
                         routeMenu);
    }

    return routes;
}

MidiLearnMenu buildMidiLearnMenu (const KestProcessor& processor, int parameterIndex)
{
    MidiLearnMenu built;
    // An invalid index returns the default, empty menu.
    if (! isParameter (parameterIndex))
        return built;

    built.parameterIndex = parameterIndex;
    auto& menu = built.menu;
    menu.addSectionHeader (parameterTable[static_cast<size_t> (parameterIndex)].name);

    built.routes = buildRouteMenuItems (processor, menu, parameterIndex);
    // The separator appears only when there are route submenus above it.
    if (! built.routes.empty())
        menu.addSeparator();

    const int mapping = processor.midiMapping[static_cast<size_t> (parameterIndex)].load();
    const bool assigned = mapping >= 0;
    // The assignment line is shown disabled; it reports the mapping and cannot be picked.
    if (assigned)
        menu.addItem (MidiLearnMenu::assignmentLine, assignmentText (mapping), false);

    menu.addItem (MidiLearnMenu::learn, assigned ? "MIDI Learn (replace assignment)" : "MIDI Learn");
    // Cancel is enabled while a learn is pending for any parameter, not only this one.
    menu.addItem (MidiLearnMenu::cancelLearn, "Cancel MIDI Learn", processor.midiLearnTarget.load() >= 0);
    menu.addItem (MidiLearnMenu::removeAssignment, "Remove MIDI assignment", assigned);
    menu.addSeparator();
    // This checks every parameter's mapping, not just this one.
    const bool anyAssigned = std::any_of (processor.midiMapping.begin(), processor.midiMapping.end(),
                                          [] (const auto& entry) { return entry.load() >= 0; });
    menu.addItem (MidiLearnMenu::removeAll, "Remove all MIDI assignments", anyAssigned);
    return built;
}

juce::String applyMidiLearnCommand (KestProcessor& processor, int parameterIndex, int result)
{
    switch (result)
    {
        case MidiLearnMenu::learn:
            // An invalid index clears any pending learn instead of setting one.
            processor.midiLearnTarget.exchange (isParameter (parameterIndex) ? parameterIndex : -1);
            return "MIDI Learn: move a controller knob or fader.";
        case MidiLearnMenu::cancelLearn:
            processor.midiLearnTarget.exchange (-1);
            return "MIDI Learn cancelled.";
        case MidiLearnMenu::removeAssignment:
        {
            if (! isParameter (parameterIndex))
                return {};
            processor.midiMapping[static_cast<size_t> (parameterIndex)].exchange (-1);
            // A pending learn is cleared only when it targets this parameter; a learn for another
            // parameter is left alone.
            int expected = parameterIndex;
            processor.midiLearnTarget.compare_exchange_strong (expected, -1);
            return "MIDI assignment removed.";
        }
        case MidiLearnMenu::removeAll:
            processor.clearMidiMappings();
            return "All MIDI assignments removed.";
        default:
            // Route item ids and unknown results change nothing and return no status.
            return {};
    }
}

std::optional<RouteMenuChoice> findRouteMenuChoice (const std::vector<PickedRoute>& routes, int result)
{
    // Ids below firstRouteItem belong to the MIDI items, not to routes.
    if (result < MidiLearnMenu::firstRouteItem)
        return std::nullopt;

    const int offset = result - MidiLearnMenu::firstRouteItem;
    // The offset divided by the items per route gives the route, and the remainder gives the
    // action. With n items per route, offset n + 1 is route 1's second action.
    const int route = offset / MidiLearnMenu::kItemsPerRoute;
    const auto action = static_cast<MidiLearnMenu::RouteAction> (offset % MidiLearnMenu::kItemsPerRoute);
    // An id for a route that was not listed when the menu was built finds nothing.
    for (const auto& picked : routes)
        if (picked.route == route)
            return RouteMenuChoice { picked, action };

    return std::nullopt;
}
