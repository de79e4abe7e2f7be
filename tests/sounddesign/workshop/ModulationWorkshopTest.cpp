/*
 * Tests the modulation source editor page by opening it over a test editor's canvas, driving its
 * controls as a user would, and reading back processor parameters, shape tables, breakpoint
 * contours and both undo histories. The fixture's open() builds a fresh workshop on each call and
 * counts its close requests, while small helpers find child components by ID, simulate drags and
 * typed values, and write a route's source and destination fields. The test-access type reaches
 * inner state such as the workshop's transaction history, the selected step and point, and its
 * tick. Tests call tickWorkshop after an outside change and before the assertions that depend on
 * the workshop having seen that change. Tests that need real keyboard focus or modal windows put
 * the editor on the desktop, and they reset the workshop before taking the editor off again.
 */
#include "sounddesign/workshop/ModulationWorkshop.h"

#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "engine/generators/ShapeGenerators.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/workshop/ContourConversions.h"
#include "support/ContourCompare.h"
#include "support/EditorFixture.h"
#include "support/ProcessorTestSupport.h"
#include "support/gui/ComponentSnapshot.h"
#include "tests/sounddesign/workshop/WorkshopTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using WorkshopAccess = ModulationWorkshopTestAccess;

// Slot indices passed to open() and selectSource(); the first test also opens slot 2, which shows
// as LFO 3, and asks for -1 and 9 to check clamping.
constexpr int kLfo1 = 0, kLfo2 = 1, kSequencer = 3, kModEnvelope1 = 4, kAmpEnvelope = 6;

// Fills the shape table with a linear ramp: sample i is scale * (-1 + 2i / size), so it starts at
// -scale and stops one step short of +scale (with 32 samples and scale 1, sample 16 is 0 and
// sample 31 is 0.9375); the tests publish it only to change the sound from outside the workshop.
ShapeTable rampDrawing (float scale)
{
    ShapeTable drawing {};
    for (int i = 0; i < kShapeTableSize; ++i)
        drawing[static_cast<size_t> (i)] = scale * (-1.0f + 2.0f * (float) i / kShapeTableSize);
    return drawing;
}

// Enabled contour of five points given as { x, y, curve }, with both ends at value 0; the tests
// rely on point 3 sitting at x 0.75, so that deleting point 2 moves it down to index 2, and on 4
// being the last valid index.
kest::Breakpoints fivePointContour()
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 5;
    contour.points[0] = { 0.0f, 0.0f, 0.0f };
    contour.points[1] = { 0.25f, 1.0f, 0.5f };
    contour.points[2] = { 0.5f, -1.0f, 0.0f };
    contour.points[3] = { 0.75f, 0.5f, -0.5f };
    contour.points[4] = { 1.0f, 0.0f, 0.0f };
    return contour;
}

// Fixture that owns at most one workshop at a time on top of the EditorFixture's editor and
// processor.
class WorkshopTest : public EditorFixture
{
protected:
    // Opens the editor on first use, then replaces any earlier workshop, since assigning to the
    // unique_ptr destroys the old one. The new workshop fills the canvas, so the rectangles and
    // pixel positions the tests expect are in canvas coordinates.
    ModulationWorkshop& open (int slot)
    {
        if (editor == nullptr)
            openEditor();
        workshop = std::make_unique<ModulationWorkshop> (processor, slot);
        // Closing is only counted, and nothing is removed, so tests can check closeRequests after
        // Escape without losing the workshop.
        workshop->onClose = [this] { ++closeRequests; };
        auto& canvas = KestEditorTestAccess::canvas (*editor);
        canvas.addAndMakeVisible (*workshop);
        workshop->setBounds (canvas.getLocalBounds());
        return *workshop;
    }

    // The workshop is a child of the editor's canvas, so it is destroyed here, before
    // EditorFixture's destructor runs.
    ~WorkshopTest() override { workshop.reset(); }

    void tickWorkshop() { WorkshopAccess::tick (*workshop); }

    // A missing or mistyped ID throws with the ID in its message, so the test fails with a
    // readable name rather than dereferencing null.
    template <typename T = juce::Component>
    T& part (const juce::String& id)
    {
        if (auto* found = findComponentById<T> (*workshop, id))
            return *found;
        throw std::runtime_error ("no workshop part " + id.toStdString());
    }

