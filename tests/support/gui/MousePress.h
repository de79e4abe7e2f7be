#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A left-button press on a component at a point of its own, for handing to its mouseDown.
juce::MouseEvent leftPressAt (juce::Component& component, juce::Point<float> at);
