/*
 * Tests dragging modulation cables from source jacks onto editor controls through the shared
 * routing fixture. A jack number is passed to the editor's cable gesture and matches the
 * cableSource<n> component IDs. A drop fills the first free route, or reports the route it already
 * matches. A press and release without real movement only filters the wiring view to that source.
 * The tests also check which controls count as targets, the status messages for refused or
 * cancelled cables, and jack titles that follow the displayed sources.
 */
#include "editor/routing/RoutingFixture.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"

namespace
{
using Cables = RoutingFixture;

// Jack numbers passed to the gesture, matching the cableSource2 and cableSource0 components.
constexpr int kMacro1Jack = 2;
constexpr int kMotionJack = 0;


TEST_F (Cables, AClickOnAJackShowsThatSourcesWiresAndMakesNoRoute)
{
    auto& jack = component ("cableSource2");
    const auto at = centreOf (jack);
    KestEditorTestAccess::cableGesture (*editor, kMacro1Jack, mouse (jack, at), CableJack::press);
    // A release only 2 px from the press counts as a click. It makes no route, sets the wiring
    // source filter to macro 1 (enum value plus one as ID) and turns the wiring display on.
    KestEditorTestAccess::cableGesture (*editor, kMacro1Jack, mouse (jack, at + juce::Point<float> (2.0f, 2.0f), {}), CableJack::release);

    for (int r = 0; r < kRouteCount; ++r)
        EXPECT_EQ (routeValue (r, RouteField::source), 0.0f);
    EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getSelectedId(), static_cast<int> (ModulationSource::macro1) + 1);
    EXPECT_TRUE (component<juce::TextButton> ("showWiring").getToggleState());
    EXPECT_EQ (component<juce::TextButton> ("showWiring").getButtonText(), "Hide wiring");
}

TEST_F (Cables, ADropOnTheSecondWaveformReachesTheOscillatorItShows)
{
    // With the second waveform showing source index 3, the drop connects route 0 to dScan, the
    // oscillator the view shows, and its target combo reads ID 33.
    KestEditorTestAccess::waveB (*editor).setSourceIndex (3);
    dragCable (kMotionJack, centreOf ("waveB"));

    EXPECT_EQ (routeValue (0, RouteField::source), 1.0f);
    EXPECT_EQ (processor.routeStillMatches (0, 1, param::dScan, processor.shapeRevision.load()), true);
    EXPECT_EQ (status(), "Route 1: adjust Amount; choose Off to remove.");
    EXPECT_EQ (routeTarget (0).getSelectedId(), 33);

    // The same drop again reports the same route and adds none.
    dragCable (kMotionJack, centreOf ("waveB"));
    EXPECT_EQ (routeValue (1, RouteField::source), 0.0f);
    EXPECT_EQ (status(), "Route 1: adjust Amount; choose Off to remove.");
}

TEST_F (Cables, AConnectionOnRouteNineBringsTheThirdPageIntoView)
{
    // Routes 0 to 7 are filled directly, so the ninth drop takes index 8 ("Route 9"). The route
    // page combo moves to page 3, where jack 12 is visible.
    for (int r = 0; r < 8; ++r)
        ASSERT_EQ (processor.connectModulation (3, modulationDestinations[static_cast<size_t> (r)]), r);

    dragCable (kMacro1Jack, centreOf ("waveA"));
    EXPECT_EQ (routeValue (8, RouteField::source), static_cast<float> (ModulationSource::macro1));
    EXPECT_EQ (component<juce::ComboBox> ("routePage").getSelectedId(), 3);
    EXPECT_TRUE (component ("cableSource12").isVisible());
    EXPECT_EQ (status(), "Route 9: adjust Amount; choose Off to remove.");

    // Filling indices 9 to 11 leaves no free route among the 12, so the next drop is refused.
    for (int r = 9; r < kRouteCount; ++r)
        ASSERT_EQ (processor.connectModulation (3, modulationDestinations[static_cast<size_t> (r)]), r);
    dragCable (kMotionJack, centreOf ("waveA"));
    EXPECT_EQ (status(), "All 12 routes used. Set a source to Off first.");
}

TEST_F (Cables, ATargetTheSourceCannotReachRefusesTheCable)
{
    const auto rate = centreOf ("lfoRate");
    ASSERT_EQ (KestEditorTestAccess::modulatableControlAt (*editor, rate), param::lfoRate);

    // With lfo1Clock at 4, the rate dial is still found as a control but refuses the macro cable,
    // and no route is made.
    setPlain (param::lfo1Clock, 4.0f);
    dragCable (kMacro1Jack, rate);
    EXPECT_EQ (status(), "This target is unavailable.");
    EXPECT_EQ (routeValue (0, RouteField::source), 0.0f);

    // A disabled dial is no target.
    component ("lfoRate").setEnabled (false);
    EXPECT_EQ (KestEditorTestAccess::modulatableControlAt (*editor, rate), -1);
}

TEST_F (Cables, AnEffectControlIsATargetOnlyWhileItsPageShows)
{
    auto& page = component ("filterFxPanel");
    const auto cutoff = centreOf ("filter1Cutoff");

    // Hidden, it leaves the point to whatever lies below the page.
    EXPECT_NE (KestEditorTestAccess::modulatableControlAt (*editor, cutoff), param::filter1Cutoff);

    page.setVisible (true);
    EXPECT_EQ (KestEditorTestAccess::modulatableControlAt (*editor, cutoff), param::filter1Cutoff);
}

TEST_F (Cables, AJackOfARouteWithoutSourceStartsNoCable)
{
    // Jack 4 belongs to a route row with no source yet, so the drag stops with a prompt to choose
    // one.
    auto& jack = component ("cableSource4");
    dragCable (4, centreOf ("waveA"));
    EXPECT_EQ (status(), "Choose a source in this row first.");
    EXPECT_EQ (routeValue (0, RouteField::source), 0.0f);

    // A release away from every target after moving is a cancelled cable.
    dragCable (kMacro1Jack, centreOf (jack) + juce::Point<float> (0.0f, 40.0f));
    EXPECT_EQ (status(), "Cable cancelled: drop on a highlighted target.");
}

TEST_F (Cables, TheJacksStandForTheSourcesOnShow)
{
    component<juce::ComboBox> ("lfoSelect").setSelectedId (2, juce::sendNotificationSync);
    component<juce::ComboBox> ("envSelect").setSelectedId (2, juce::sendNotificationSync);
    tick();
    EXPECT_EQ (component ("cableSource0").getTitle(), "LFO 2");
    EXPECT_EQ (component ("cableSource1").getTitle(), "Mod envelope 2");

    dragCable (1, centreOf ("waveA"));
    EXPECT_EQ (routeValue (0, RouteField::source), static_cast<float> (ModulationSource::modEnvelope2));

    // A route's jack takes the name of the source the route was given elsewhere.
    ASSERT_EQ (processor.connectModulation (static_cast<int> (ModulationSource::macro2), param::aScan), 1);
    tick();
    EXPECT_EQ (component ("cableSource5").getTitle(), modulationSourceNames[static_cast<size_t> (ModulationSource::macro2)]);
}
} // namespace
