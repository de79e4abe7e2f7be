#pragma once

#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows, and lets the user draw, the single cycle of one sound source: an oscillator's current
// wavetable frame (source 0 to 5, A to F) or a motion source's 32-point shape (-1 to -3 the
// LFOs, -4 the sequencer steps).
class WaveView : public juce::Component
{
public:
    static constexpr int kFirstMotionSource = -1;
    static constexpr int kSequencerSource = -4;

    WaveView (KestProcessor& processor, int sourceIndex);
    ~WaveView() override;

    // [message thread] Points the view at another source and repaints it.
    void setSourceIndex (int newSourceIndex);
    int getSourceIndex() const noexcept { return sourceIndex; }
    bool showsMotionSource() const noexcept { return sourceIndex < 0; }

    // The name screen readers announce, "Oscillator A waveform" or "LFO 1 shape".
    static juce::String accessibleTitleFor (int sourceIndex);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Shaped sound of an oscillator rather than its raw frame; the editor's Warped/Raw toggle.
    bool showWarped = true;

    // The status line: tells the user what an edit did.
    std::function<void (const juce::String&)> onMessage;

private:
    KestProcessor& processor;
    int sourceIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};
