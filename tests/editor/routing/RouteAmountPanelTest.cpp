/*
 * Tests the route amount panel, which edits one route's depth as a percentage. The helper makes
 * three connections and opens the panel on the third, route index 2. Apply parses the text box and
 * either writes the depth as one undo step and hides the panel, or shows an error and keeps it
 * open. A later subclass puts the editor in a window, so real key presses move the keyboard focus
 * into the value box and back to the control that had it.
 */
#include "editor/routing/RoutingFixture.h"
#include "engine/Bank.h"
#include "support/CommaLocale.h"

namespace
{
class AmountPanel : public RoutingFixture
{
protected:
    // Route 3 from LFO 2 to A scan, at the connection's depth of 15 %.
    RouteAmountPanel& openForRouteThree()
    {
        // Each connection takes the next free route, so the third lands on index 2, shown as
        // "Route 3". Its depth starts at 0.15, which the box shows as "15.000".
        EXPECT_EQ (processor.connectModulation (1, param::bScan), 0);
        EXPECT_EQ (processor.connectModulation (1, param::aBend), 1);
        EXPECT_EQ (processor.connectModulation (5, param::aScan), 2);
        KestEditorTestAccess::showRouteAmountPanel (*editor, 2);
        auto* panel = KestEditorTestAccess::routeAmountPanel (*editor);
        if (panel == nullptr)
            throw std::runtime_error ("no amount panel");
        return *panel;
    }

    void apply (RouteAmountPanel& panel, const juce::String& text)
    {
        // The text is set without notification and Apply's onClick is called directly, so no
        // message loop is needed.
        panel.getValueBox().setText (text, juce::dontSendNotification);
        component<juce::TextButton> ("routeAmountApply").onClick();
    }
};

TEST_F (AmountPanel, OpensWithTheRoutesNameAndDepthAndAppliesAsOneUndoStep)
{
    auto& panel = openForRouteThree();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (475, 365, 430, 184));
    EXPECT_EQ (panel.getTitleText(), "Route 3 / A scan / amount (%)");
    EXPECT_EQ (panel.getValueBox().getText(), "15.000");

    // A trailing % is accepted, and 50 becomes a depth of 0.5. One undo brings back 0.15.
    apply (panel, "50%");
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.5f);
    EXPECT_FALSE (panel.isVisible());

    ASSERT_TRUE (component<juce::TextButton> ("routingUndo").isEnabled());
    component<juce::TextButton> ("routingUndo").onClick();
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.15f);
}

TEST_F (AmountPanel, RefusedTextsChangeNothingAndKeepThePanelOpen)
{
    auto& panel = openForRouteThree();
    // A value above 100, exponent notation, empty text and a bare % are all refused. The depth
    // stays 0.15 and the panel stays open, while -100 is accepted as exactly -1.0.
    for (const auto* text : { "100.5", "1e3", "", "%" })
    {
        apply (panel, text);
        EXPECT_EQ (panel.getErrorText(), "Enter a number from -100 to 100%.") << text;
        EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.15f);
        EXPECT_TRUE (panel.isVisible());
    }

    apply (panel, "-100");
    EXPECT_EQ (routeValue (2, RouteField::depth), -1.0f);
}

TEST_F (AmountPanel, APublicationSinceOpeningMakesApplyFail)
{
    auto& panel = openForRouteThree();
    // Replacing bank 1 after opening makes Apply fail with a connection-changed error instead of
    // writing the depth.
    processor.setBank (1, makeEmptyBank());

    apply (panel, "50");
    EXPECT_EQ (panel.getErrorText(), "Connection changed. Close and select it again.");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.15f);

    // Escape closes; opened again, the panel forgets the old error and applies.
    panel.getValueBox().onEscapeKey();
    EXPECT_FALSE (panel.isVisible());
    KestEditorTestAccess::showRouteAmountPanel (*editor, 2);
    // Reopening clears the earlier error, and the same "50" then applies.
    EXPECT_EQ (panel.getErrorText(), "");
    apply (panel, "50");
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.5f);
}

TEST_F (AmountPanel, ARouteWithoutSourceOpensNoPanel)
{
    // Route 0 has no source in this test, so the panel is never created.
    KestEditorTestAccess::showRouteAmountPanel (*editor, 0);
    EXPECT_EQ (KestEditorTestAccess::routeAmountPanel (*editor), nullptr);
}

TEST_F (AmountPanel, ReadsAFullStopUnderACommaLocale)
{
    const kest::test::CommaLocale comma;
    // The test is skipped when the platform offers no comma-decimal locale, since it could not
    // tell a full stop read under that locale from the default case.
    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale";

    auto& panel = openForRouteThree();
    apply (panel, "12.5");
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.125f);
}
} // namespace

namespace
{
// In a window, so that the focus moves as the keys go.
class AmountPanelFocus : public AmountPanel
{
protected:
    void press (int keyCode)
    {
        ASSERT_NE (editor->getPeer(), nullptr);
        // Keys go through the window peer, so they follow the real focus. That is why the test
        // first adds the editor to the desktop.
        editor->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        // The text box answers Return and Escape through a posted message.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
};

TEST_F (AmountPanelFocus, TheValueBoxTakesTheKeysAndTheFocusGoesBackToWhereItWas)
{
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& opener = routeTarget (0);
    opener.grabKeyboardFocus();
    ASSERT_TRUE (opener.hasKeyboardFocus (false));

    auto& panel = openForRouteThree();
    // Opening the panel moves the focus from the route's target combo into the value box.
    ASSERT_TRUE (panel.getValueBox().hasKeyboardFocus (false));

    // Escape closes without applying.
    panel.getValueBox().setText ("40", juce::dontSendNotification);
    // Escape closes without applying "40" and returns the focus to the target combo.
    press (juce::KeyPress::escapeKey);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.15f);
    EXPECT_TRUE (opener.hasKeyboardFocus (false));

    // Return applies.
    KestEditorTestAccess::showRouteAmountPanel (*editor, 2);
    ASSERT_TRUE (panel.getValueBox().hasKeyboardFocus (false));
    panel.getValueBox().setText ("40", juce::dontSendNotification);
    // Return applies "40" as 0.4, closes the panel, and again returns the focus to the combo.
    press (juce::KeyPress::returnKey);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FLOAT_EQ (routeValue (2, RouteField::depth), 0.4f);
    EXPECT_TRUE (opener.hasKeyboardFocus (false));
}
} // namespace
