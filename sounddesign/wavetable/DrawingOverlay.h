#pragma once

#include "sounddesign/wave/WaveView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The wavetable editor over the whole canvas: it shows one oscillator's wave view large, inside
// itself, while it is open. The editor creates it for a view and deletes it when it asks to close;
// the overlay never deletes itself and never deletes the view. [message thread]
class DrawingOverlay : public juce::Component
{
public:
    explicit DrawingOverlay (WaveView& view);
    ~DrawingOverlay() override;

    WaveView& getView() const noexcept { return view; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Set by the editor; "Done" and Escape call it.
    std::function<void()> onClose;

private:
    void close();

    WaveView& view;
    juce::TextButton doneButton { "Done" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
