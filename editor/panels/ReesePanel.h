#pragma once

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The unison page over the whole canvas: a framed page around the voice-count choice and the
// detune and spread dials (the editor's control factory places them), with three lines of help.
// "Done" or Escape closes it. The editor shows and hides it; it lives as long as the editor.
// [message thread]
class ReesePanel : public juce::Component,
                   public OverlayPage
{
public:
    ReesePanel();
    ~ReesePanel() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:

    juce::TextButton doneButton { "Done" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReesePanel)
};
