/*
 * Picks the MIDI dot's colour, with learning winning over assigned, and fills the dot only when
 * there is a colour. Colours are read from the palette at each call, so a theme change shows on
 * the next paint.
 */
#include "editor/controls/MidiMark.h"

#include "editor/theme/ThemeState.h"

namespace ui
{
std::optional<juce::Colour> midiMarkColour (bool learning, bool assigned)
{
    if (learning)
        return palette::accent1;

    if (assigned)
        return palette::accent4;

    return std::nullopt;
}

void paintMidiMark (juce::Graphics& g, bool learning, bool assigned, juce::Point<float> corner, float diameter)
{
    if (const auto colour = midiMarkColour (learning, assigned))
    {
        g.setColour (*colour);
        g.fillEllipse (corner.x, corner.y, diameter, diameter);
    }
}
} // namespace ui
