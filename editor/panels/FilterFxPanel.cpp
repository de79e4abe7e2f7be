#include "editor/panels/FilterFxPanel.h"

FilterFxPanel::FilterFxPanel (KestProcessor& owner) : processor (owner)
{
    juce::ignoreUnused (processor);
    setComponentID ("filterFxPanel");
    setTitle ("Filter + FX");
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

FilterFxPanel::~FilterFxPanel() = default;

bool FilterFxPanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    if (onClose != nullptr)
        onClose();
    return true;
}
