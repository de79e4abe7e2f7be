#pragma once

#include "engine/routing/ModulationDestinations.h"

#include <juce_core/juce_core.h>

#include <optional>

// The one list of route targets the user chooses from: item ID p + 1 stands for destination
// position p, so the list's order is the destinations' order. A route keeps its target in four
// fields; these functions translate between an item and those fields in both directions.
inline constexpr int kRouteTargetItemCount = 80;

// The fields a choice of item 1 to 80 writes; nothing for any other ID (no selection).
std::optional<RouteTargetFields> routeTargetFieldsForItem (int itemId) noexcept;

// The item that shows a route with these stored field values. Out-of-range values are clamped
// first; the effect target wins, then the interaction target, then the C-F target.
int routeTargetItemForFields (float destination, float cfDestination, float interactionDestination, float fxDestination) noexcept;

// The text of item 1 to 80, empty for any other ID.
juce::String routeTargetItemText (int itemId);
