#pragma once

#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The filter and effects page over the area right of the library. The editor shows and hides it;
// it lives as long as the editor.
class FilterFxPanel : public juce::Component
{
public:
    explicit FilterFxPanel (KestProcessor& processor);
    ~FilterFxPanel() override;

    bool keyPressed (const juce::KeyPress& key) override;

    // Set by the editor: hides the panel.
    std::function<void()> onClose;

private:
    KestProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFxPanel)
};
