#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Every component under root (root included) whose component ID is id, outermost first: a
// parameter control and the dial inside it share their parameter's ID, and the control comes
// before its dial.
std::vector<juce::Component*> findComponentsById (juce::Component& root, const juce::String& id);

// The outermost component with the ID, or nullptr.
juce::Component* findComponentById (juce::Component& root, const juce::String& id);

// The outermost component with the ID that is a T, or nullptr: findComponentById<ui::Dial>
// reaches past the control to its dial.
template <typename T>
T* findComponentById (juce::Component& root, const juce::String& id)
{
    for (auto* component : findComponentsById (root, id))
        if (auto* typed = dynamic_cast<T*> (component))
            return typed;

    return nullptr;
}
