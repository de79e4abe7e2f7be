/*
 * Declares the stereo output meter, a tooltip-carrying component that cannot be copied and holds a
 * processor reference.
 */
#pragma once

#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The stereo output level meter beside the keyboard.
class OutputMeter : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    explicit OutputMeter (KestProcessor& processor);
    ~OutputMeter() override;

private:
    // A reference, so the processor must outlive the meter.
    KestProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
