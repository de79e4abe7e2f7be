#pragma once

#include <juce_core/juce_core.h>

// Texts of the filter and effects page. Pure functions of the parameter index. [message thread]

// The items of a filter or effect choice box, choice value 0 first; any other switch is
// "Bypass" / "Enabled". The boxes below the filters build their lists in the editor.
juce::StringArray getChoiceNames (int index);

// The short upper-case caption of a filter or effect control.
juce::String getShortParameterLabel (int index);