    // Text typed into a slider's value box and confirmed.
    static void typeInto (juce::Slider& slider, const juce::String& text)
    {
        // Uses the slider's first Label child as its value box; setting text with a synchronous
        // notification makes the slider parse it as if the user had typed and confirmed it. FAIL()
        // records a fatal failure and returns from this function only.
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                box->setText (text, juce::sendNotificationSync);
                return;
            }
        FAIL() << "the slider has no value box";
    }

    // Presence check that never throws, for IDs that come and go as the sequencer step changes.
    bool hasPart (const juce::String& id) { return findComponentById (*workshop, id) != nullptr; }

    // Reads the plain atomic value rather than a normalised one, which is why the tests compare
    // against values such as 7 for a clock choice and 5 for a route source.
    float value (int parameter) const { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); }

    // A user's drag of a slider: start, each value, end.
    static void drag (juce::Slider& slider, std::initializer_list<double> values)
    {
        // The scoped notification starts the gesture on construction and ends it on destruction,
        // so every value in the list belongs to one drag, and the tests count it as one undo step.
        const juce::Slider::ScopedDragNotification dragging (slider);
        for (const double v : values)
            slider.setValue (v, juce::sendNotificationSync);
    }

    // Route r is zero-based, so route (2, ...) drives the row labelled 3 and the depth3, mute3 and
    // src3 parameters.
    void route (int r, int source, int destinationPosition)
    {
        kest::test::setPlain (processor, routeFieldParameter (r, RouteField::source), (float) source);
        kest::test::setPlain (processor, routeFieldParameter (r, RouteField::destination), (float) destinationPosition);
    }

    std::unique_ptr<ModulationWorkshop> workshop;
    // Incremented by the onClose handler set in open().
    int closeRequests = 0;
};
} // namespace

TEST_F (WorkshopTest, SourcesOpenClampedWithTheirControls)
{
    // requested is the slot passed to open(), shown is the slot it lands on after clamping, and
    // controls is how many source controls the page builds.
    struct Case
    {
        int requested, shown, controls;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        { -1, 0, 5, "LFO 1", "LFO / MOTION EDITOR" },
        { 2, 2, 5, "LFO 3", "LFO / MOTION EDITOR" },
        { 3, 3, 10, "Sequencer", "SEQUENCER / STEP EDITOR" },
        { 4, 4, 11, "Mod envelope 1", "MODULATION / ENVELOPE EDITOR" },
        { 9, 6, 8, "Amp envelope", "AMPLITUDE / ENVELOPE EDITOR" },
    };
    // Each open() replaces the workshop, so after the loop it holds the last case, the amplitude
    // envelope, which the checks below the loop inspect.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& w = open (c.requested);
        EXPECT_EQ (w.getEditedSource(), c.shown);
        EXPECT_EQ (w.getTitle(), c.name);
        EXPECT_EQ (part<juce::ComboBox> ("expandedModSource").getText(), c.name);
        EXPECT_EQ (WorkshopAccess::title (w).getText(), c.title);
        EXPECT_EQ (WorkshopAccess::controlCount (w), c.controls);
        // The shape menu is for LFOs and the sequencer (slots up to 3), the step value is for the
        // sequencer only, and conversion to breakpoints is for LFOs only (slots below 3).
        EXPECT_EQ (part ("expandedShape").isVisible(), c.shown <= kSequencer);
        EXPECT_EQ (part ("expandedStepValue").isVisible(), c.shown == kSequencer);
        EXPECT_EQ (part ("convertModulationMode").isVisible(), c.shown < kSequencer);
        // Both plot areas end at x 782 (68 + 714 and 26 + 756); the sequencer's starts further
        // right.
        EXPECT_EQ (w.getPlotArea(), c.shown == kSequencer ? juce::Rectangle<float> (68, 20, 714, 360)
                                                          : juce::Rectangle<float> (26, 20, 756, 360))
            << "the sequencer keeps room for its lane names";
    }

    // The amplitude envelope's eight controls: a row of six and a row of two.
    EXPECT_EQ (WorkshopAccess::control (*workshop, 6).getBounds(), juce::Rectangle<int> (248, 692, 127, 84));
    EXPECT_EQ (WorkshopAccess::connectionsHeader (*workshop).getText(), "Amplitude controls the voice");
    EXPECT_EQ (part<juce::TextButton> ("modulationTool0").getButtonText(), "Linear curves");
    EXPECT_FALSE (part ("modulationTool1").isVisible());
}

