/*
 * Checks how the editor's overlays and pages open, close and cover one another. The wavetable
 * editor, modulation workshop and morph panel are created and deleted, so they are tracked by
 * whether their accessor returns a pointer. The settings, Reese, save, filter+fx and route amount
 * pages are tracked by visibility. Covering packs both into one comparable value, and the table
 * test checks it before and after each opener. Several closes go through the message queue, so
 * clicks are followed by a short dispatch loop, and some tests stop short of it to check the state
 * in between.
 */
#include "editor/KestEditor.h"
#include "support/EditorFixture.h"
#include "sounddesign/routing/RouteAmountPanel.h"

#include <gtest/gtest.h>

namespace
{
using Box = juce::Rectangle<int>;

// Runs the message loop for up to 20 ms, long enough for calls posted by the editor, such as
// deferred closes, to run.
void runPostedCalls()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// What covers the canvas at one moment: the overlays that exist and the pages that show.
struct Covering
{
    // Overlays count as present when they exist; pages count only when visible, since they are
    // kept hidden between openings.
    bool drawing = false, workshop = false, morph = false;
    bool settings = false, reese = false, save = false, filterFx = false;
    bool amount = false; // the route amount popup

    // Defaulted equality lets EXPECT_EQ compare whole snapshots, and the operator<< below makes a
    // failure print every field.
    bool operator== (const Covering&) const = default;
};

std::ostream& operator<< (std::ostream& out, const Covering& c)
{
    return out << "drawing " << c.drawing << ", workshop " << c.workshop << ", morph " << c.morph << ", settings "
               << c.settings << ", Reese " << c.reese << ", save " << c.save << ", filter+fx " << c.filterFx << ", amount " << c.amount;
}

class EditorOverlays : public EditorFixture
{
protected:
    void click (const juce::String& id)
    {
        // JUCE's triggerClick posts the click instead of running it, so the dispatch loop is what
        // lets the button's handler run at all.
        component<juce::Button> (id).triggerClick();
        runPostedCalls();
    }

    juce::Component* shown (const juce::String& id)
    {
        auto* found = findComponentById (*editor, id);
        // Gives null both when no component has the ID and when it exists but is hidden.
        return found != nullptr && found->isVisible() ? found : nullptr;
    }

    Covering covering()
    {
        auto& e = *editor;
        // The brace order follows the field order of Covering: drawing, workshop, morph, then the
        // five pages.
        return { KestEditorTestAccess::drawingOverlay (e) != nullptr, KestEditorTestAccess::modulationWorkshop (e) != nullptr,
                 KestEditorTestAccess::morphPanel (e) != nullptr,     shown ("settingsPanel") != nullptr,
                 shown ("reesePanel") != nullptr,                     shown ("userSavePanel") != nullptr,
                 shown ("filterFxPanel") != nullptr,                  shown ("routeAmountPanel") != nullptr };
    }

    // The route amount popup, made on its first opening for the default sound's first route.
    juce::Component& amountPanel()
    {
        // Opens the amount popup for route 0 only when none exists, so later calls return the same
        // panel. The exception makes the test fail loudly instead of dereferencing null.
        if (KestEditorTestAccess::routeAmountPanel (*editor) == nullptr)
            KestEditorTestAccess::showRouteAmountPanel (*editor, 0);
        if (auto* panel = KestEditorTestAccess::routeAmountPanel (*editor))
            return *panel;
        throw std::runtime_error ("the first route opens no amount panel");
    }

    // Index among the canvas's children: a later one lies above an earlier one.
    int order (juce::Component& c) { return KestEditorTestAccess::canvas (*editor).getIndexOfChildComponent (&c); }
};
} // namespace

TEST_F (EditorOverlays, SettingsButtonTogglesThePageAndItsOwnState)
{
    openEditor();
    auto& button = component<juce::Button> ("settingsButton");

    click ("settingsButton");
    auto& page = component ("settingsPanel");
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (button.getToggleState());
    // The page covers the whole 1380 by 940 canvas.
    EXPECT_EQ (page.getBounds(), Box (0, 0, 1380, 940));
    EXPECT_EQ (page.getTitle(), "Settings");

    click ("settingsButton");
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (button.getToggleState());

    // The page is kept between openings, and its own "Close" and Escape hide it the same way.
    click ("settingsButton");
    // The second opening reuses the same page object instead of building a new one.
    EXPECT_EQ (&component ("settingsPanel"), &page);
    click ("closeSettings");
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (button.getToggleState());
    click ("settingsButton");
    // keyPressed returns true when the page consumes Escape.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.isVisible());
}

