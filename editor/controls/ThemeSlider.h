#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A slider that takes the look-and-feel of the tree it is put into at once: the framework does
// not tell a component that is reparented that its inherited look-and-feel changed, so its text
// box would keep the colours and font it was made with.
class ThemeSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    // [message thread]
    void parentHierarchyChanged() override;
};
} // namespace ui