// Every workshop edit of a source control becomes one entry in the workshop's own history, whether
// it is dragged, typed or chosen from a menu.
TEST_F (WorkshopTest, ControlsCarryTheirParameterAndEditThroughTheHistory)
{
    auto& w = open (kLfo1);
    auto& rate = part<ui::Dial> ("expanded-lfoRate");
    EXPECT_EQ (rate.getTitle(), "LFO rate (Hz)");
    EXPECT_TRUE (rate.getTooltip().startsWith ("LFO rate (Hz): "));
    EXPECT_NEAR (rate.getValue(), value (param::lfoRate), 1.0e-6);
    EXPECT_EQ (rate.getSliderStyle(), juce::Slider::LinearHorizontal);

    drag (part<ui::Dial> ("expanded-lfo1Phase"), { 0.2, 0.4, 0.6 });
    EXPECT_NEAR (value (param::lfo1Phase), 0.6f, 1.0e-6f);
    typeInto (part<ui::Dial> ("expanded-lfo1Phase"), "0.25");
    EXPECT_NEAR (value (param::lfo1Phase), 0.25f, 1.0e-6f);

    auto& tempo = part<juce::ComboBox> ("expanded-lfo1Clock");
    // Menu IDs are one above the stored value: ID 8 stores 7, and after the undo below the value 0
    // shows as ID 1.
    tempo.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (value (param::lfo1Clock), 7.0f) << "1/8 triplet";

    // The undo and redo buttons and the rate's enabled state are checked after a tick.
    tickWorkshop();
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 3) << "a drag, a typed value and a choice";
    EXPECT_TRUE (part ("modulationUndo").isEnabled());
    EXPECT_FALSE (part ("modulationRedo").isEnabled());
    EXPECT_FALSE (rate.isEnabled()) << "a tempo clock leaves the rate in Hz nothing to set";

    // onClick is called directly, with no mouse, and the undo also updates the menu's shown
    // selection.
    part<juce::TextButton> ("modulationUndo").onClick();
    EXPECT_EQ (value (param::lfo1Clock), 0.0f);
    EXPECT_EQ (tempo.getSelectedId(), 1) << "the control shows the undone value";
    tickWorkshop();
    EXPECT_TRUE (rate.isEnabled());
    EXPECT_TRUE (part ("modulationRedo").isEnabled());
}

// Per-step controls are rebuilt for the selected step, and the step menu is trimmed when the step
// count shrinks.
TEST_F (WorkshopTest, SequencerStepsRebindAndFollowTheStepCount)
{
    auto& w = open (kSequencer);
    EXPECT_TRUE (hasPart ("expanded-seqGate1"));
    EXPECT_EQ (part<juce::ComboBox> ("expandedStep").getNumItems(), 16);

    // Choosing step 5 renames the per-step controls, so the step 1 IDs vanish rather than sitting
    // alongside.
    part<juce::ComboBox> ("expandedStep").setSelectedId (5, juce::sendNotificationSync);
    for (const auto* id : { "expanded-seqGate5", "expanded-seqChance5", "expanded-seqTie5" })
        EXPECT_TRUE (hasPart (id)) << id;
    EXPECT_FALSE (hasPart ("expanded-seqGate1"));

    part<juce::ComboBox> ("expandedStep").setSelectedId (10, juce::sendNotificationSync);
    // Step 10 is selected (index 9) when the count drops to 4, so after the tick the selection is
    // clamped to index 3, shown as ID 4.
    kest::test::setPlain (processor, param::seqSteps, 4.0f);
    tickWorkshop();

    EXPECT_EQ (WorkshopAccess::selectedStep (w), 3);
    EXPECT_TRUE (hasPart ("expanded-seqGate4"));
    auto& steps = part<juce::ComboBox> ("expandedStep");
    ASSERT_EQ (steps.getNumItems(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (steps.getItemText (i), "Step " + juce::String (i + 1));
    EXPECT_EQ (steps.getSelectedId(), 4);
}

// A step value drag and an arrow key each make one step; a shape choice fills the whole table once
// and then resets the menu.
TEST_F (WorkshopTest, StepValueAndShapeChoicesAreOneStepEach)
{
    auto& w = open (kSequencer);
    // ID 3 selects step index 2, the table entry checked below.
    part<juce::ComboBox> ("expandedStep").setSelectedId (3, juce::sendNotificationSync);
    drag (part<juce::Slider> ("expandedStepValue"), { 0.1, 0.5, -0.75 });
    EXPECT_EQ ((*processor.loadShapeTable (kSequencer))[2], -0.75f);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 1);
    EXPECT_TRUE (part<juce::Slider> ("expandedStepValue").keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_GT ((*processor.loadShapeTable (kSequencer))[2], -0.75f);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 2) << "an arrow step is one step";

    // The history depth of 1 after the shape choice shows that the two sequencer steps do not
    // carry over to LFO 2.
    w.selectSource (kLfo2);
    part<juce::ComboBox> ("expandedShape").setSelectedId (2, juce::sendNotificationSync);
    const auto table = *processor.loadShapeTable (kLfo2);
    for (int i = 0; i < kShapeTableSize; ++i)
        EXPECT_EQ (table[static_cast<size_t> (i)], basicShape (1, i / 32.0, true)) << "triangle sample " << i;
    // An ID of 0 means no item is shown, so the same shape can be chosen again.
    EXPECT_EQ (part<juce::ComboBox> ("expandedShape").getSelectedId(), 0);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 1);
}

