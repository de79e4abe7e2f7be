#pragma once

#include "engine/processor/KestProcessor.h"

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The filter and effects page over the area right of the library: the frames and titles of the
// two voice filters and the four global effects, whose controls the editor's control factory
// places on it, and one row that connects a modulation source to a filter or effect target.
// "Oscillators" or Escape closes it. The editor shows and hides it; it lives as long as the
// editor. [message thread]
class FilterFxPanel : public juce::Component,
                      public OverlayPage
{
public:
    explicit FilterFxPanel (KestProcessor& processor);
    ~FilterFxPanel() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void connect();

    KestProcessor& processor;
    juce::TextButton closeButton { "Oscillators" };
    juce::TextButton connectButton { "Connect" };
    juce::ComboBox sourceChoice, targetChoice;
    // The outcome of the last Connect; it stays while the page is hidden.
    juce::Label message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFxPanel)
};
