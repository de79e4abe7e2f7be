/*
 * Opens the morph panel on a real processor through MorphPanelFixture and clicks Animate and Stop.
 * The results are checked in the route fields, the LFO parameters and shape table, the shape
 * revision and the route-edit undo. ParameterLog records each write with its gesture begin and
 * end, so tests can check order and nesting as well as values. Which route and LFO Animate takes
 * depends on what is already in use, mapped to a controller or playing a contour.
 */
#include "engine/routing/ModulationDestinations.h"
#include "sounddesign/morph/MorphAnimation.h"
#include "MorphPanelTestSupport.h"

#include <cmath>
#include <functional>
#include <numbers>

// Animate and Stop on a real processor: which route and LFO they take, what they write and in
// which order, and that nothing in use or under a controller is touched.

namespace
{
using namespace morphtest;

class MorphAnimation : public MorphPanelFixture
{
public:
    // Oscillator B over a 4-frame table with the range Frame 1 to Frame 4.
    MorphPanel& openWholeRangeOnB()
    {
        auto& p = open (1, 4, 0);
        // Choosing Frame 4 as the end gives an end index of 3, as the first test asserts; the
        // panel's getters count frames from 0.
        choose ("morphEndFrame", 4);
        return p;
    }

    // Writes the destination as its position in the destination list, then the depth, and the
    // source last.
    void setRoute (int route, ModulationSource source, int destinationParameter, float depth)
    {
        set (routeFieldParameter (route, RouteField::destination), static_cast<float> (modulationDestinationPosition (destinationParameter)));
        set (routeFieldParameter (route, RouteField::depth), depth);
        set (routeFieldParameter (route, RouteField::source), static_cast<float> (source));
    }

    // Storing a controller number in the parameter's mapping slot puts it under a controller,
    // which the cases below expect Animate to avoid.
    void mapToController (int parameter) { processor.midiMapping[static_cast<size_t> (parameter)].store (7); }

    // A default contour with only enabled set is enough for the LFO to count as playing its
    // contour.
    void enableContour (int lfo)
    {
        kest::Breakpoints contour;
        contour.enabled = true;
        processor.setLfoBreakpoints (lfo, contour);
    }

    float routeValue (int route, RouteField field) const { return value (routeFieldParameter (route, field)); }

    // Compared before and after a refused Animate to show that no shape table was written.
    int revision() const { return processor.shapeRevision.load(); }
};
} // namespace

TEST_F (MorphAnimation, SweepsOscillatorBAcrossTheWholeRangeAndSwitchesTheRouteOnLast)
{
    auto& p = openWholeRangeOnB();
    ASSERT_EQ (p.getEndFrame(), 3);

    ParameterLog log (processor);
    click ("animateMorph");

    EXPECT_EQ (p.getMessage(), "Animating with LFO 1 at 0.25 Hz, route 1. Hold a note. Stop added route disables it.");
    // Route 0 appears as route 1 in the message; a depth of 0.5 around a position of 0.5 spans the
    // whole range.
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::destination), 6.0f);
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::depth), 0.5f);
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::source), 1.0f);
    EXPECT_FLOAT_EQ (value (param::bScan), 0.5f);
    EXPECT_NEAR (value (param::lfoRate), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (value (param::lfo1Clock), 0.0f);
    EXPECT_FLOAT_EQ (value (param::lfo1Mode), 0.0f);
    EXPECT_FLOAT_EQ (value (param::lfo1Phase), 0.0f);

    const auto table = processor.loadShapeTable (0);
    // The LFO's shape table is written as one sine period every 32 entries.
    for (int j = 0; j < kShapeTableSize; ++j)
        EXPECT_NEAR ((*table)[static_cast<size_t> (j)], std::sin (2.0 * std::numbers::pi * j / 32.0), 1e-6) << j;

    const auto written = log.writtenParameters();
    ASSERT_FALSE (written.empty());
    // The route's source is written once and last, so the route only switches on after the LFO and
    // position are set; the LFO rate is written first.
    EXPECT_EQ (written.back(), routeFieldParameter (0, RouteField::source));
    EXPECT_EQ (std::count (written.begin(), written.end(), routeFieldParameter (0, RouteField::source)), 1);
    EXPECT_EQ (written.front(), param::lfoRate);
    int open = 0;
    for (const auto& e : log.events)
    {
        // open counts gestures begun but not yet ended; each value write must fall inside exactly
        // one.
        open += e.kind == ParameterLog::Event::begin ? 1 : e.kind == ParameterLog::Event::end ? -1 : 0;
        ASSERT_TRUE (e.kind != ParameterLog::Event::value || open == 1) << "every write inside its own gesture";
    }
    EXPECT_TRUE (child<juce::Button> ("stopMorph").isEnabled());

    const int before = revision();
    // A second Animate finds the position already modulated and refuses without touching the shape
    // revision.
    click ("animateMorph");
    EXPECT_EQ (p.getMessage(), "Position already has active modulation. Adjust its existing Amount in the modulation matrix.");
    EXPECT_EQ (revision(), before);
}