TEST_F (WorkshopTest, RouteRowsShowAndEditTheSourcesRoutes)
{
    // Route index 2 with source 5 and destination position 0 appears in LFO 2's column as row 3.
    route (2, 5, 0);
    auto& w = open (kLfo2);

    auto& amount = part<juce::Slider> ("expanded-routeAmount3");
    auto* row = amount.getParentComponent();
    ASSERT_TRUE (row->isVisible());
    EXPECT_EQ (dynamic_cast<juce::Label*> (row->getChildComponent (0))->getText(), "3 / A scan");
    EXPECT_EQ (part ("expanded-routeMute3").getTitle(), "3 / A scan mute");
    EXPECT_EQ (WorkshopAccess::connectionsHeader (w).getText(), "CONNECTED KNOBS");
    // One visible row makes the content 68 high, no rows leave it at 1, and twelve rows make 816
    // (12 x 68).
    EXPECT_EQ (WorkshopAccess::connectionsContent (w).getHeight(), 68);
    EXPECT_FALSE (part ("expanded-routeAmount1").getParentComponent()->isVisible()) << "route 1 belongs to LFO 1";

    // Route edits are counted against the processor's routing history from this baseline, never
    // against the workshop's.
    const auto routingSteps = processor.routeHistory.undoSteps().size();
    drag (amount, { 0.2, -0.5 });
    EXPECT_NEAR (value (param::depth3), -0.5f, 1.0e-6f);
    EXPECT_EQ (amount.getTextFromValue (amount.getValue()), "-50.0%");
    EXPECT_EQ (processor.routeHistory.undoSteps().size(), routingSteps + 1);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 0) << "routes are the routing history's, not the workshop's";

    typeInto (amount, "12.5%");
    EXPECT_NEAR (value (param::depth3), 0.125f, 1.0e-6f);
    EXPECT_EQ (processor.routeHistory.undoSteps().size(), routingSteps + 2) << "a typed amount is one routing step";

    // Left arrow lowers the amount by one slider step, from 0.125 to something below it, and that
    // step is its own routing step.
    EXPECT_TRUE (amount.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_LT (value (param::depth3), 0.125f);
    EXPECT_EQ (processor.routeHistory.undoSteps().size(), routingSteps + 3) << "an arrow step is one routing step";

    part<juce::Button> ("expanded-routeMute3").onClick();
    EXPECT_EQ (value (param::mute3), 1.0f);
    EXPECT_EQ (processor.routeHistory.undoSteps().size(), routingSteps + 4);
    EXPECT_TRUE (part<juce::Button> ("expanded-routeMute3").getToggleState());
    part<juce::Button> ("expanded-routeMute3").onClick();
    EXPECT_EQ (value (param::mute3), 0.0f);

    // Removing clears the route's source; the row is hidden and the header changes only after the
    // next tick.
    part<juce::Button> ("expanded-routeRemove3").onClick();
    EXPECT_EQ (value (param::src3), 0.0f);
    tickWorkshop();
    EXPECT_FALSE (row->isVisible());
    EXPECT_EQ (WorkshopAccess::connectionsHeader (w).getText(), "NO CONNECTIONS YET");
    EXPECT_EQ (WorkshopAccess::connectionsContent (w).getHeight(), 1);

    // The workshop is destroyed first, so the undo below comes from the processor's history alone.
    workshop.reset();
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_EQ (value (param::src3), 5.0f) << "the main routing undo brings the route back";
}

// Twelve routes on source 1 all land in LFO 1's column; 816 pixels of rows in a 550-pixel view
// need the vertical scroll bar.
TEST_F (WorkshopTest, TwelveRoutesScrollInTheColumn)
{
    for (int r = 0; r < 12; ++r)
        route (r, 1, r);
    auto& w = open (kLfo1);
    EXPECT_EQ (WorkshopAccess::connectionsContent (w).getHeight(), 816);
    auto* viewport = WorkshopAccess::connectionsContent (w).findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getViewHeight(), 550);
    EXPECT_TRUE (viewport->getVerticalScrollBar().isVisible());
}

