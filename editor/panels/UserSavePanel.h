#pragma once

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The page over the whole canvas where the user names the current sound, files it under a
// category with notes, and saves it as a new user preset or exports it as a patch file. The
// editor makes a new one at every opening, fills it and gives its buttons their actions.
// [message thread]
class UserSavePanel final : public juce::Component,
                            public OverlayPage
{
public:
    UserSavePanel();

    // Fills the three fields without change notifications.
    void fill (const juce::String& name, const juce::String& category, const juce::String& notes);

    // Shows a refusal in the error label (without notification) and hands it to assistive
    // technology; an empty text clears it.
    void showError (const juce::String& message);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    juce::TextEditor nameField, categoryField, notesField;
    juce::Label errorLabel;
    juce::TextButton saveVariation { "Save variation" }, exportPatch { "Export .kest..." }, cancel { "Cancel" };

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSavePanel)
};
