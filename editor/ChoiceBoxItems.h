#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The items of a stepped parameter's choice box, in item-ID order: item k stands for the value
// minimum + k - 1, so every list is exactly as long as its parameter's range. Pure functions of
// the parameter index. [message thread]

// The list; the first voice-mode item names the polyphony in force.
juce::StringArray getChoiceBoxItems (int index, int maxPolyphony);

// The first voice-mode item for a polyphony ("Poly / 8 voices", "Poly / 1 voice").
juce::String polyphonicVoiceModeItem (int maxPolyphony);

// The items of the route target boxes: the main destinations, then the C-F targets.
extern const std::array<const char*, 24> mainDestinationItems;
juce::StringArray extraOscillatorTargetItems();

// A choice box's tooltip: the parameter's display name, or the longer help of the few boxes
// whose choices need it.
juce::String getChoiceBoxTooltip (int index);
