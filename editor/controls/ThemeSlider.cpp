/*
 * Re-sends the look-and-feel change whenever the slider is reparented, after the base handling.
 */
#include "editor/controls/ThemeSlider.h"

namespace ui
{
void ThemeSlider::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();
    sendLookAndFeelChange();
}
} // namespace ui
