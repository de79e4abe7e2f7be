/*
 * Exercises the filter and effects page inside the editor, mostly its connect row: a source list,
 * a list of effect targets and a button that writes a modulation route into the processor's
 * parameters and reports the outcome in a label. The fixture sets route parameters directly and
 * counts routes by reading raw parameter values back through resolveRouteDestination, so the
 * checks do not rest on the page's own state. Further tests cover Escape and the Oscillators
 * button closing the page, keyboard traversal staying inside it, and the painted frames.
 */
#include "editor/panels/FilterFxPanel.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "support/EditorFixture.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

namespace
{
class FilterFxPage : public EditorFixture
{
protected:
    FilterFxPanel& page() { return component<FilterFxPanel> ("filterFxPanel"); }
    juce::String message() { return component<juce::Label> ("fxModMessage").getText(); }

    void setRoute (int route, RouteField field, float value)
    {
        // Converts the plain value to the parameter's normalised range and notifies, so listeners
        // react as they would to a host change.
        auto* parameter = processor.parameterObjects[static_cast<size_t> (routeFieldParameter (route, field))];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void clearRoutes()
    {
        // A source of 0 lies outside the 1 to 14 ids the source list offers.
        for (int r = 0; r < kRouteCount; ++r)
            setRoute (r, RouteField::source, 0.0f);
    }

    // Routes that drive the parameter from the source.
    int routesConnecting (int source, int parameter)
    {
        // Reads one route field as its plain value; the four destination fields resolve together
        // to a single parameter index.
        const auto value = [this] (int r, RouteField f) { return processor.rawParameterValues[static_cast<size_t> (routeFieldParameter (r, f))]->load(); };
        int count = 0;
        for (int r = 0; r < kRouteCount; ++r)
            if (static_cast<int> (value (r, RouteField::source)) == source
                && resolveRouteDestination (value (r, RouteField::destination), value (r, RouteField::cfDestination),
                                            value (r, RouteField::interactionDestination), value (r, RouteField::fxDestination)) == parameter)
                ++count;
        return count;
    }

    void connect (int source, int targetItem)
    {
        // Synchronous notification, so any selection handlers have run before the button's
        // handler.
        component<juce::ComboBox> ("fxModSource").setSelectedId (source, juce::sendNotificationSync);
        component<juce::ComboBox> ("fxModTarget").setSelectedId (targetItem, juce::sendNotificationSync);
        // Calling onClick directly runs the connect at once rather than through the message loop.
        component<juce::Button> ("fxModConnect").onClick();
    }
};
} // namespace

TEST_F (FilterFxPage, TheConnectRowListsEverySourceAndTheTwentyEffectTargets)
{
    openEditor();
    auto& sources = component<juce::ComboBox> ("fxModSource");
    auto& targets = component<juce::ComboBox> ("fxModTarget");

    // Source ids run from 1 to 14 and target ids from 61 to 80, one per item.
    ASSERT_EQ (sources.getNumItems(), 14);
    EXPECT_EQ (sources.getItemText (0), "LFO 1");
    EXPECT_EQ (sources.getItemId (13), 14);
    EXPECT_EQ (sources.getItemText (13), "Mod envelope 2");
    ASSERT_EQ (targets.getNumItems(), 20);
    EXPECT_EQ (targets.getItemId (0), 61);
    EXPECT_EQ (targets.getItemText (0), "Filter 1 cutoff Hz");
    EXPECT_EQ (targets.getItemId (19), 80);
    EXPECT_EQ (targets.getItemText (19), "Reverb mix");
    EXPECT_EQ (sources.getSelectedId(), 1);
    EXPECT_EQ (targets.getSelectedId(), 61);
    EXPECT_TRUE (message().isEmpty());
}

TEST_F (FilterFxPage, ConnectingAPairTwiceReportsTheSameRouteAndAddsOne)
{
    openEditor();
    clearRoutes();
    // Route 0 is taken, so the first free route is index 1, reported as route 2.
    setRoute (0, RouteField::source, 3.0f);

    // LFO 2 to "Delay mix", position 76.
    constexpr int lfo2 = 5;
    connect (lfo2, 77);
    const juce::String expected = "Connected to route 2. Edit amount in the modulation matrix.";
    EXPECT_EQ (message(), expected);
    EXPECT_EQ (routesConnecting (lfo2, param::delayMix), 1);
    EXPECT_EQ (processor.rawParameterValues[param::fxDst2]->load(), 17.0f);

    // The same pair again finds the existing route: the message repeats, the count stays 1 and
    // route 3's source stays 0.
    connect (lfo2, 77);
    EXPECT_EQ (message(), expected);
    EXPECT_EQ (routesConnecting (lfo2, param::delayMix), 1);
    EXPECT_EQ (processor.rawParameterValues[param::src3]->load(), 0.0f);

    // Screen readers, which reach only components in a window, read the outcome as the label's name.
    editor->addToDesktop (0);
    page().setVisible (true);
    auto* handler = component<juce::Label> ("fxModMessage").getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getTitle(), expected);
}

