#pragma once

#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The output spectrum: a small strip beside the keyboard that expands over the whole canvas.
class SpectrumView : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    explicit SpectrumView (KestProcessor& processor);
    ~SpectrumView() override;

    bool isExpanded() const noexcept { return expanded; }

    // Told after the view expanded or collapsed, so the editor lays it out again.
    std::function<void()> onExpandedChange;

private:
    KestProcessor& processor;
    bool expanded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