TEST_F (EditorOverlays, PagesLeftOpenBeneathShowAgainWhenTheNewerOneCloses)
{
    openEditor();
    click ("filterFxButton");
    auto& filterFx = component ("filterFxPanel");
    ASSERT_TRUE (filterFx.isVisible());

    click ("settingsButton");
    auto& settings = component ("settingsPanel");
    EXPECT_TRUE (filterFx.isVisible());
    // Settings was added after filter+fx, so it lies above it, while filter+fx stays visible
    // underneath.
    EXPECT_GT (order (settings), order (filterFx));

    click ("settingsButton");
    EXPECT_TRUE (filterFx.isVisible());
    EXPECT_FALSE (settings.isVisible());

    // The workshop over it, then its "Done".
    click ("expandAmp");
    ASSERT_NE (KestEditorTestAccess::modulationWorkshop (*editor), nullptr);
    EXPECT_TRUE (filterFx.isVisible());
    click ("closeModulation");
    EXPECT_EQ (KestEditorTestAccess::modulationWorkshop (*editor), nullptr);
    EXPECT_TRUE (filterFx.isVisible());
}

TEST_F (EditorOverlays, ReeseHidesTheSettingsPageButLeavesItsButtonOn)
{
    openEditor();
    click ("settingsButton");
    click ("reeseButton");
    EXPECT_FALSE (component ("settingsPanel").isVisible());
    EXPECT_TRUE (component ("reesePanel").isVisible());
    // The page is hidden, but its toggle stays on.
    EXPECT_TRUE (component<juce::Button> ("settingsButton").getToggleState());

    // The button still believes the page is open; its next press shows it again.
    click ("settingsButton");
    EXPECT_FALSE (component ("reesePanel").isVisible());
    EXPECT_TRUE (component ("settingsPanel").isVisible());
}

TEST_F (EditorOverlays, EachOpenerClosesHidesOrLeavesTheOthersByItsRule)
{
    enum class Start { workshop, drawing, morph };
    struct Case
    {
        const char* opener;
        Start start;
        Covering before; // the overlay of start, plus the pages shown before the opener
        Covering after;
    };
    // Every page is shown and no overlay is present; with then sets exactly one overlay flag for
    // the starting case.
    const Covering pages { false, false, false, true, true, true, true, true };
    const auto with = [] (Covering c, Start s)
    {
        c.workshop = s == Start::workshop;
        c.drawing = s == Start::drawing;
        c.morph = s == Start::morph;
        return c;
    };
    // Example: "expandLfo" over the morph panel deletes the panel, opens the workshop and hides
    // every page except filter+fx. The settingsButton-over-drawing row starts with settings hidden
    // (seven values, with amount left at false), so the press shows the page; it also hides Reese
    // and the amount popup.
    const Case cases[] {
        // opener       start            before                          after: drawing workshop morph settings Reese save fx amount
        { "expandLfo", Start::morph, with (pages, Start::morph), { false, true, false, false, false, false, true, false } },
        { "expandLfo", Start::drawing, with (pages, Start::drawing), { false, true, false, false, false, false, true, false } },
        { "expandA", Start::workshop, with (pages, Start::workshop), { true, false, false, true, true, true, true, true } },
        { "expandA", Start::morph, with (pages, Start::morph), { true, false, false, true, true, true, true, true } },
        { "morphB", Start::drawing, with (pages, Start::drawing), { false, false, true, false, true, false, true, true } },
        { "morphB", Start::workshop, with (pages, Start::workshop), { false, false, true, false, true, false, true, true } },
        { "settingsButton", Start::drawing, with ({ false, false, false, false, true, true, true }, Start::drawing),
          { false, false, false, true, false, true, true, false } },
        { "settingsButton", Start::morph, with (pages, Start::morph), { false, false, false, false, false, true, true, true } },
        { "reeseButton", Start::workshop, with (pages, Start::workshop), { false, false, false, false, true, false, true, true } },
        { "reeseButton", Start::morph, with (pages, Start::morph), { false, false, false, false, true, false, true, true } },
        { "filterFxButton", Start::drawing, with (pages, Start::drawing), { false, false, false, false, false, true, true, true } },
        { "filterFxButton", Start::morph, with (pages, Start::morph), { false, false, false, false, false, true, true, true } },
        { "savePatch", Start::workshop, with (pages, Start::workshop), { false, true, false, false, false, true, true, true } },
        { "savePatch", Start::drawing, with (pages, Start::drawing), { false, false, false, false, false, true, true, true } },
        { "savePatch", Start::morph, with (pages, Start::morph), { false, false, false, false, false, true, true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.opener) + " over start " + juce::String (static_cast<int> (c.start)));
        openEditor();
        // Made on their first opening.
        click ("settingsButton");
        click ("savePatch");

        // The workshop comes from the mod envelope's expand button, the wavetable editor from
        // oscillator B's expand button, and the morph panel from oscillator A's morph button.
        click (c.start == Start::workshop ? "expandMod" : c.start == Start::drawing ? "expandB" : "morphA");
        component ("settingsPanel").setVisible (c.before.settings);
        component ("reesePanel").setVisible (c.before.reese);
        component ("userSavePanel").setVisible (c.before.save);
        component ("filterFxPanel").setVisible (c.before.filterFx);
        amountPanel().setVisible (c.before.amount);
        // A failed ASSERT ends the whole test, not just this row.
        ASSERT_EQ (covering(), c.before);

        auto* savePanelBefore = KestEditorTestAccess::userSavePanel (*editor);
        click (c.opener);
        EXPECT_EQ (covering(), c.after);
        if (juce::String (c.opener) == "savePatch")
        {
            // Saving replaces the save page with a new object, so the pointer taken before the
            // click differs.
            EXPECT_NE (KestEditorTestAccess::userSavePanel (*editor), savePanelBefore);
        }
        // Each row starts from a fresh editor.
        closeEditor();
    }
}

