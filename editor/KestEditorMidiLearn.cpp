// The right-click menu of every parameter control: routes that drive the parameter and the
// MIDI-learn commands. [message thread]

#include "editor/KestEditor.h"

#include "editor/MidiLearnMenu.h"

void KestEditor::showMidiLearnMenu (int parameterIndex, juce::Component* control)
{
    auto built = buildMidiLearnMenu (processor, parameterIndex);
    if (built.parameterIndex < 0)
        return;

    auto menu = std::move (built.menu);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (control),
                        [editor = juce::Component::SafePointer<KestEditor> (this), parameterIndex, routes = std::move (built.routes)] (int result)
                        {
                            if (editor != nullptr)
                                editor->handleMidiLearnMenuResult (parameterIndex, routes, result);
                        });
}

void KestEditor::handleMidiLearnMenuResult (int parameterIndex, const std::vector<PickedRoute>& routes, int result)
{
    if (const auto status = applyMidiLearnCommand (processor, parameterIndex, result); status.isNotEmpty())
    {
        showStatus (status);
        return;
    }

    const auto choice = findRouteMenuChoice (routes, result);
    if (! choice.has_value())
        return;

    // The menu stayed open while the editor ran on: a route that was re-targeted, removed or
    // reloaded with a sound since is no longer the one the user chose.
    const auto& picked = choice->route;
    if (! processor.routeStillMatches (picked.route, picked.source, picked.destination, picked.revision))
        return;

    switch (choice->action)
    {
        case MidiLearnMenu::RouteAction::setAmount:
            showRouteAmountPanel (picked.route);
            break;
        case MidiLearnMenu::RouteAction::toggleMute:
            processor.setRouteMuteChecked (picked.route, ! picked.muted, picked.source, picked.destination, picked.revision);
            break;
        case MidiLearnMenu::RouteAction::remove:
            processor.removeRouteIfUnchanged (picked.route, picked.source, picked.destination, picked.revision);
            break;
        case MidiLearnMenu::RouteAction::showOnlySource:
            setWireSourceFilter (picked.source);
            break;
    }

    refreshRoutingButtons();
    repaint();
}
