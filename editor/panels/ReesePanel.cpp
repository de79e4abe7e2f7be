#include "editor/panels/ReesePanel.h"

ReesePanel::ReesePanel()
{
    setTitle ("Reese and unison");
    setWantsKeyboardFocus (true);

    doneButton.setComponentID ("closeReese");
    doneButton.setBounds (852, 298, 88, 30);
    doneButton.onClick = [this] { close(); };
    addAndMakeVisible (doneButton);
}

ReesePanel::~ReesePanel() = default;

bool ReesePanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void ReesePanel::close()
{
    if (onClose != nullptr)
        onClose();
}
