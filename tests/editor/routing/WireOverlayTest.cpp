/*
 * Exercises the wire overlay, which draws each connected route as a wire with a label. The tests
 * cover depth drags on a label, label size when muted, hit-testing where strokes overlap, the wire
 * menu's items, and where a wire starts when its route is on another page. The Wires fixture reads
 * a route's geometry and feeds mouse events, built in canvas coordinates, to the overlay through
 * the editor's test access. Each gesture is a press, optional drags and a release. Routes are
 * created with connectModulation, whose return value is the route index the wire is then looked up
 * by.
 */
#include "editor/routing/RoutingFixture.h"
#include "engine/Bank.h"
#include "engine/routing/ModulationDestinations.h"

namespace
{
class Wires : public RoutingFixture
{
protected:
    WireGeometry geometry (int route)
    {
        // Left default when the route has no drawn wire. The EXPECT then records a failure naming
        // the route instead of aborting, so callers still get a value.
        WireGeometry wire;
        EXPECT_TRUE (KestEditorTestAccess::wireGeometry (*editor, route, wire)) << "route " << route;
        return wire;
    }

    void wireMouse (juce::Point<float> at, int kind, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        // Each event is built on the overlay component, so the canvas point is converted into its
        // local coordinates.
        KestEditorTestAccess::wireMouse (*editor, mouse (component ("wireOverlay"), at, mods), kind);
    }

    // Selects route r's wire with a press and release on its label.
    void selectWire (int route)
    {
        // The press and release land at the same point with no drag between them.
        const auto at = geometry (route).pill.getCentre();
        wireMouse (at, CableLayer::press);
        // The release carries no button modifiers, as a real button-up does.
        wireMouse (at, CableLayer::release, {});
        ASSERT_EQ (KestEditorTestAccess::selectedRoute (*editor), route);
    }
};

TEST_F (Wires, ADepthDragIsOneUndoStepOf150PixelsAWholeRange)
{
    // Route 0 starts at 0.15 depth, the value the two undos return to below.
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    showWiring (true);
    tick();

    const auto at = geometry (0).pill.getCentre();
    wireMouse (at, CableLayer::press);
    // The intermediate drag adds no undo step of its own; only the whole press-to-release gesture
    // counts.
    wireMouse (at - juce::Point<float> (0.0f, 40.0f), CableLayer::drag);
    wireMouse (at - juce::Point<float> (0.0f, 75.0f), CableLayer::drag);
    wireMouse (at - juce::Point<float> (0.0f, 75.0f), CableLayer::release, {});
    // Worked: 75 pixels up adds 0.5, taking the depth from 0.15 to 0.65.
    EXPECT_NEAR (routeValue (0, RouteField::depth), 0.65f, 1.0e-4f);
    EXPECT_EQ (KestEditorTestAccess::wireLabel (*editor, 0), "1: LFO 1 / 65.0%");

    // Far down is clamped at -100 %.
    wireMouse (at, CableLayer::press);
    // 400 pixels down would take the depth past -1, so it stops there.
    wireMouse (at + juce::Point<float> (0.0f, 400.0f), CableLayer::drag);
    wireMouse (at + juce::Point<float> (0.0f, 400.0f), CableLayer::release, {});
    EXPECT_EQ (routeValue (0, RouteField::depth), -1.0f);

    // Two undos step back through the two gestures: first to 0.65, then to the starting 0.15.
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_NEAR (routeValue (0, RouteField::depth), 0.65f, 1.0e-4f);
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_NEAR (routeValue (0, RouteField::depth), 0.15f, 1.0e-4f);
}

TEST_F (Wires, AMutedRoutesLabelIsWideAndSaysSo)
{
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    showWiring (true);
    // The unmuted label is 98 pixels wide; muting widens it to 168 for the suffix while the height
    // stays at 18.
    EXPECT_EQ (geometry (0).pill.getWidth(), 98.0f);

    processor.setRouteParameter (param::mute1, 1.0f);
    EXPECT_EQ (geometry (0).pill.getWidth(), 168.0f);
    EXPECT_EQ (geometry (0).pill.getHeight(), 18.0f);
    EXPECT_TRUE (KestEditorTestAccess::wireLabel (*editor, 0).endsWith (" [muted]"));
    // The description omits the mute state and gives the depth as a whole percentage.
    EXPECT_EQ (KestEditorTestAccess::wireDescription (*editor), "Route 1: LFO 1 to A scan, 15 %");
}

TEST_F (Wires, HiddenWiresTakeNoMouseButACableStillConnects)
{
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    showWiring (true);
    const auto pill = geometry (0).pill.getCentre();
    ASSERT_EQ (KestEditorTestAccess::wireAt (*editor, pill), 0);

    showWiring (false);
    EXPECT_EQ (component<juce::TextButton> ("showWiring").getButtonText(), "Show wiring");
    // Once hidden, the same point hits no wire (-1), so mouse events reach what lies beneath.
    EXPECT_EQ (KestEditorTestAccess::wireAt (*editor, pill), -1);

    // Dragging jack 2 onto the waveB control still writes route 1's source, 11, with wiring
    // hidden.
    dragCable (2, centreOf ("waveB"));
    EXPECT_EQ (routeValue (1, RouteField::source), 11.0f);
}

TEST_F (Wires, TheHigherRouteWinsWhereStrokesOverlapAndControlsKeepTheirMouse)
{
    // Two sources of the same jack to the same control: the strokes run 9 pixels apart.
    ASSERT_EQ (processor.connectModulation (1, param::aLevel), 0);
    // The second connection takes the next route index, 1, so its wire is the one expected to win
    // where the strokes cross.
    ASSERT_EQ (processor.connectModulation (5, param::aLevel), 1);
    component<juce::ComboBox> ("lfoSelect").setSelectedId (1, juce::sendNotificationSync);
    showWiring (true);

    const auto first = geometry (0), second = geometry (1);
    // Tests a point against a 10-pixel-wide stroke of the path, so points up to about 5 pixels off
    // the line count.
    const auto strokeHas = [] (const juce::Path& path, juce::Point<float> p)
    {
        juce::Path outline;
        juce::PathStrokeType (10.0f).createStrokedPath (outline, path, {}, 1.0f);
        return outline.contains (p, 1.0f);
    };

    int overlapsFound = 0;
    const float length = first.path.getLength();
    // Samples the first wire every 2 % of its length, skipping the first and last 2 %.
    for (float along = 0.02f; along < 0.98f; along += 0.02f)
    {
        const auto p = first.path.getPointAlongPath (length * along);
        // Only points inside the second stroke, outside both labels and where the overlay is the
        // topmost component count as overlaps. At each one, route 1 must be the wire hit.
        if (! strokeHas (second.path, p) || first.pill.contains (p) || second.pill.contains (p))
            continue;
        if (canvas().getComponentAt (p.roundToInt()) != &component ("wireOverlay"))
            continue;
        EXPECT_EQ (KestEditorTestAccess::wireAt (*editor, p), 1) << p.toString();
        ++overlapsFound;
    }
    // Guards against the loop skipping every point and passing without checking anything.
    EXPECT_GT (overlapsFound, 0);

    // Over the target control itself, away from the labels, the control keeps the mouse.
    const auto control = centreOf ("aLevel");
    ASSERT_FALSE (first.pill.contains (control));
    // Over the control's centre no wire is hit, and the canvas gives the point to the control or
    // one of its children.
    EXPECT_EQ (KestEditorTestAccess::wireAt (*editor, control), -1);
    auto* under = canvas().getComponentAt (control.roundToInt());
    EXPECT_TRUE (under == &component ("aLevel") || component ("aLevel").isParentOf (under));
}

TEST_F (Wires, APublicationDropsTheSelectionAndMakesAnEarlierMenuStale)
{
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    showWiring (true);
    selectWire (0);
    const auto picked = KestEditorTestAccess::pickedRoute (*editor);

    // Publishing a bank and ticking clears the selected wire.
    processor.setBank (0, makeEmptyBank());
    tick();
    EXPECT_EQ (KestEditorTestAccess::selectedRoute (*editor), -1);

    // Menu item 1 answered through a pick made before the publication leaves route 0 connected at
    // source 1.
    KestEditorTestAccess::wireMenuResult (*editor, picked, 1);
    EXPECT_EQ (routeValue (0, RouteField::source), 1.0f);

    // Picked again, the same menu item removes it.
    selectWire (0);
    // With a fresh pick, the same item disconnects route 0 (shown as "Route 1"), reports it in the
    // status line and clears the selection.
    KestEditorTestAccess::wireMenuResult (*editor, KestEditorTestAccess::pickedRoute (*editor), 1);
    EXPECT_EQ (routeValue (0, RouteField::source), 0.0f);
    EXPECT_EQ (status(), "Route 1 disconnected.");
    EXPECT_EQ (KestEditorTestAccess::selectedRoute (*editor), -1);
}

TEST_F (Wires, MenuItemsMuteAndFilterTheirRoute)
{
    ASSERT_EQ (processor.connectModulation (1, param::aScan), 0);
    showWiring (true);
    selectWire (0);
    const auto picked = KestEditorTestAccess::pickedRoute (*editor);

    // Item 2 sets the route's mute field.
    KestEditorTestAccess::wireMenuResult (*editor, picked, 2);
    EXPECT_EQ (routeValue (0, RouteField::mute), 1.0f);

    // Item 4 narrows the wire source filter to entry 2 and keeps wiring shown.
    KestEditorTestAccess::wireMenuResult (*editor, picked, 4);
    EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getSelectedId(), 2);
    EXPECT_TRUE (component<juce::TextButton> ("showWiring").getToggleState());