// Rows act only if their route is still as it was at the last tick. Here the destination changes
// outside, so remove, drag and mute all leave mute3 at 0, src3 at 5 and depth3 at 0.
TEST_F (WorkshopTest, ARowActsOnNothingOnceItsRouteChangedElsewhere)
{
    route (2, 5, 0);
    open (kLfo2);

    kest::test::setPlain (processor, param::dst3, 1.0f);
    part<juce::Button> ("expanded-routeRemove3").onClick();
    drag (part<juce::Slider> ("expanded-routeAmount3"), { 0.7 });
    part<juce::Button> ("expanded-routeMute3").onClick();

    EXPECT_EQ (value (param::mute3), 0.0f);
    EXPECT_EQ (value (param::src3), 5.0f);
    EXPECT_EQ (value (param::depth3), 0.0f);

    // A publication moves every row's generation as well.
    tickWorkshop();
    // Publishing a shape table without a tick after it again leaves the row out of date, so its
    // mute does nothing.
    processor.setShapeTable (rampDrawing (1.0f).data(), 0);
    part<juce::Button> ("expanded-routeMute3").onClick();
    EXPECT_EQ (value (param::mute3), 0.0f);
}

// A parameter changed outside the workshop wipes its history at the next tick, but during a drag
// the wipe waits until the drag ends.
TEST_F (WorkshopTest, OutsideChangesEmptyTheHistory)
{
    auto& w = open (kLfo1);
    drag (part<juce::Slider> ("expanded-lfo1Phase"), { 0.3 });
    tickWorkshop();
    ASSERT_TRUE (part ("modulationUndo").isEnabled());

    kest::test::setPlain (processor, param::lfoRate, 5.0f);
    tickWorkshop();
    EXPECT_FALSE (part ("modulationUndo").isEnabled());
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 0);

    // During a drag the history survives until the drag ends, and is dropped then.
    drag (part<juce::Slider> ("expanded-lfo1Phase"), { 0.4 });
    {
        // The outside rate change and the tick land mid-drag; the transaction stays open until the
        // scope ends, after which the depth is 0.
        const juce::Slider::ScopedDragNotification dragging (part<juce::Slider> ("expanded-lfo1Phase"));
        part<juce::Slider> ("expanded-lfo1Phase").setValue (0.5, juce::sendNotificationSync);
        kest::test::setPlain (processor, param::lfoRate, 6.0f);
        tickWorkshop();
        EXPECT_TRUE (WorkshopAccess::transactions (w).isOpen()) << "a parameter moving elsewhere does not end the drag";
        part<juce::Slider> ("expanded-lfo1Phase").setValue (0.6, juce::sendNotificationSync);
    }
    EXPECT_NEAR (value (param::lfo1Phase), 0.6f, 1.0e-6f);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 0);

    // A restored state during a drag: the tick commits it, and the rest of the drag does nothing.
    const auto state = kest::test::fullState (processor);
    {
        // State captured with the phase at 0.6: the drag sets 0.1, the restore brings back 0.6,
        // the tick closes the transaction, and the later 0.9 is ignored, so 0.6 remains.
        const juce::Slider::ScopedDragNotification dragging (part<juce::Slider> ("expanded-lfo1Phase"));
        part<juce::Slider> ("expanded-lfo1Phase").setValue (0.1, juce::sendNotificationSync);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        tickWorkshop();
        EXPECT_FALSE (WorkshopAccess::transactions (w).isOpen());
        part<juce::Slider> ("expanded-lfo1Phase").setValue (0.9, juce::sendNotificationSync);
    }
    EXPECT_NEAR (value (param::lfo1Phase), 0.6f, 1.0e-6f);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 0);
}

// Drawing to breakpoints loses nothing and goes straight through, while breakpoints to drawing
// asks first; each completed conversion is one undo step.
TEST_F (WorkshopTest, ConvertingToBreakpointsAndBackReturnsTheDrawing)
{
    auto& w = open (kLfo1);
    const auto drawing = *processor.loadShapeTable (kLfo1);
    int questions = 0;
    std::function<void (int)> pendingAnswer;
    // Replaces the question with a stub that keeps the answer callback, so the test picks the
    // answer; 0 means Cancel and 1 means convert.
    w.askToConvert = [&] (std::function<void (int)> answer)
    {
        ++questions;
        pendingAnswer = std::move (answer);
    };

    auto& convert = part<juce::TextButton> ("convertModulationMode");
    convert.onClick();
    EXPECT_EQ (questions, 0) << "nothing is lost this way, so nothing is asked";
    const auto contour = processor.readLfoBreakpoints (kLfo1);
    // The contour must match the library conversion of the previous drawing.
    EXPECT_TRUE (kest::test::sameContour (contour, breakpointsFromDrawing (drawing, false)));
    EXPECT_EQ (convert.getButtonText(), "To drawing...");
    EXPECT_TRUE (part ("breakpointNumeric1").isVisible());
    EXPECT_FALSE (part ("modulationTool0").isEnabled());
    EXPECT_EQ (WorkshopAccess::description (w).getText().substring (0, 17), "Click to add/sele");
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 1);

    convert.onClick();
    ASSERT_EQ (questions, 1);
    // The Cancel answer leaves the breakpoints enabled and records nothing.
    pendingAnswer (0);
    EXPECT_TRUE (processor.readLfoBreakpoints (kLfo1).enabled) << "Cancel";
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 1) << "Cancel leaves no step";

    convert.onClick();
    pendingAnswer (1);
    EXPECT_FALSE (processor.readLfoBreakpoints (kLfo1).enabled);
    // Going back restores the exact previous table, not a resampled copy.
    EXPECT_EQ (*processor.loadShapeTable (kLfo1), drawing);
    EXPECT_EQ (convert.getButtonText(), "To breakpoints");
    EXPECT_FALSE (part ("breakpointNumeric1").isVisible());
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 2);

    w.undo();
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1), contour)) << "undo brings the contour back";
}

