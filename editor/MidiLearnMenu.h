#pragma once

#include "engine/processor/KestProcessor.h"
#include "sounddesign/routing/PickedRoute.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The one right-click menu of a parameter's control: a sub-menu for every route that drives the
// parameter, then the MIDI-learn commands. The menu is shown asynchronously, so every route item
// remembers its route as it was when the menu was built, and its action is dropped unless the
// route is still that one when the menu closes. [message thread]
struct MidiLearnMenu
{
    // Item IDs; route r's items are firstRouteItem + kItemsPerRoute * r + its RouteAction.
    enum Item
    {
        dismissed = 0,
        learn = 1,
        cancelLearn = 2,
        removeAssignment = 3,
        removeAll = 4,
        assignmentLine = 10,
        firstRouteItem = 100
    };

    enum class RouteAction
    {
        setAmount = 0,
        toggleMute = 1,
        remove = 2,
        showOnlySource = 3
    };
    static constexpr int kItemsPerRoute = 4;

    static constexpr int itemId (int route, RouteAction action) noexcept
    {
        return firstRouteItem + kItemsPerRoute * route + static_cast<int> (action);
    }

    int parameterIndex = -1;
    juce::PopupMenu menu;
    std::vector<PickedRoute> routes; // the routes listed, as they were when the menu was built
};

// The whole menu of a parameter; an index outside the parameters gives an empty menu with
// parameterIndex -1.
MidiLearnMenu buildMidiLearnMenu (const KestProcessor& processor, int parameterIndex);

// Adds a sub-menu for each route whose effective destination is the parameter, in route order,
// and returns those routes as they are now.
std::vector<PickedRoute> buildRouteMenuItems (const KestProcessor& processor, juce::PopupMenu& menu, int parameterIndex);

// Carries out a MIDI-learn command (items 1 to 4) and returns its status text; any other result
// changes nothing and returns an empty text. MIDI mappings and the learn target are shared with
// the audio thread, so each write is an atomic exchange.
juce::String applyMidiLearnCommand (KestProcessor& processor, int parameterIndex, int result);

// The listed route and the action a route item's result asks for; nothing for any other result,
// or for a route the menu did not list.
struct RouteMenuChoice
{
    PickedRoute route;
    MidiLearnMenu::RouteAction action;
};
std::optional<RouteMenuChoice> findRouteMenuChoice (const std::vector<PickedRoute>& routes, int result);
