#pragma once

#include <juce_core/juce_core.h>

// The value text of a parameter's control, and what a typed text means. Pure functions of the
// parameter index, called on the message thread.

// Shown as a percentage of the 0..1 value: the oscillator scans and levels, the mix sources,
// sustains, route depths, macros, start phases and the Reese spread. Never a filter or effect
// parameter, even where their text ends in "%".
bool usesPercentDisplay (int index) noexcept;

// The text a control shows for the value, with its unit.
juce::String formatParameterValue (int index, double value);

// The parameter's value text is a percentage, so a typed number means hundredths.
bool showsPercentText (int index);

// The value a typed text asks for, before the control clamps and snaps it to the range: the
// leading number (0 when there is none; whatever follows is ignored), in hundredths for a
// percentage text, and in milliseconds for a time whose text says "ms".
double parseTypedParameterValue (int index, const juce::String& text);
