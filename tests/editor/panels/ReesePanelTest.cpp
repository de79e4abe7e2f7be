/*
 * Checks the Reese page as an overlay in the editor: it consumes Escape whether or not the editor
 * listens, darkens the editor around its frame, and keeps keyboard traversal among its own
 * controls.
 */
#include "editor/panels/ReesePanel.h"
#include "support/EditorFixture.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

using ReesePage = EditorFixture;

TEST_F (ReesePage, EscapeIsConsumedWithOrWithoutAListener)
{
    ReesePanel alone;
    EXPECT_TRUE (alone.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (alone.keyPressed (juce::KeyPress ('a')));

    openEditor();
    auto& reese = component<ReesePanel> ("reesePanel");
    reese.setVisible (true);
    EXPECT_TRUE (reese.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (reese.isVisible());
}

TEST_F (ReesePage, DimsTheEditorToThirtyPercentAroundItsFrame)
{
    auto& e = openEditor();
    auto& reese = component<ReesePanel> ("reesePanel");
    const juce::Point<int> outside { 200, 150 }, inFrame { 420, 650 };
    // Sampled before the page is shown, as the base for the expected dimmed colour.
    const auto before = ComponentSnapshot (e).pixelAt (outside.x, outside.y);

    reese.setVisible (true);
    const ComponentSnapshot shot (e);
    // Black at 0.7 alpha over the pixel leaves about 30 % of its brightness, which the next check
    // confirms.
    const auto dimmed = before.overlaidWith (juce::Colours::black.withAlpha (0.7f));
    EXPECT_TRUE (shot.pixelIs (outside.x, outside.y, dimmed));
    EXPECT_NEAR (dimmed.getBrightness(), before.getBrightness() * 0.3f, 0.01f);
    // Inside the frame the panel colour is drawn over the same dim layer.
    EXPECT_TRUE (shot.pixelIs (inFrame.x, inFrame.y, before.overlaidWith (juce::Colours::black.withAlpha (0.7f)).overlaidWith (palette::panel)));
}

TEST_F (ReesePage, TabStaysOnThePageAmongItsControls)
{
    openEditor();
    auto& reese = component<ReesePanel> ("reesePanel");
    EXPECT_TRUE (reese.isKeyboardFocusContainer());

    const auto reachable = reese.createKeyboardFocusTraverser()->getAllComponents (&reese);
    juce::StringArray ids;
    for (auto* c : reachable)
    {
        EXPECT_TRUE (reese.isParentOf (c)) << c->getComponentID();
        // Components with no id are left out of the list, though still checked for being on the
        // page.
        if (c->getComponentID().isNotEmpty())
            ids.addIfNotAlreadyThere (c->getComponentID());
    }
    for (const auto* id : { "closeReese", "unisonVoices", "unisonDetune", "unisonSpread" })
        EXPECT_TRUE (ids.contains (id)) << id << " in " << ids.joinIntoString (", ");
}