TEST_F (EditorOverlays, ExpandOnAnOscillatorShowsItsViewInsideOneWavetableEditor)
{
    auto& e = openEditor();
    auto& waveA = component<WaveView> ("waveA");
    auto& canvas = KestEditorTestAccess::canvas (e);
    const auto viewOrder = order (waveA);

    click ("expandA");
    auto* overlay = KestEditorTestAccess::drawingOverlay (e);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getComponentID(), "waveWorkshop");
    EXPECT_EQ (overlay->getBounds(), Box (0, 0, 1380, 940));
    // The view is reparented into the overlay, not copied.
    EXPECT_EQ (waveA.getParentComponent(), overlay);

    // A second press changes nothing, and a layout pass leaves the view where the overlay put it.
    const auto insideBounds = waveA.getBounds();
    click ("expandA");
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (e), overlay);
    // Resizing runs a layout pass; the view must stay in the overlay with the bounds the overlay
    // gave it.
    e.setSize (1500, 1000);
    EXPECT_EQ (waveA.getParentComponent(), overlay);
    EXPECT_EQ (waveA.getBounds(), insideBounds);

    click ("closeDrawing");
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (e), nullptr);
    EXPECT_EQ (waveA.getParentComponent(), &canvas);
    EXPECT_TRUE (waveA.isVisible());
    // After closing, the view is back in the canvas at its regular place in the default layout.
    EXPECT_EQ (waveA.getBounds(), Box (242, 115, 537, 126));
    // Back at its place among the canvas's children, beneath the panels and the wire layer.
    EXPECT_EQ (order (waveA), viewOrder);
    EXPECT_LT (order (waveA), order (component ("wireOverlay")));
}

TEST_F (EditorOverlays, ExpandOnTheMotionSourceOpensTheWorkshopOnItsSlot)
{
    struct Case
    {
        const char* button;
        int lfoItem, envItem, slot;
        const char* title;
    };
    // The LFO button follows lfoSelect: item 1 edits slot 0 ("LFO 1") and item 4 edits slot 3
    // ("Sequencer"). The mod envelope button with envSelect item 2 edits slot 5, and the amp
    // button edits slot 6 in the case shown.
    for (const auto& c : { Case { "expandLfo", 1, 1, 0, "LFO 1" }, Case { "expandLfo", 4, 1, 3, "Sequencer" },
                           Case { "expandMod", 1, 2, 5, "Mod envelope 2" }, Case { "expandAmp", 1, 1, 6, "Amp envelope" } })
    {
        SCOPED_TRACE (c.button);
        auto& e = openEditor();
        component<juce::ComboBox> ("lfoSelect").setSelectedId (c.lfoItem, juce::sendNotificationSync);
        component<juce::ComboBox> ("envSelect").setSelectedId (c.envItem, juce::sendNotificationSync);
        click (c.button);
        auto* workshop = KestEditorTestAccess::modulationWorkshop (e);
        ASSERT_NE (workshop, nullptr);
        EXPECT_EQ (workshop->getEditedSource(), c.slot);
        EXPECT_EQ (workshop->getComponentID(), "modulationWorkshop");
        EXPECT_EQ (workshop->getTitle(), c.title);
        EXPECT_EQ (workshop->getBounds(), Box (0, 0, 1380, 940));
        closeEditor();
    }
}