TEST_F (MorphAnimation, OscillatorDIsReachedThroughTheCfDestination)
{
    auto& p = open (3, 8, 1);
    ASSERT_EQ (p.getStartFrame(), 1);
    ASSERT_EQ (p.getEndFrame(), 2);
    click ("animateMorph");

    EXPECT_FLOAT_EQ (routeValue (0, RouteField::cfDestination), 9.0f);
    // Depth is half the range divided by the frame count less one, and the position is the range's
    // centre. Frames 1 to 2 of 8 give 1/14 and 1.5/7, just as frames 0 to 3 of 4 gave 0.5 and 0.5.
    EXPECT_NEAR (routeValue (0, RouteField::depth), 1.0f / 14.0f, 1e-6f);
    EXPECT_NEAR (value (param::dScan), 1.5f / 7.0f, 1e-6f);
    EXPECT_EQ (resolveRouteDestination (routeValue (0, RouteField::destination), routeValue (0, RouteField::cfDestination),
                                        routeValue (0, RouteField::interactionDestination), routeValue (0, RouteField::fxDestination)),
               param::dScan);
}

TEST_F (MorphAnimation, LeavesEveryRouteAndLfoInUseOrUnderAController)
{
    struct Case
    {
        const char* what;
        std::function<void (MorphAnimation&)> arrange;
        int expectedRoute;
        const char* expectedLfo;
    };
    // expectedRoute counts from 0 and appears in the message counted from 1. A route to the
    // position at depth 0 still occupies its slot but does not block Animate.
    const std::vector<Case> cases {
        { "a route from LFO 1", [] (MorphAnimation& t) { t.setRoute (3, ModulationSource::lfo1, param::aScan, 0.3f); }, 0, "LFO 2" },
        { "a route to LFO 1's rate", [] (MorphAnimation& t) { t.setRoute (5, ModulationSource::velocity, param::lfoRate, 0.3f); }, 0, "LFO 2" },
        { "LFO 1's clock under a controller", [] (MorphAnimation& t) { t.mapToController (param::lfo1Clock); }, 0, "LFO 2" },
        { "an Off route whose mute is mapped", [] (MorphAnimation& t) { t.mapToController (routeFieldParameter (0, RouteField::mute)); }, 1, "LFO 1" },
        { "a route in use before the free one", [] (MorphAnimation& t) { t.setRoute (0, ModulationSource::velocity, param::aScan, 0.3f); }, 1, "LFO 1" },
        { "a route to the position with depth 0", [] (MorphAnimation& t) { t.setRoute (0, ModulationSource::lfo2, param::bScan, 0.0f); }, 1, "LFO 1" },
        { "LFO 1 in use, LFO 2 playing its contour",
          [] (MorphAnimation& t)
          {
              t.setRoute (0, ModulationSource::lfo1, param::aScan, 0.3f);
              t.enableContour (1);
          },
          1, "LFO 3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One fixture serves every case, so before each one the routes are switched Off, mappings
        // and contours are cleared, and the panel is reopened.
        for (int route = 0; route < kRouteCount; ++route)
            set (routeFieldParameter (route, RouteField::source), 0.0f);
        processor.clearMidiMappings();
        for (int lfo = 0; lfo < 3; ++lfo)
            processor.setLfoBreakpoints (lfo, kest::Breakpoints {});
        panel.reset();
        auto& p = openWholeRangeOnB();

        c.arrange (*this);
        click ("animateMorph");
        EXPECT_TRUE (p.getMessage().startsWith ("Animating with " + juce::String (c.expectedLfo) + " at 0.25 Hz, route "
                                                + juce::String (c.expectedRoute + 1) + "."))
            << p.getMessage();
        EXPECT_EQ (p.getAddedRoute(), c.expectedRoute);
    }
}

TEST_F (MorphAnimation, RefusesWithoutAFreeLfoAndChangesNothing)
{
    auto& p = openWholeRangeOnB();
    // Route 0 from LFO 1 and contours on LFOs 2 and 3 leave no free LFO.
    setRoute (0, ModulationSource::lfo1, param::aScan, 0.3f);
    enableContour (1);
    enableContour (2);
    const int before = revision();
    const float rate = value (param::lfo3Rate);

    click ("animateMorph");
    EXPECT_EQ (p.getMessage(), "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.");
    EXPECT_EQ (revision(), before);
    EXPECT_FLOAT_EQ (value (param::lfo3Rate), rate);
    EXPECT_FLOAT_EQ (routeValue (1, RouteField::source), 0.0f);
    EXPECT_EQ (p.getAddedRoute(), -1);
}

TEST_F (MorphAnimation, StopSwitchesOnlyItsOwnUnchangedRouteOff)
{
    auto& p = openWholeRangeOnB();
    click ("animateMorph");
    ASSERT_EQ (p.getAddedRoute(), 0);

    click ("stopMorph");
    // Stop switches the route's source back to 0, Off, and disables itself.
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::source), 0.0f);
    EXPECT_EQ (p.getMessage(), "Added animation route disabled. Other routes and LFO settings retained.");
    EXPECT_FALSE (child<juce::Button> ("stopMorph").isEnabled());

    click ("animateMorph");
    ASSERT_EQ (p.getAddedRoute(), 0);
    set (routeFieldParameter (0, RouteField::source), static_cast<float> (ModulationSource::velocity));
    // Once the route's source changes outside the panel, refreshState forgets the route, so Stop
    // no longer owns it and leaves it as it is.
    p.refreshState();
    EXPECT_FALSE (child<juce::Button> ("stopMorph").isEnabled());
    EXPECT_EQ (p.getAddedRoute(), -1);

    const auto message = p.getMessage();
    click ("stopMorph");
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::source), static_cast<float> (ModulationSource::velocity));
    EXPECT_EQ (p.getMessage(), message);
}

