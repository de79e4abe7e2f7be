#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <ostream>

// Pixels of a component as it paints itself, at scale 1 on a transparent background. A failed
// check writes the picture as a PNG under the test output folder and names it in the message.
class ComponentSnapshot
{
public:
    explicit ComponentSnapshot (juce::Component& component);
    explicit ComponentSnapshot (juce::Image picture);

    const juce::Image& image() const noexcept { return picture; }
    juce::Colour pixelAt (int x, int y) const;

    // Each channel (alpha, red, green, blue) within tolerance of the expected colour.
    ::testing::AssertionResult pixelIs (int x, int y, juce::Colour expected, int tolerance = 2) const;

    // The same, for several places that should all show the expected colour.
    ::testing::AssertionResult pixelsAre (std::initializer_list<juce::Point<int>> places, juce::Colour expected, int tolerance = 2) const;

    // Writes the picture under the test output folder, named after the running test and the
    // suffix; returns the file.
    juce::File writePng (const juce::String& suffix = {}) const;

private:
    juce::Image picture;
};

// An image of the given size painted by a function, for free painting routines.
juce::Image paintToImage (int width, int height, const std::function<void (juce::Graphics&)>& paint);

juce::String describeColour (juce::Colour colour);

namespace juce
{
// Test failures print colours as ARGB hex.
inline void PrintTo (const Colour& colour, std::ostream* stream)
{
    *stream << "0x" << colour.toString();
}
} // namespace juce
