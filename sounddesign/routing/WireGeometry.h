#pragma once

#include <juce_graphics/juce_graphics.h>

// Where one route's wire runs on the canvas and where its label sits.
struct WireGeometry
{
    juce::Path path;
    juce::Point<float> start, end;
    juce::Rectangle<float> pill;
    int source = 0;
    int target = -1;
};
