/*
 * Implements the close request shared by overlay pages, and their backdrop: a black dim over the
 * whole graphics context with the page frame on top.
 */
#include "editor/look/OverlayPage.h"

#include "editor/look/PanelPainting.h"

void OverlayPage::close() const
{
    // With onClose unset, closing does nothing.
    if (onClose != nullptr)
        onClose();
}

bool OverlayPage::closeOnEscape (const juce::KeyPress& key) const
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void paintOverlayBackdrop (juce::Graphics& g, juce::Rectangle<int> frame, float dimmingAlpha)
{
    g.fillAll (juce::Colours::black.withAlpha (dimmingAlpha));
    paintPanelFrame (g, frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
}
