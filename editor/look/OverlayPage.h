#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What every page laid over the editor shares: a close request that its owner answers by hiding
// or deleting the page, asked by the page's own buttons and by Escape. [message thread]
class OverlayPage
{
public:
    // Set by the owner: hides or deletes the page.
    std::function<void()> onClose;

protected:
    OverlayPage() = default;
    ~OverlayPage() = default;

    void close() const;

    // Escape asks to close and is consumed even when no one listens, so it never reaches the
    // canvas beneath the page; any other key is left to the page.
    bool closeOnEscape (const juce::KeyPress& key) const;
};

// The canvas beneath a page dimmed to the given darkness, then the page's frame.
// [message thread]
void paintOverlayBackdrop (juce::Graphics& g, juce::Rectangle<int> frame, float dimmingAlpha);
