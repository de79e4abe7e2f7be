#include "engine/ParameterIds.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/morph/MorphPanel.h"
#include "support/EditorFixture.h"
#include "../wave/WaveViewTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// The morph panel inside a real editor: reached from the oscillator views' "Morph..." buttons,
// drawn on where the mouse finds it over the canvas, living beside the editor's own refresh, and
// its keyboard order.

namespace
{
using namespace wavetest;
using Access = KestEditorTestAccess;

void deliverPostedCalls()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

class EditorMorph : public EditorFixture
{
protected:
    // The editor with every route off and a table of distinct frames on the oscillator, shown by
    // the left view for A and otherwise by the right one, with one frame selected.
    WaveView& openEditorOn (int oscillator, int frames, int selected)
    {
        for (int route = 0; route < kRouteCount; ++route)
            processor.setParameterWithGesture (routeFieldParameter (route, RouteField::source), 0.0f);
        processor.setBank (oscillator, distinctBank (frames));
        openEditor();
        auto& view = component<WaveView> (oscillator == 0 ? "waveA" : "waveB");
        if (oscillator != 0)
            view.setSourceIndex (oscillator);
        view.selectFrame (selected);
        return view;
    }

    MorphPanel& panel()
    {
        auto* open = Access::morphPanel (*editor);
        if (open == nullptr)
            throw std::runtime_error ("the morph panel is not open");
        return *open;
    }

    void click (const juce::String& id)
    {
        component<juce::Button> (id).triggerClick();
        deliverPostedCalls();
    }

    // The endpoint the mouse finds at a point of the canvas: nothing the editor keeps above the
    // panel may take it.
    MorphEndpoint& endpointUnder (juce::Point<int> canvasPoint)
    {
        auto* hit = dynamic_cast<MorphEndpoint*> (Access::canvas (*editor).getComponentAt (canvasPoint));
        if (hit == nullptr)
            throw std::runtime_error ("no endpoint under the point");
        return *hit;
    }

    // A press, a drag across the plot and a release.
    static void strokeAcross (MorphEndpoint& endpoint, float fromValue, float toValue)
    {
        const float w = static_cast<float> (endpoint.getWidth()) - 20.0f;
        const float h = static_cast<float> (endpoint.getHeight()) - 20.0f;
        const auto at = [&] (float across, float value) { return juce::Point<float> (10.0f + across * w, 10.0f + h / 2.0f - value * 0.48f * h); };
        endpoint.mouseDown (mouseAt (endpoint, at (0.2f, fromValue)));
        endpoint.mouseDrag (mouseAt (endpoint, at (0.5f, 0.0f)));
        endpoint.mouseDrag (mouseAt (endpoint, at (0.8f, toValue)));
        endpoint.mouseUp (mouseAt (endpoint, at (0.8f, toValue), juce::ModifierKeys::noModifiers));
    }

    int routeTarget (int route) const
    {
        const auto field = [this, route] (RouteField f) { return parameter (processor, routeFieldParameter (route, f)); };
        return resolveRouteDestination (field (RouteField::destination), field (RouteField::cfDestination),
                                        field (RouteField::interactionDestination), field (RouteField::fxDestination));
    }

    float routeSource (int route) const { return parameter (processor, routeFieldParameter (route, RouteField::source)); }
};

bool sameWave (const float* frame, const std::array<float, kest::Bank::kFrameSize>& wave)
{
    for (size_t i = 0; i < wave.size(); ++i)
        if (std::abs (frame[i] - wave[i]) > 1.0e-4f)
            return false;
    return true;
}
} // namespace