// Without the askToConvert stub the question appears on the desktop as a two-button alert window;
// the editor must be on the desktop and the message loop must run for it to appear and go away.
TEST_F (WorkshopTest, TheConvertQuestionIsAFocusedAlertWindow)
{
    open (kLfo1);
    editor->addToDesktop (0);
    editor->setVisible (true);
    processor.setLfoBreakpoints (kLfo1, fivePointContour());
    const auto contour = processor.readLfoBreakpoints (kLfo1);

    const auto findQuestion = []() -> juce::AlertWindow*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return alert;
        return nullptr;
    };

    for (const int answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        part<juce::TextButton> ("convertModulationMode").onClick();
        // The 50 ms dispatch loop lets the window appear, and the second one lets it close, before
        // the next search.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        auto* question = findQuestion();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Convert to 32-point drawing?");
        EXPECT_EQ (question->getNumButtons(), 2);
        question->exitModalState (answer);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (findQuestion(), nullptr);
    }

    EXPECT_FALSE (processor.readLfoBreakpoints (kLfo1).enabled);
    // After Cancel then convert, the table holds the sampled five-point contour.
    EXPECT_EQ (*processor.loadShapeTable (kLfo1), sampleBreakpoints (contour));
    workshop.reset();
    editor->removeFromDesktop();
}

// An answer is applied only if the sound, the edited source and the workshop are unchanged since
// the question was asked; otherwise it does nothing.
TEST_F (WorkshopTest, ALateConvertAnswerCountsOnlyForTheSameSoundAndSource)
{
    auto& w = open (kLfo1);
    processor.setLfoBreakpoints (kLfo1, fivePointContour());
    tickWorkshop();
    std::vector<std::function<void (int)>> answers;
    // Each callback is kept in the vector, so it can still be called after the workshop is
    // destroyed.
    w.askToConvert = [&] (std::function<void (int)> answer) { answers.push_back (std::move (answer)); };

    part<juce::TextButton> ("convertModulationMode").onClick();
    // Publishing a table for another slot counts as a change of sound.
    processor.setShapeTable (rampDrawing (0.5f).data(), 2);
    answers.back() (1);
    EXPECT_TRUE (processor.readLfoBreakpoints (kLfo1).enabled) << "the sound changed while the question was open";

    part<juce::TextButton> ("convertModulationMode").onClick();
    w.selectSource (kLfo2);
    answers.back() (1);
    w.selectSource (kLfo1);
    EXPECT_TRUE (processor.readLfoBreakpoints (kLfo1).enabled) << "another source was edited meanwhile";

    part<juce::TextButton> ("convertModulationMode").onClick();
    const auto revision = processor.shapeRevision.load();
    workshop.reset();
    answers.back() (1);
    // An unchanged shapeRevision shows nothing was published after the workshop was gone.
    EXPECT_EQ (processor.shapeRevision.load(), revision) << "the workshop is gone";
}

