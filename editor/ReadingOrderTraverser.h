#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Keyboard focus order of the canvas: the areas of the layout in reading order (library column,
// top bar, the two oscillator panels, the modulator strip, the three envelope and motion
// columns, the modulation panel, the bottom row with the keyboard), and inside each area top to
// bottom, then left to right. Controls that later code adds fall into place by where they sit.
class ReadingOrderTraverser final : public juce::ComponentTraverser
{
public:
    explicit ReadingOrderTraverser (juce::Component& canvas);

    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

    // The reading-order area of a rectangle in canvas coordinates.
    static int areaOf (juce::Rectangle<int> canvasBounds);

private:
    std::vector<juce::Component*> focusableInOrder() const;

    juce::Component& canvas;
};
