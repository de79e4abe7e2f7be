/*
 * Drives an open editor's route target boxes and mute buttons and checks what lands in the
 * processor's route parameters and undo history. Each test changes a box or button, or sets a
 * parameter from outside, then reads the field values back through the fixture. Where the editor
 * must catch up first, the test calls tick(). The undo and redo buttons are clicked directly, and
 * their enabled state is compared with what the processor reports.
 */
#include "editor/routing/RoutingFixture.h"
#include "sounddesign/routing/RouteTargetItems.h"
#include "support/HostEventRecorder.h"

namespace
{
using RouteTargets = RoutingFixture;

TEST_F (RouteTargets, EachChoiceIsOneUndoStepAndUndoShowsTheRestoredTargetAtOnce)
{
    // Kept to show that a choice written through the C-F field leaves the main destination as it
    // was, and that undo brings it back.
    const float mainBefore = routeValue (1, RouteField::destination);
    const int itemBefore = routeTarget (1).getSelectedId();

    // Item 37 is expected to write 13 into the C-F field, zero the interaction and effect fields
    // and leave the main field alone. The synchronous notification makes the write happen before
    // the checks.
    routeTarget (1).setSelectedId (37, juce::sendNotificationSync);
    EXPECT_EQ (routeValue (1, RouteField::cfDestination), 13.0f);
    EXPECT_EQ (routeValue (1, RouteField::interactionDestination), 0.0f);
    EXPECT_EQ (routeValue (1, RouteField::fxDestination), 0.0f);
    EXPECT_EQ (routeValue (1, RouteField::destination), mainBefore);

    // A second choice moves the route back to the main field, setting it to 1 and clearing the C-F
    // field, as an undo step of its own.
    routeTarget (1).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (routeValue (1, RouteField::destination), 1.0f);
    EXPECT_EQ (routeValue (1, RouteField::cfDestination), 0.0f);

    // The undo and redo buttons' enabled state is read only after a tick lets the editor refresh.
    tick();
    auto& undo = component<juce::TextButton> ("routingUndo");
    auto& redo = component<juce::TextButton> ("routingRedo");
    ASSERT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    // There is no tick between undo and the checks, so the restored item must show straight away.
    undo.onClick();
    EXPECT_EQ (routeTarget (1).getSelectedId(), 37);
    EXPECT_EQ (routeValue (1, RouteField::destination), mainBefore);
    EXPECT_TRUE (redo.isEnabled());

    // A second undo returns to the item from before the test, and the history is then empty.
    undo.onClick();
    EXPECT_EQ (routeTarget (1).getSelectedId(), itemBefore);
    EXPECT_FALSE (undo.isEnabled());

    // Two redos replay both choices in order, ending on item 2 with the main field at 1.
    redo.onClick();
    redo.onClick();
    EXPECT_EQ (routeTarget (1).getSelectedId(), 2);
    EXPECT_EQ (routeValue (1, RouteField::destination), 1.0f);
}

TEST_F (RouteTargets, TheRowsFollowTheParametersWithoutWritingAny)
{
    setPlain (param::fxDst3, 3.0f);
    setPlain (param::extDst3, 5.0f);
    setPlain (param::src4, 1.0f);
    setPlain (param::extDst4, 24.0f); // oscillator E's level
    setPlain (param::eEnabled, 0.0f);
    setPlain (param::cEnabled, 1.0f);

    // Recorded from here on, so only what the editor does during the tick is checked for parameter
    // writes.
    HostEventRecorder host (processor);
    tick();
    for (const auto& event : host.events)
        EXPECT_NE (event.kind, HostEventRecorder::set) << event;

    // The rows reflect the effect and extra destination fields set above, read without writing
    // back.
    EXPECT_EQ (routeTarget (2).getSelectedId(), 63);
    // Route 4's target is oscillator E's level while E is disabled, so the row keeps the route and
    // explains it in the tooltip.
    EXPECT_EQ (routeTarget (3).getSelectedId(), 48);
    EXPECT_EQ (routeTarget (3).getTooltip(), "Target oscillator is removed. Route retained; re-add the oscillator to resume.");
    EXPECT_EQ (routeTarget (0).getTooltip(), "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.");

    for (const auto* id : { "aModSource", "bModSource" })
    {
        auto& selector = component<juce::ComboBox> (id);
        // The carrier letter is the selector id's first character upper-cased, for example
        // "aModSource" gives "A".
        const juce::String carrier = juce::String (id).substring (0, 1).toUpperCase();
        EXPECT_EQ (selector.getItemText (3), "E > " + carrier + " (removed)");
        EXPECT_EQ (selector.getItemText (1), "C > " + carrier);
    }
}

TEST_F (RouteTargets, AMuteButtonIsOneUndoStepAndOffOnlyWhileTheRouteHasASource)
{
    tick();
    // A route with no source has nothing to mute, so its button is disabled.
    EXPECT_FALSE (routeMute (0).isEnabled());

    // connectModulation returns the index of the route it filled, here route 0.
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    tick();
    ASSERT_TRUE (routeMute (0).isEnabled());
    EXPECT_FALSE (routeMute (0).getToggleState());

    routeMute (0).onClick();
    // One click writes 1 to the mute field, and undo returns it to 0 as a single step.
    EXPECT_EQ (routeValue (0, RouteField::mute), 1.0f);
    EXPECT_TRUE (routeMute (0).getToggleState());

    component<juce::TextButton> ("routingUndo").onClick();
    EXPECT_EQ (routeValue (0, RouteField::mute), 0.0f);
    EXPECT_FALSE (routeMute (0).getToggleState());
}

TEST_F (RouteTargets, AnABSwitchShowsTheRestoredSlotsRoutesWithoutATick)
{
    // B is the working slot: give it a route, then go back to A, which has none.
    ASSERT_EQ (processor.connectModulation (1, param::bFold), 0);
    routeTarget (0).setSelectedId (37, juce::sendNotificationSync);
    processor.setRouteParameter (param::mute1, 1.0f);
    tick();
    // The route on B is muted before the switch, so the checks below show that nothing of it
    // carries over to A.
    ASSERT_TRUE (routeMute (0).getToggleState());

    // No tick follows the switch: the rows must already show A's routes.
    component<juce::TextButton> ("compareA").onClick();

    EXPECT_EQ (routeValue (0, RouteField::source), 0.0f);
    // The target box must show the item derived from A's four destination fields, whatever they
    // hold.
    EXPECT_EQ (routeTarget (0).getSelectedId(),
               routeTargetItemForFields (routeValue (0, RouteField::destination), routeValue (0, RouteField::cfDestination),
                                         routeValue (0, RouteField::interactionDestination), routeValue (0, RouteField::fxDestination)));
    EXPECT_FALSE (routeMute (0).getToggleState());
    EXPECT_FALSE (routeMute (0).isEnabled());
    // The undo buttons follow the processor's history after the switch.
    EXPECT_EQ (component<juce::TextButton> ("routingUndo").isEnabled(), processor.canUndoRouteEdit());
    EXPECT_EQ (component<juce::TextButton> ("routingRedo").isEnabled(), processor.canRedoRouteEdit());
}
} // namespace
