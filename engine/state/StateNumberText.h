#pragma once

#include <juce_core/juce_core.h>

// A float as the state stores it: the shortest text that reads back as the same double, and
// so as the same float, always with a full stop. The framework's own double-to-text follows
// the C++ global locale, so a host that sets one with a decimal comma would otherwise get
// states that the strict reader refuses.
juce::String formatStateNumber (float value);