// The panel shows the selected point's time and value, clamped to the last point, and enables only
// the fields that point can change.
TEST_F (WorkshopTest, BreakpointPanelFollowsTheSelectedPoint)
{
    auto& w = open (kLfo1);
    auto contour = fivePointContour();
    // Point 3 uses the hold curve, so its curve field is disabled and the menu shows item 2.
    contour.points[3].curve = kest::Breakpoints::kHoldCurve;
    processor.setLfoBreakpoints (kLfo1, contour);

    struct Case
    {
        int point;
        bool timeEnabled, curveComboEnabled, curveEnabled;
        int curveItem;
    };
    // Ends have no editable time and cannot be deleted; the last point also has no curve menu;
    // index 9 is clamped to 4.
    const Case cases[] = {
        { 0, false, true, true, 1 },
        { 1, true, true, true, 1 },
        { 3, true, true, false, 2 },
        { 4, false, false, false, 1 },
        { 9, false, false, false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point);
        WorkshopAccess::selectedPoint (w) = c.point;
        tickWorkshop();
        const int shown = std::min (c.point, 4);
        EXPECT_EQ (WorkshopAccess::selectedPoint (w), shown);
        EXPECT_EQ (part<juce::Slider> ("breakpointNumeric0").getValue(), contour.points[shown].x);
        EXPECT_EQ (part<juce::Slider> ("breakpointNumeric1").getValue(), contour.points[shown].y);
        EXPECT_EQ (part ("breakpointNumeric0").isEnabled(), c.timeEnabled);
        EXPECT_EQ (part ("deleteBreakpoint").isEnabled(), c.timeEnabled);
        EXPECT_EQ (WorkshopAccess::curveCombo (w).isEnabled(), c.curveComboEnabled);
        EXPECT_EQ (part ("breakpointNumeric2").isEnabled(), c.curveEnabled);
        EXPECT_EQ (WorkshopAccess::curveCombo (w).getSelectedId(), c.curveItem);
    }
    // Text boxes carry a T or V prefix, with four decimals for time.
    EXPECT_EQ (part<juce::Slider> ("breakpointNumeric0").getTextFromValue (0.25), "T 0.2500");
    EXPECT_NEAR (part<juce::Slider> ("breakpointNumeric1").getValueFromText ("V -0.5"), -0.5, 1.0e-9);
}

TEST_F (WorkshopTest, CurveChoiceAndPointDeletion)
{
    auto& w = open (kLfo1);
    processor.setLfoBreakpoints (kLfo1, fivePointContour());
    WorkshopAccess::selectedPoint (w) = 2;
    tickWorkshop();

    // Item 2 is the hold curve, written into point 2 as one undo step.
    WorkshopAccess::curveCombo (w).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.readLfoBreakpoints (kLfo1).points[2].curve, kest::Breakpoints::kHoldCurve);
    EXPECT_EQ (WorkshopAccess::transactions (w).undoDepth(), 1);

    // Deleting point 2 shifts the later points down, so 0.75 moves into index 2 and the old last
    // slot is zeroed.
    part<juce::TextButton> ("deleteBreakpoint").onClick();
    auto after = processor.readLfoBreakpoints (kLfo1);
    ASSERT_EQ (after.count, 4);
    EXPECT_EQ (after.points[2].x, 0.75f);
    EXPECT_EQ (after.points[4].x, 0.0f) << "the freed slot is zeroed";
    EXPECT_EQ (after.points[4].y, 0.0f);

    // The ends stay; the contour is published unchanged all the same.
    WorkshopAccess::selectedPoint (w) = 0;
    tickWorkshop();
    const auto revision = processor.shapeRevision.load();
    // Deleting an end leaves the contour alone but still publishes, which the rise in
    // shapeRevision shows.
    part<juce::TextButton> ("deleteBreakpoint").onClick();
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1), after));
    EXPECT_GT (processor.shapeRevision.load(), revision);
}

// The point index chosen earlier is checked against the contour's current count before writing, so
// a write past the end changes and publishes nothing.
TEST_F (WorkshopTest, ACurveWriteAfterTheContourShrankElsewhereChangesNothing)
{
    auto& w = open (kLfo1);
    processor.setLfoBreakpoints (kLfo1, fivePointContour());
    WorkshopAccess::selectedPoint (w) = 3;
    tickWorkshop();

    kest::Breakpoints shorter;
    shorter.enabled = true;
    shorter.count = 3;
    shorter.points[0] = { 0.0f, 0.0f, 0.0f };
    shorter.points[1] = { 0.5f, 1.0f, 0.0f };
    shorter.points[2] = { 1.0f, 0.0f, 0.0f };
    // Three points now, while point 3 is still selected and no tick has run.
    processor.setLfoBreakpoints (kLfo1, shorter);
    const auto revision = processor.shapeRevision.load();

    WorkshopAccess::curveCombo (w).setSelectedId (2, juce::sendNotificationSync);

    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (kLfo1), shorter)) << "slots beyond the count stay zero";
    EXPECT_EQ (processor.shapeRevision.load(), revision) << "nothing was published";
}

