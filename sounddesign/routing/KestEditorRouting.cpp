// The route rows' target boxes, mute buttons and routing Undo and Redo, and what the refresh tick
// does for the routing views. Every route change is one step of the processor's routing history.
// [message thread]

#include "editor/KestEditor.h"

#include "engine/ExtraOscillators.h"
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"
#include "sounddesign/routing/RouteTargetItems.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto kTargetTooltip = "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.";
constexpr auto kRemovedTargetTooltip = "Target oscillator is removed. Route retained; re-add the oscillator to resume.";

using kest::kExtraOscillatorCount;
using kest::extraOscillatorEnables;
// Assumes the C to F oscillators' parameters are consecutive blocks of this size, starting at
// cScan.
constexpr int kParametersPerExtraOscillator = 9;
constexpr std::array<const char*, kExtraOscillatorCount> extraOscillatorLetters { "C", "D", "E", "F" };

// The extra oscillator (0 to 3 for C to F) a parameter belongs to, or -1.
int extraOscillatorOf (int parameter) noexcept
{
    const int offset = parameter - param::cScan;
    if (offset < 0 || offset >= kExtraOscillatorCount * kParametersPerExtraOscillator)
        return -1;
    // cScan + 10 is offset 10, which falls in the second block, so it returns 1 (D).
    return offset / kParametersPerExtraOscillator;
}

// One host-notifying, gesture-wrapped set of a parameter in its own units.
void setParameterAsHost (juce::RangedAudioParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    // Converts from the parameter's own units to the normalised range it stores, so callers pass
    // plain values such as a destination number.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    parameter.endChangeGesture();
}
} // namespace

float KestEditor::routeValue (int route, RouteField field) const
{
    return processor.rawParameterValues[static_cast<size_t> (routeFieldParameter (route, field))]->load();
}

int KestEditor::routeDestination (int route) const
{
    // Folds the four destination fields of a route into one destination parameter index.
    return resolveRouteDestination (routeValue (route, RouteField::destination), routeValue (route, RouteField::cfDestination),
                                    routeValue (route, RouteField::interactionDestination), routeValue (route, RouteField::fxDestination));
}

void KestEditor::setUpRouteTargets()
{
    for (int r = 0; r < kRouteCount; ++r)
    {
        auto& target = routeTargets[static_cast<size_t> (r)];
        // Item ids are 1 to kRouteTargetItemCount; routeTargetFieldsForItem and
        // routeTargetItemForFields translate between these ids and the route fields.
        for (int item = 1; item <= kRouteTargetItemCount; ++item)
            target.addItem (routeTargetItemText (item), item);
        target.onChange = [this, r] { applyRouteTargetChoice (r); };
    }

    // Shows each row's current route before any user choice arrives.
    syncRouteTargets();
}

void KestEditor::setUpRoutingReactions()
{
    for (int jack = 0; jack < kJackCount; ++jack)
    {
        auto& socket = cableJacks[static_cast<size_t> (jack)];
        socket.onMouse = [this, jack] (const juce::MouseEvent& e, int kind) { handleCableGesture (jack, e, kind); };
        socket.setDescription ("Drag to a highlighted control to modulate it with this source; click to show only its wires.");
    }

    wireOverlay.onPaint = [this] (juce::Graphics& g) { paintWires (g); };
    wireOverlay.onHitTest = [this] (juce::Point<float> p) { return wireAt (p); };
    wireOverlay.onMouse = [this] (const juce::MouseEvent& e, int kind) { handleWireMouse (e, kind); };
    showWiring.onClick = [this] { wiringToggled(); };
    wireSourceFilter.onChange = [this] { setWireSourceFilter (wireSourceFilter.getSelectedId() - 1); };

    routingUndo.onClick = [this] { stepRoutingHistory (false); };
    routingRedo.onClick = [this] { stepRoutingHistory (true); };
    for (int r = 0; r < kRouteCount; ++r)
        routeMutes[static_cast<size_t> (r)].onClick = [this, r] { toggleRouteMute (r); };

    refreshRoutingButtons();
}

void KestEditor::applyRouteTargetChoice (int route)
{
    // A selection made while syncing the boxes to the parameters must not be written back as an
    // edit.
    if (syncingRouteTargets)
        return;

    const auto fields = routeTargetFieldsForItem (routeTargets[static_cast<size_t> (route)].getSelectedId());
    if (! fields.has_value())
        return;

    const auto set = [this, route] (RouteField field, int value)
    {
        setParameterAsHost (*processor.parameterObjects[static_cast<size_t> (routeFieldParameter (route, field))], static_cast<float> (value));
    };

    // All the field writes between begin and commit count as one step of the routing history.
    processor.beginRouteEdit (-1);
    // The main destination is written only when the item names one; the other three fields are
    // always written, so a value left from an earlier choice is cleared.
    if (fields->destination.has_value())
        set (RouteField::destination, *fields->destination);
    set (RouteField::fxDestination, fields->fxDestination);
    set (RouteField::interactionDestination, fields->interactionDestination);
    set (RouteField::cfDestination, fields->cfDestination);
    processor.commitRouteEdit();
}

