#pragma once

#include "sounddesign/wave/WaveView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The morph panel over the whole canvas: it builds a morph inside the wavetable of one
// oscillator's wave view. The editor creates it for a view and deletes it when it asks to close;
// the panel never deletes itself. [message thread]
class MorphPanel : public juce::Component
{
public:
    explicit MorphPanel (WaveView& view);
    ~MorphPanel() override;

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPanel)
};
