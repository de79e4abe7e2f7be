/*
 * Searches a component tree breadth first by component ID. The single-result form takes the first
 * entry of the full list.
 */
#include "support/gui/ComponentLookup.h"

#include <deque>

std::vector<juce::Component*> findComponentsById (juce::Component& root, const juce::String& id)
{
    // Breadth first, so a shallower match always comes before a deeper one.
    std::vector<juce::Component*> found;
    std::deque<juce::Component*> pending { &root };

    while (! pending.empty())
    {
        auto* component = pending.front();
        pending.pop_front();

        if (component->getComponentID() == id)
            found.push_back (component);

        // Children are queued in child order, so matches at the same depth come out in sibling
        // order.
        for (auto* child : component->getChildren())
            pending.push_back (child);
    }

    return found;
}

juce::Component* findComponentById (juce::Component& root, const juce::String& id)
{
    // The whole tree is searched even though only the first match is used.
    const auto found = findComponentsById (root, id);
    return found.empty() ? nullptr : found.front();
}