TEST_F (MorphAnimation, ATableChangeForgetsTheAddedRouteButLeavesIt)
{
    auto& p = openWholeRangeOnB();
    click ("animateMorph");
    ASSERT_EQ (p.getAddedRoute(), 0);

    processor.setBank (1, wavetest::distinctBank (5));
    // A new five-frame bank on oscillator B makes the refresh drop the added route, whose source
    // stays on.
    p.refreshState();
    EXPECT_EQ (p.getAddedRoute(), -1);
    EXPECT_EQ (p.getMessage(), "Table changed: endpoints refreshed. Choose a range before building again.");
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::source), 1.0f);
}

TEST_F (MorphAnimation, IsNoRoutingEditSoRoutingUndoLeavesItInPlace)
{
    auto& p = openWholeRangeOnB();
    // A routing edit of another route, ready to be undone.
    processor.beginRouteEdit (routeFieldParameter (5, RouteField::depth));
    set (routeFieldParameter (5, RouteField::depth), 0.4f);
    processor.commitRouteEdit();
    ASSERT_TRUE (processor.canUndoRouteEdit());

    click ("animateMorph");
    ASSERT_EQ (p.getAddedRoute(), 0);
    // Animate clears the route-edit undo history, so an undo can neither remove the added route
    // nor revert route 5's depth.
    EXPECT_FALSE (processor.canUndoRouteEdit());
    EXPECT_FALSE (processor.undoRouteEdit());
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::source), 1.0f);
    EXPECT_FLOAT_EQ (routeValue (0, RouteField::depth), 0.5f);
    EXPECT_FLOAT_EQ (routeValue (5, RouteField::depth), 0.4f);
}