    // A filter for another source hides the wire.
    component<juce::ComboBox> ("wireSourceFilter").setSelectedId (4, juce::sendNotificationSync);
    WireGeometry wire;
    // With the filter on another source, route 0 has no drawn wire.
    EXPECT_FALSE (KestEditorTestAccess::wireGeometry (*editor, 0, wire));
}

TEST_F (Wires, ARouteOffItsPageStartsAtThePageSelector)
{
    // Routes 0 to 3 all come from source 11; route 4, from source 3, is off the page shown at
    // first.
    for (int r = 0; r < 4; ++r)
        ASSERT_EQ (processor.connectModulation (11, modulationDestinations[static_cast<size_t> (r)]), r);
    ASSERT_EQ (processor.connectModulation (3, param::aLevel), 4);
    showWiring (true);

    const auto page = component ("routePage").getBounds();
    // Off its page, the wire starts at the page selector's centre, which uses integer halves of
    // its bounds.
    EXPECT_EQ (geometry (4).start, juce::Point<float> (static_cast<float> (page.getX() + page.getWidth() / 2),
                                                       static_cast<float> (page.getY() + page.getHeight() / 2)));

    component<juce::ComboBox> ("routePage").setSelectedId (2, juce::sendNotificationSync);
    const auto jack = component ("cableSource8").getBounds();
    // Once page 2 shows the route, the start moves to 12 pixels in from the top-left of jack 8's
    // bounds.
    EXPECT_EQ (geometry (4).start, juce::Point<float> (static_cast<float> (jack.getX() + 12), static_cast<float> (jack.getY() + 12)));
}
} // namespace