TEST_F (EditorMorph, OscillatorDFromTheRightViewIsDrawnBuiltAnimatedUndoneAndClosed)
{
    openEditorOn (3, 4, 1);
    const auto bankOfB = processor.loadBank (1);
    click ("morphB");
    auto& p = panel();
    EXPECT_EQ (p.getTitle(), "OSCILLATOR D / MORPH");
    ASSERT_EQ (p.getStartFrame(), 1);
    ASSERT_EQ (p.getEndFrame(), 2);

    auto& start = endpointUnder ({ 300, 380 });
    auto& end = endpointUnder ({ 1000, 380 });
    EXPECT_EQ (start.getComponentID(), "morphStartWave");
    EXPECT_EQ (end.getComponentID(), "morphEndWave");
    strokeAcross (start, 0.8f, -0.8f);
    strokeAcross (end, -0.5f, 0.9f);
    const auto drawnStart = start.wave, drawnEnd = end.wave;

    // The editor's refresh and the panel's own keep the drafts.
    tick();
    p.refreshState();
    EXPECT_TRUE (p.hasUnbuiltChanges());
    EXPECT_EQ (component<juce::Button> ("buildEasyMorph").getButtonText(), "Build morph *");

    click ("buildEasyMorph");
    const auto built = processor.loadBank (3);
    ASSERT_EQ (built->frameCount, 7);
    EXPECT_TRUE (sameWave (built->samples[1], drawnStart));
    EXPECT_TRUE (sameWave (built->samples[5], drawnEnd));
    EXPECT_EQ (processor.loadBank (1), bankOfB) << "the view's own oscillator, not B, takes the morph";
    tick();
    p.refreshState();
    EXPECT_EQ (p.getMessage(), "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.");

    click ("animateMorph");
    const int route = p.getAddedRoute();
    ASSERT_GE (route, 0) << p.getMessage();
    EXPECT_EQ (routeTarget (route), param::dScan);
    EXPECT_NEAR (parameter (processor, param::dScan), 0.5f, 1.0e-6f) << "the centre of Frame 2 to Frame 6 of 7";

    // The editor's routing views refresh beside it without moving the route.
    for (int i = 0; i < 3; ++i)
        tick();
    p.refreshState();
    EXPECT_EQ (routeTarget (route), param::dScan);
    EXPECT_EQ (p.getAddedRoute(), route);
    EXPECT_TRUE (component<juce::Button> ("stopMorph").isEnabled());

    // The panel's Undo restores the table and forgets the route, which keeps sweeping.
    const float source = routeSource (route);
    click ("easyMorphUndo");
    EXPECT_EQ (processor.loadBank (3)->frameCount, 4);
    EXPECT_EQ (p.getAddedRoute(), -1);
    EXPECT_FALSE (component<juce::Button> ("stopMorph").isEnabled());
    EXPECT_FLOAT_EQ (routeSource (route), source);

    click ("closeMorph");
    EXPECT_EQ (Access::morphPanel (*editor), nullptr);
    EXPECT_FLOAT_EQ (routeSource (route), source);
    EXPECT_EQ (routeTarget (route), param::dScan);
    EXPECT_EQ (processor.loadBank (3)->frameCount, 4);

    // Opened again, it knows no added route of its own, and the route it left blocks a second one.
    click ("morphB");
    EXPECT_FALSE (component<juce::Button> ("stopMorph").isEnabled());
    click ("animateMorph");
    EXPECT_EQ (panel().getMessage(), "Position already has active modulation. Adjust its existing Amount in the modulation matrix.");
}

// Tab needs the editor in a window; other test processes may take the display's focus whenever
// window events are dispatched, so presses run at once.
class EditorMorphFocus : public EditorMorph
{
};

TEST_F (EditorMorphFocus, TabReadsThePanelRowByRowAndSkipsTheEndpoints)
{
    openEditorOn (0, 4, 1);
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    juce::NullCheckedInvocation::invoke (component<juce::Button> ("morphA").onClick);
    auto& p = panel();
    ASSERT_TRUE (p.hasKeyboardFocus (true));

    // Two builds and an undo leave both history buttons on; Animate turns "Stop added route" on.
    // Ctrl+Z reaches the panel's undo, not the editor's.
    p.buildMorph();
    p.buildMorph();
    ASSERT_TRUE (peer->handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (component<juce::Button> ("easyMorphRedo").isEnabled());
    p.startMorphAnimation();
    ASSERT_GE (p.getAddedRoute(), 0) << p.getMessage();

    // The slider's typed value follows the slider: the keyboard's way to a precise position.
    const std::vector<juce::String> order { "easyMorphUndo", "easyMorphRedo",   "closeMorph",     "morphStartFrame",
                                            "morphStartShape", "morphEndFrame", "morphEndShape",  "easyMorphStyle",
                                            "easyMorphCount", "easyMorphMatch", "buildEasyMorph", "morphPosition",
                                            "morphPosition text", "animateMorph", "stopMorph" };
    auto& slider = component ("morphPosition");
    const auto focusedId = [&slider]
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr)
            return juce::String ("(nothing)");
        return slider.isParentOf (focused) ? juce::String ("morphPosition text") : focused->getComponentID();
    };

    // From the panel itself around once, and on to the start again.
    std::vector<juce::String> visited;
    for (size_t i = 0; i <= order.size(); ++i)
    {
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
        visited.push_back (focusedId());
    }
    auto expected = order;
    expected.push_back (order.front());
    EXPECT_EQ (visited, expected);

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (focusedId(), order.back()) << "Shift+Tab goes back round";

    // A disabled button drops out.
    p.stopAddedRoute();
    ASSERT_FALSE (component<juce::Button> ("stopMorph").isEnabled());
    component ("animateMorph").grabKeyboardFocus();
    ASSERT_EQ (focusedId(), "animateMorph");
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_EQ (focusedId(), "easyMorphUndo");
    closeEditor();
}