// Undo, redo, Delete and Escape reach the workshop from whichever child has focus, and are handled
// only with the modifiers checked here.
TEST_F (WorkshopTest, KeysWorkWhereverTheFocusIsInside)
{
    auto& w = open (kLfo1);
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    auto& phase = part<juce::Slider> ("expanded-lfo1Phase");
    drag (phase, { 0.3 });
    drag (phase, { 0.6 });
    part ("expandedModSource").grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_TRUE (part ("expandedModSource").hasKeyboardFocus (false));

    // Keys go through the window's peer as real input would, so they travel from the focused menu
    // up to the workshop.
    const auto press = [&] (int code, juce::ModifierKeys::Flags mods) { return peer->handleKeyPress (juce::KeyPress (code, juce::ModifierKeys (mods), 0)); };
    constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr auto shift = juce::ModifierKeys::shiftModifier;

    // Ctrl+Z returns to 0.3, Ctrl+Shift+Z redoes to 0.6, and Ctrl+Y redoes after a second undo.
    EXPECT_TRUE (press ('Z', ctrl));
    EXPECT_NEAR (value (param::lfo1Phase), 0.3f, 1.0e-6f);
    EXPECT_TRUE (press ('Z', (juce::ModifierKeys::Flags) (ctrl | shift)));
    EXPECT_NEAR (value (param::lfo1Phase), 0.6f, 1.0e-6f);
    EXPECT_TRUE (press ('Z', ctrl));
    EXPECT_TRUE (press ('Y', ctrl));
    EXPECT_NEAR (value (param::lfo1Phase), 0.6f, 1.0e-6f);

    // Delete is declined while the LFO is a drawing and accepted once it has breakpoints;
    // Shift+Delete and Ctrl+Escape are never taken.
    EXPECT_FALSE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "drawing mode: Delete is not the workshop's";
    processor.setLfoBreakpoints (kLfo1, fivePointContour());
    EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_FALSE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (shift), 0)));
    EXPECT_FALSE (w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (ctrl), 0)));
    EXPECT_EQ (closeRequests, 0);

    // Escape in the middle of a drag closes with the drag kept.
    {
        // Escape mid-drag requests a close and commits the open transaction, so the 0.8 stays.
        const juce::Slider::ScopedDragNotification dragging (phase);
        phase.setValue (0.8, juce::sendNotificationSync);
        EXPECT_TRUE (press (juce::KeyPress::escapeKey, juce::ModifierKeys::noModifiers));
        EXPECT_EQ (closeRequests, 1);
        EXPECT_FALSE (WorkshopAccess::transactions (w).isOpen());
    }
    EXPECT_NEAR (value (param::lfo1Phase), 0.8f, 1.0e-6f);
    workshop.reset();
    editor->removeFromDesktop();
}

// Fourteen tab presses from the source menu visit the settings, then the single route row for LFO
// 1, then the page buttons, without leaving the workshop.
TEST_F (WorkshopTest, TabFocusVisitsSourceSettingsRoutesThenButtons)
{
    route (0, 1, 0);
    open (kLfo1);
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    part ("expandedModSource").grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::vector<juce::String> visited;
    for (int i = 0; i < 14; ++i)
    {
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);
        ASSERT_TRUE (workshop->isParentOf (focused)) << "the focus stays inside the workshop";
        visited.push_back (focused->getComponentID());
    }

    const std::vector<juce::String> expected { "expandedShape", "expanded-lfoRate", "expanded-lfo1Clock", "expanded-lfo1Mode",
                                               "expanded-lfo1Phase", "expanded-lfoRetrigger", "convertModulationMode",
                                               "expanded-routeAmount1", "expanded-routeMute1", "expanded-routeRemove1",
                                               "saveModulationPreset", "loadModulationPreset", "modulationStarter", "modulationTool0" };
    EXPECT_EQ (visited, expected);
    workshop.reset();
    editor->removeFromDesktop();
}

// Switches the theme and reapplies colours to the workshop tree, passing the previous key so each
// text takes the new palette's colour for its role.
TEST_F (WorkshopTest, AThemeChangeRecoloursItsTexts)
{
    auto& w = open (kSequencer);
    const int previous = currentThemeKey();
    setCurrentTheme (1, 2);
    applyThemeRecursively (w, previous);

    EXPECT_EQ (WorkshopAccess::title (w).findColour (juce::Label::textColourId), palette::text);
    EXPECT_EQ (WorkshopAccess::connectionsHeader (w).findColour (juce::Label::textColourId), palette::accent4);
    auto* caption = dynamic_cast<juce::Label*> (WorkshopAccess::control (w, 0).getChildComponent (0));
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), palette::textDim);
}

// Pixel checks on a snapshot of the whole editor: panel, outline and graph colours inside the
// page, and a dark dimmed area outside it.
TEST_F (WorkshopTest, PaintsTheDimmedPageOverTheEditor)
{
    open (kLfo1);
    const ComponentSnapshot picture (*editor);
    EXPECT_TRUE (picture.pixelIs (240, 600, palette::panel));
    EXPECT_TRUE (picture.pixelIs (1048, 500, palette::outline));
    EXPECT_TRUE (picture.pixelIs (400, 350, palette::background)) << "the graph";
    EXPECT_LT (picture.pixelAt (100, 900).getBrightness(), 0.3f) << "the editor is dimmed around the page";
}