TEST_F (FilterFxPage, WithEveryRouteInUseNothingChanges)
{
    openEditor();
    // Every route gets a source from 1 to 14, never 0, so no route is free.
    for (int r = 0; r < kRouteCount; ++r)
        setRoute (r, RouteField::source, 1.0f + static_cast<float> (r % 14));
    const auto before = processor.captureRouteSnapshot();

    connect (14, 80);
    EXPECT_EQ (message(), "All routes occupied.");
    // The whole route snapshot is unchanged and no undo step was recorded.
    EXPECT_EQ (processor.captureRouteSnapshot().values, before.values);
    EXPECT_FALSE (processor.canUndoRouteEdit());
}

TEST_F (FilterFxPage, EscapeAndOscillatorsCloseThroughTheEditorAndEscapeIsConsumedAlone)
{
    FilterFxPanel alone (processor);
    // Even with no editor around it the page consumes Escape, while other keys pass on.
    EXPECT_TRUE (alone.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (alone.keyPressed (juce::KeyPress ('a')));

    openEditor();
    component<juce::Button> ("filterFxButton").onClick();
    ASSERT_TRUE (page().isVisible());
    EXPECT_TRUE (page().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page().isVisible());

    component<juce::Button> ("filterFxButton").onClick();
    ASSERT_TRUE (page().isVisible());
    auto& oscillators = component<juce::TextButton> ("closeFilterFx");
    EXPECT_EQ (oscillators.getButtonText(), "Oscillators");
    oscillators.onClick();
    EXPECT_FALSE (page().isVisible());
}

TEST_F (FilterFxPage, TabReachesTheConnectRowWithoutLeavingThePage)
{
    openEditor();
    EXPECT_TRUE (page().isKeyboardFocusContainer());

    juce::StringArray ids;
    // Every component the traverser can reach must lie inside the page, so Tab never leaves it.
    for (auto* c : page().createKeyboardFocusTraverser()->getAllComponents (&page()))
    {
        EXPECT_TRUE (page().isParentOf (c)) << c->getComponentID();
        ids.addIfNotAlreadyThere (c->getComponentID());
    }
    for (const auto* id : { "fxModSource", "fxModTarget", "fxModConnect", "closeFilterFx", "filter1Cutoff", "verbMix" })
        EXPECT_TRUE (ids.contains (id)) << id << " in " << ids.joinIntoString (", ");
}

TEST_F (FilterFxPage, PaintsTheBackgroundAndTheTwoFilterFrames)
{
    openEditor();
    const ComponentSnapshot shot (page());

    // Points outside both frames and in the gap between them.
    EXPECT_TRUE (shot.pixelsAre ({ { 8, 130 }, { 568, 130 }, { 250, 45 }, { 1125, 130 }, { 1126, 764 } }, palette::background));
    // Inside the frames (16, 49, 544, 163) and (576, 49, 544, 163), clear of their controls.
    EXPECT_TRUE (shot.pixelsAre ({ { 19, 150 }, { 553, 150 }, { 579, 150 }, { 1113, 150 } }, palette::panel));
    // Their one-pixel outlines on the frames' own edge pixels.
    EXPECT_TRUE (shot.pixelsAre ({ { 16, 130 }, { 559, 130 }, { 250, 49 }, { 250, 211 }, { 576, 130 }, { 1119, 130 }, { 810, 49 } },
                                 palette::outline));
}