TEST_F (EditorOverlays, ExpandOnTheLfoViewDeletesAnOpenMorphPanelFirst)
{
    auto& e = openEditor();
    click ("morphA");
    // A SafePointer turns null when the panel is deleted, which tells deletion apart from mere
    // hiding.
    const juce::Component::SafePointer<MorphPanel> morph (KestEditorTestAccess::morphPanel (e));
    ASSERT_NE (morph.getComponent(), nullptr);
    EXPECT_EQ (morph->getComponentID(), "morphPanel");

    click ("expandLfo");
    // Opening the workshop deleted the morph panel rather than only hiding it.
    EXPECT_EQ (morph.getComponent(), nullptr);
    ASSERT_NE (KestEditorTestAccess::modulationWorkshop (e), nullptr);
    EXPECT_EQ (KestEditorTestAccess::modulationWorkshop (e)->getEditedSource(), 0);

    // The morph panel's own "Done" deletes it later, through the message queue.
    click ("closeModulation");
    click ("morphB");
    auto* panel = KestEditorTestAccess::morphPanel (e);
    ASSERT_NE (panel, nullptr);
    // triggerClick only posts the click, so "Done" has not acted yet. Escape is then consumed too,
    // yet the panel survives until the queue runs.
    component<juce::Button> ("closeMorph").triggerClick();
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (KestEditorTestAccess::morphPanel (e), panel);
    runPostedCalls();
    EXPECT_EQ (KestEditorTestAccess::morphPanel (e), nullptr);
}

