#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The unison page over the whole canvas; "Done" or Escape closes it. The editor shows and hides
// it; it lives as long as the editor.
class ReesePanel : public juce::Component
{
public:
    ReesePanel();
    ~ReesePanel() override;

    bool keyPressed (const juce::KeyPress& key) override;

    // Set by the editor: hides the panel.
    std::function<void()> onClose;

private:
    void close();

    juce::TextButton doneButton { "Done" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReesePanel)
};
