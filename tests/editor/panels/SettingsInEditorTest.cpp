/*
 * Opens the settings page from the editor and checks that the choices made there reach the
 * processor and the editor: a size choice resizes the editor and stores the scale, and a polyphony
 * choice shows in the voice-mode list after the next tick.
 */
#include "editor/panels/SettingsOverlay.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
class SettingsInEditor : public EditorFixture
{
protected:
    SettingsOverlay& openSettingsPage()
    {
        // triggerClick is delivered through the message loop, so the loop runs for 20 ms before
        // the page is looked up.
        component<juce::Button> ("settingsButton").triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return component<SettingsOverlay> ("settingsPanel");
    }

    static void choose (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }
};
} // namespace

TEST_F (SettingsInEditor, AChosenSizeResizesTheEditor)
{
    // Set before opening, so the size list starts at 85.
    processor.uiScale = 85;
    auto& e = openEditor();
    auto& page = openSettingsPage();
    ASSERT_TRUE (page.isVisible());
    EXPECT_EQ (component<juce::ComboBox> ("settingsScale").getSelectedId(), 85);

    choose (component<juce::ComboBox> ("settingsScale"), 100);
    EXPECT_EQ (e.getWidth(), 1380);
    EXPECT_EQ (e.getHeight(), 940);
    EXPECT_EQ (processor.uiScale.load(), 100);
}

TEST_F (SettingsInEditor, OneNoteOfPolyphonyShowsInTheNextTick)
{
    openEditor();
    openSettingsPage();
    choose (component<juce::ComboBox> ("settingsPolyphony"), 1);
    ASSERT_EQ (processor.maxPolyphony.load(), 1);

    // The voice-mode text changes on the tick, not when the value is stored.
    tick();
    EXPECT_EQ (component<juce::ComboBox> ("voiceMode").getItemText (0), "Poly / 1 voice");
}