TEST_F (EditorOverlays, APostedCloseClosesOnlyTheOverlayThatAskedForIt)
{
    auto& e = openEditor();
    click ("expandLfo");
    auto* workshop = KestEditorTestAccess::modulationWorkshop (e);
    ASSERT_NE (workshop, nullptr);
    // Escape posts the workshop's close instead of closing it at once.
    ASSERT_TRUE (workshop->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    // Before the queue runs, the user's next press opens a wavetable editor in its place.
    component<juce::Button> ("expandB").onClick();
    ASSERT_EQ (KestEditorTestAccess::modulationWorkshop (e), nullptr);
    runPostedCalls();
    // The posted close belonged to the workshop, so it leaves the newer wavetable editor open.
    EXPECT_NE (KestEditorTestAccess::drawingOverlay (e), nullptr);
}

TEST_F (EditorOverlays, ClosingRequestsThatOutliveTheEditorDoNothingStress)
{
    for (int round = 0; round < 10; ++round)
    {
        auto& e = openEditor();
        // Rounds cycle through the three overlays: 0, 3, 6 and 9 use the workshop, 1, 4 and 7 the
        // wavetable editor, and 2, 5 and 8 the morph panel.
        const auto which = round % 3;
        click (which == 0 ? "expandLfo" : which == 1 ? "expandA" : "morphB");
        // Done, Escape, then the window closes before the queue runs.
        if (which == 0)
        {
            // onClose and Escape both run before the editor closes, leaving posted closes that
            // only run after the editor is gone.
            KestEditorTestAccess::modulationWorkshop (e)->onClose();
            KestEditorTestAccess::modulationWorkshop (e)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else if (which == 1)
        {
            KestEditorTestAccess::drawingOverlay (e)->onClose();
            KestEditorTestAccess::drawingOverlay (e)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            KestEditorTestAccess::morphPanel (e)->onClose();
        }
        closeEditor();
        runPostedCalls();
    }
    // Every editor made in the loop has left the theme observers.
    EXPECT_TRUE (themeObservers.isEmpty());
}

TEST_F (EditorOverlays, PagesCarryTheirHeadingsAsAccessibleTitles)
{
    auto& e = openEditor();
    click ("settingsButton");
    EXPECT_EQ (component ("settingsPanel").getTitle(), "Settings");
    EXPECT_EQ (component ("reesePanel").getTitle(), "Reese / unison");
    EXPECT_EQ (component ("filterFxPanel").getTitle(), "Filter + FX");
    click ("expandB");
    // The overlay's title names both the oscillator and the part being edited.
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (e)->getTitle(), "OSCILLATOR B / WAVETABLE EDITOR");
    click ("morphA");
    EXPECT_EQ (KestEditorTestAccess::morphPanel (e)->getTitle(), "OSCILLATOR A / MORPH");
}

// The focus rules need the editor in a window, as a host shows it. Other test processes share the
// virtual display and may take its focus whenever window events are dispatched, so presses and
// clicks here run at once and only posted closing calls go through the queue.
class EditorOverlayFocus : public EditorOverlays
{
protected:
    void showInWindow()
    {
        openEditor();
        // Adding the editor to the desktop with no style flags gives it a peer, which keyboard
        // focus and handleKeyPress need.
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void press (const juce::KeyPress& key)
    {
        // A gtest ASSERT inside a void helper returns from the helper only, so the calling test
        // goes on after this failure.
        ASSERT_NE (editor->getPeer(), nullptr);
        editor->getPeer()->handleKeyPress (key);
    }

    // Runs the handler synchronously instead of through triggerClick's posted message;
    // NullCheckedInvocation does nothing when onClick is empty.
    void clickAtOnce (const juce::String& id) { juce::NullCheckedInvocation::invoke (component<juce::Button> (id).onClick); }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }
};

TEST_F (EditorOverlayFocus, AnOpenedOverlayHoldsTheFocusAndTabStaysInsideIt)
{
    struct Case
    {
        const char* opener;
        const char* overlay;
    };
    for (const auto& c : { Case { "settingsButton", "settingsPanel" }, Case { "expandLfo", "modulationWorkshop" },
                           Case { "expandA", "waveWorkshop" }, Case { "morphB", "morphPanel" }, Case { "reeseButton", "reesePanel" } })
    {
        SCOPED_TRACE (c.opener);
        showInWindow();
        clickAtOnce (c.opener);
        auto& overlay = component (c.overlay);
        // hasKeyboardFocus (true) accepts focus on the overlay itself or on any of its children.
        ASSERT_TRUE (overlay.hasKeyboardFocus (true));

        for (int step = 0; step < 6; ++step)
        {
            // step % 3 == 2 makes steps 2 and 5 Shift+Tab and the rest Tab, so focus is pushed in
            // both directions.
            press (juce::KeyPress (juce::KeyPress::tabKey, step % 3 == 2 ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys(), 0));
            ASSERT_NE (focused(), nullptr);
            // Each step must land on the overlay or a descendant; the message names the component
            // that escaped.
            EXPECT_TRUE (overlay.isParentOf (focused()) || focused() == &overlay)
                << "step " << step << " landed on " << focused()->getComponentID() << " " << focused()->getTitle();
        }
        closeEditor();
    }
}

TEST_F (EditorOverlayFocus, ClosingGivesTheFocusBackToTheButtonThatOpenedIt)
{
    struct Case
    {
        const char* opener;
        const char* overlay;
    };
    for (const auto& c : { Case { "settingsButton", "settingsPanel" }, Case { "expandAmp", "modulationWorkshop" },
                           Case { "expandB", "waveWorkshop" }, Case { "morphA", "morphPanel" }, Case { "reeseButton", "reesePanel" },
                           Case { "filterFxButton", "filterFxPanel" } })
    {
        SCOPED_TRACE (c.opener);
        showInWindow();
        clickAtOnce (c.opener);
        auto& opener = component (c.opener);
        // The filter and effects page only comes to the front; a click gives it the focus.
        component (c.overlay).grabKeyboardFocus();
        // Focus has really left the opener, so the check after closing shows a genuine return.
        ASSERT_FALSE (opener.hasKeyboardFocus (false));

        press (juce::KeyPress (juce::KeyPress::escapeKey));
        // Lets the posted close run; the 5 ms loop is kept short because other processes on the
        // display may take the focus.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        auto* left = findComponentById (*editor, c.overlay);
        // The overlay has either been deleted or is no longer showing.
        EXPECT_TRUE (left == nullptr || ! left->isShowing());
        EXPECT_TRUE (opener.hasKeyboardFocus (false));
        closeEditor();
    }
}
