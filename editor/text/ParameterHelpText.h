#pragma once

#include <juce_core/juce_core.h>

// The long help text of a parameter's tooltip: empty for the stepped parameters, whose choices
// speak for themselves. [message thread]
juce::String getParameterHelpText (int index);