void KestEditor::syncRouteTargets()
{
    // The flag falls back when this scope ends, even on an early return.
    const juce::ScopedValueSetter<bool> syncing (syncingRouteTargets, true);
    const auto value = [this] (int parameter) { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); };
    // An extra oscillator counts as removed while its enable parameter is below 0.5.
    const auto removed = [&value] (int oscillator) { return value (extraOscillatorEnables[static_cast<size_t> (oscillator)]) < 0.5f; };

    for (int r = 0; r < kRouteCount; ++r)
    {
        auto& target = routeTargets[static_cast<size_t> (r)];
        target.setSelectedId (routeTargetItemForFields (routeValue (r, RouteField::destination), routeValue (r, RouteField::cfDestination),
                                                        routeValue (r, RouteField::interactionDestination), routeValue (r, RouteField::fxDestination)),
                              juce::dontSendNotification);

        const int oscillator = extraOscillatorOf (routeDestination (r));
        // Only a destination that belongs to a removed C to F oscillator gets the removed tooltip;
        // the route itself is kept.
        target.setTooltip (oscillator >= 0 && removed (oscillator) ? kRemovedTargetTooltip : kTargetTooltip);
    }

    for (const auto& [selector, carrier] : { std::pair { param::aModSource, "A" }, std::pair { param::bModSource, "B" } })
    {
        auto* box = choiceBoxes[static_cast<size_t> (selector)].get();
        if (box == nullptr)
            continue;
        // In the A and B source menus, item ids 2 to 5 are oscillators C to F, so a removed one is
        // labelled, for example, "C > A (removed)".
        for (int oscillator = 0; oscillator < kExtraOscillatorCount; ++oscillator)
            box->changeItemText (oscillator + 2, juce::String (extraOscillatorLetters[static_cast<size_t> (oscillator)]) + " > " + carrier
                                                     + (removed (oscillator) ? " (removed)" : ""));
    }
}

void KestEditor::refreshRoutingButtons()
{
    routingUndo.setEnabled (processor.canUndoRouteEdit());
    routingRedo.setEnabled (processor.canRedoRouteEdit());

    for (int r = 0; r < kRouteCount; ++r)
    {
        auto& mute = routeMutes[static_cast<size_t> (r)];
        mute.setToggleState (routeValue (r, RouteField::mute) > 0.5f, juce::dontSendNotification);
        // Mute is enabled only while the route has a nonzero source, since an empty route has
        // nothing to mute.
        mute.setEnabled (routeValue (r, RouteField::source) > 0.5f);
    }
}

void KestEditor::stepRoutingHistory (bool redo)
{
    // Any open amount gesture is closed first, so a drag does not continue across the history
    // step.
    endRouteAmountGesture();
    if (redo)
        processor.redoRouteEdit();
    else
        processor.undoRouteEdit();
    // Undo and redo change route parameters directly, so the target boxes, buttons and wires are
    // brought up to date afterwards.
    syncRouteTargets();
    refreshRoutingButtons();
    wireOverlay.repaint();
}

void KestEditor::toggleRouteMute (int route)
{
    // Flips the stored state: a mute above 0.5 becomes 0, anything else becomes 1.
    processor.setRouteParameter (routeFieldParameter (route, RouteField::mute), routeValue (route, RouteField::mute) > 0.5f ? 0.0f : 1.0f);
    refreshRoutingButtons();
    wireOverlay.repaint();
}

// What the refresh tick does for the routing views: the rows follow the parameters, a wire whose
// route changed is let go, and the hovered destination is found while the wires show.
void KestEditor::followRouting()
{
    refreshRoutingButtons();
    syncRouteTargets();

    // A selected wire whose route changed under it is released, and its amount gesture is closed.
    if (selectedRoute >= 0 && ! draggedRouteStillValid())
    {
        endRouteAmountGesture();
        selectedRoute = -1;
    }

    refreshJackTitles();

    // The hovered destination is only looked for while the wires are shown.
    if (! showWiring.getToggleState())
        return;

    hoveredTarget = -1;
    // Converts the mouse's screen position into canvas coordinates, because getComponentAt takes
    // local points.
    const auto mouse = canvas.getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
    if (auto* under = canvas.getComponentAt (mouse))
    {
        for (const int parameter : modulationDestinations)
        {
            auto* control = parameterControls[static_cast<size_t> (parameter)].get();
            // Filter and FX destinations count only while their panel is visible. A control
            // matches when it is the component under the mouse or contains it, and the first match
            // in modulationDestinations order wins.
            if (control != nullptr && control->isVisible() && (parameter < kFirstFilterFxParameter || filterFxPanel->isVisible())
                && (control == under || control->isParentOf (under)))
            {
                hoveredTarget = parameter;
                break;
            }
        }
    }

    // Updates the overlay's accessible description of the wires that are shown on every tick.
    wireOverlay.setDescription (describeVisibleWires());
    wireOverlay.repaint();
}
