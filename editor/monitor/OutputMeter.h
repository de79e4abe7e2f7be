#pragma once

#include "editor/monitor/MeterBallistics.h"
#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

// The stereo output level meter beside the keyboard: two bars on a -60 to 0 dBFS scale with
// falling peak markers and a latched CLIP light. It reads the peaks and clip flags the audio
// thread collects while the spectrum view has output monitoring on; the editor makes both views
// together. A click, Return or Space resets the markers and the light.
// [message thread]
class OutputMeter : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::Timer
{
public:
    static constexpr int kRefreshHz = 30;

    // Milliseconds of a steady clock; the meter's ballistics follow it.
    using Clock = std::function<double()>;

    // An empty clock means the high-resolution millisecond counter.
    explicit OutputMeter (KestProcessor& processor, Clock clock = {});
    ~OutputMeter() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Takes what the audio thread collected since the last tick and moves the bars and markers.
    void timerCallback() override;

    // The markers to the bars' levels and the CLIP light off.
    void reset();

    float getLevelDb (int channel) const noexcept { return channels[static_cast<size_t> (channel)].levelDb; }
    float getPeakDb (int channel) const noexcept { return channels[static_cast<size_t> (channel)].peakDb; }
    bool isClipLatched() const noexcept { return clipLatched != 0; }

    // The number shown over the bars: the higher marker.
    juce::String getReadoutText() const;

    // What assistive technology reads as the meter's value.
    juce::String getAccessibleValueText() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void paintChannel (juce::Graphics& g, int channel, int rowY) const;

    KestProcessor& processor;
    Clock clock;
    std::array<meter::ChannelBallistics, 2> channels {};
    std::int32_t clipLatched = 0;
    double lastTickMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
