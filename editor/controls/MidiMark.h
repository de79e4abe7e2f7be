#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace ui
{
// The colour of the small dot that tells a control's MIDI state: the learn target wins over an
// existing assignment; neither shows no dot. [message thread]
std::optional<juce::Colour> midiMarkColour (bool learning, bool assigned);

// Fills that dot, when there is one, as a circle of the diameter whose bounds start at corner.
void paintMidiMark (juce::Graphics& g, bool learning, bool assigned, juce::Point<float> corner, float diameter);
} // namespace ui
