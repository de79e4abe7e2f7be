/*
 * Opens the full editor through EditorFixture and checks its parameter controls from outside. It
 * checks that each parameter has one control of the right kind with the right caption, colour,
 * items and tooltip. It also checks where route rows and page controls sit, how edits reach the
 * host and the routing undo, the MIDI learn menu, theme recolouring and keyboard order. Controls
 * are found by parameter ID through the lookup helpers, which return a ParameterControl before its
 * dial. Host traffic is read as HostEventRecorder begin, set and end events, and values from the
 * processor in plain units.
 */
#include "editor/EditorLayout.h"
#include "editor/KestEditor.h"
#include "editor/ParameterControlStyle.h"
#include "editor/ReadingOrderTraverser.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "support/EditorFixture.h"
#include "support/HostEventRecorder.h"
#include "support/gui/ComponentLookup.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Box = juce::Rectangle<int>;
using Event = HostEventRecorder::Event;

// Builds a left-button event at a point in the component's own coordinates. The component is both
// the event component and the originator, the current time serves as both event and mouse-down
// time, and the click count is 1. Tests hand it straight to a dial's mouse handlers rather than
// going through the desktop.
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false };
}

// Visits the root first and then each child's subtree in child order, visible or not.
void visit (juce::Component& root, const std::function<void (juce::Component&)>& action)
{
    action (root);
    for (auto* child : root.getChildren())
        visit (*child, action);
}

// Reads item texts by position, not by item ID.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

class EditorControls : public EditorFixture
{
protected:
    juce::String idOf (int index) const { return parameterTable[static_cast<size_t> (index)].id; }
    // Returns the processor's raw value, which the tests compare with plain values such as a
    // choice's minimum plus its item number less one.
    float value (int index) const { return processor.rawParameterValues[static_cast<size_t> (index)]->load(); }
};
} // namespace

// Only combo boxes whose ID names a parameter row are counted. For each parameter, a stepped one
// is found once, as its box. A continuous one is found twice, the ParameterControl first and its
// dial second, because lookup returns the outermost match first.
TEST_F (EditorControls, EveryParameterHasExactlyOneControlOfItsKind)
{
    auto& e = openEditor();

    int dials = 0;
    int boxes = 0;
    visit (e, [&] (juce::Component& c)
    {
        if (dynamic_cast<ParameterControl*> (&c) != nullptr)
            ++dials;
        else if (dynamic_cast<ui::MidiComboBox*> (&c) != nullptr && findParameterRow (c.getComponentID()) >= 0)
            ++boxes;
    });
    EXPECT_EQ (dials, 201);
    EXPECT_EQ (boxes, 142);

    for (int index = 0; index < kNumParameters; ++index)
    {
        SCOPED_TRACE (idOf (index));
        const auto found = findComponentsById (e, idOf (index));
        ASSERT_FALSE (found.empty());
        if (isSteppedParameter (index))
        {
            ASSERT_EQ (found.size(), 1u);
            auto* box = dynamic_cast<ui::MidiComboBox*> (found.front());
            ASSERT_NE (box, nullptr);
            // Item k stands for minimum + k - 1, so the list spans the range exactly.
            const auto& spec = parameterTable[static_cast<size_t> (index)];
            // The item count is the inclusive range. For example, seqSteps shows 32 items, so its
            // maximum is 31 above its minimum.
            EXPECT_EQ (box->getNumItems(), static_cast<int> (spec.maxValue - spec.minValue) + 1);
            EXPECT_EQ (box->getTitle(), spec.name);
        }
        else
        {
            ASSERT_EQ (found.size(), 2u);
            auto* control = dynamic_cast<ParameterControl*> (found.front());
            ASSERT_NE (control, nullptr);
            EXPECT_EQ (found.back(), &control->getDial());
        }
    }
}

// Each case pins what the style gives one control. A route depth dial such as depth1 has no
// caption and lies horizontally, as do the position dial, the macros and glide.
TEST_F (EditorControls, CaptionsColoursAndOrientation)
{
    openEditor();
    struct Case
    {
        const char* id;
        const char* caption;
        juce::Colour colour;
        bool horizontal;
    };
    const Case cases[] {
        { "aScan", "POSITION", palette::accent1, true },
        { "aLevel", "LEVEL", palette::accent1, false },
        { "bBend", "BEND", palette::accent2, false },
        { "fTune", "TUNE", palette::accent2, false },
        { "attack", "ATTACK", palette::accent1, false },
        { "modSustain", "SUSTAIN", palette::accent3, false },
        { "mod2Release", "RELEASE", palette::accent3, false },
        { "depth1", "", palette::accent4, true },
        { "pm", "PHASE MOD", palette::accent1, false },
        { "gain", "OUTPUT", palette::accent1, false },
        { "lfo3Rate", "RATE", palette::accent4, false },
        { "macro2", "MACRO 2", palette::accent4, true },
        { "bExtraFM", "B FM", palette::accent1, false },
        { "unisonSpread", "SPREAD", palette::accent1, false },
        { "glide", "GLIDE", palette::accent1, true },
        { "seqSmooth", "SMOOTH", palette::accent4, false },
        { "lfo2Phase", "START", palette::accent4, false },
        { "filter2Key", "KEY TRACK", palette::accent1, false },
        { "verbPre", "PRE-DELAY", palette::accent1, false },
        { "env1LoopStart", "Env1 loop start", palette::accent1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& control = component<ParameterControl> (c.id);
        EXPECT_EQ (control.getCaption(), c.caption);
        EXPECT_EQ (control.getColour(), c.colour);
        EXPECT_EQ (control.isHorizontal(), c.horizontal);
    }
}

// Item 0 of an extra destination box defers to the route's left target, and the 32 items after it
// are the C to F targets. The clock box starts with the free rate, followed by nine tempo
// divisions ending at 1/32.
TEST_F (EditorControls, ChoiceListsAndTooltips)
{
    openEditor();

    const auto steps = itemsOf (component<ui::MidiComboBox> ("seqSteps"));
    ASSERT_EQ (steps.size(), 32);
    EXPECT_EQ (steps[0], "1 steps");
    EXPECT_EQ (steps[31], "32 steps");

    const auto extra = itemsOf (component<ui::MidiComboBox> ("extDst1"));
    ASSERT_EQ (extra.size(), 33);
    EXPECT_EQ (extra[0], "Use left target");
    EXPECT_EQ (extra[1], "C / position");
    EXPECT_EQ (extra[32], "F / level");

    const auto clock = itemsOf (component<ui::MidiComboBox> ("lfo1Clock"));
    ASSERT_EQ (clock.size(), 10);
    EXPECT_EQ (clock[0], "Free Hz");
    EXPECT_EQ (clock[9], "1/32");

    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("voiceMode"))[0], "Poly / 8 voices");
    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("route")), (juce::StringArray { "B  >  A", "A  >  B" }));
    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("aModSource")), (juce::StringArray { "Extra > A: Off", "C > A (removed)", "D > A (removed)", "E > A (removed)", "F > A (removed)" }));
    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("src4"))[14], "Mod envelope 2");
    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("dst12"))[23], "LFO 3 rate");
    EXPECT_EQ (itemsOf (component<ui::MidiComboBox> ("fxDst1"))[3], "Filter 1 drive dB");

    EXPECT_EQ (component<ui::MidiComboBox> ("seqQuant").getTooltip(), "Sequence quantization");
    EXPECT_TRUE (component<ui::MidiComboBox> ("lfo2Clock").getTooltip().startsWith ("Host-tempo division."));
    EXPECT_TRUE (component<ui::MidiComboBox> ("extDst7").getTooltip().startsWith ("C-F target overrides the left destination."));
    EXPECT_TRUE (component<ui::MidiComboBox> ("route").getTooltip().startsWith ("Choose which oscillator modulates the other."));
    EXPECT_TRUE (component<ParameterControl> ("attack").getDial().getTooltip().endsWith (" Drag vertically. Double-click to reset. Click the value to type."));
    EXPECT_EQ (component<ParameterControl> ("attack").getDial().getTitle(), "Amp attack (s)");
}

// Every route's target box and mute button carry the route number in title and tooltip, and the
// target box has a right-click handler.
TEST_F (EditorControls, RouteRowsCarryTheirNumbers)
{
    auto& e = openEditor();
    for (int route = 1; route <= 12; ++route)
    {
        SCOPED_TRACE (route);
        auto& target = component<ui::MidiComboBox> ("routeTarget" + juce::String (route));
        auto& mute = component<juce::TextButton> ("routeMute" + juce::String (route));
        EXPECT_EQ (target.getTitle(), "Route " + juce::String (route) + " target");
        EXPECT_TRUE (target.getTooltip().startsWith ("Cable destination.") || target.getTooltip().startsWith ("Target oscillator is removed."));
        EXPECT_TRUE (static_cast<bool> (target.onRightClick));
        EXPECT_EQ (mute.getButtonText(), "M");
        EXPECT_EQ (mute.getTitle(), "Mute route " + juce::String (route));
        EXPECT_EQ (mute.getTooltip(), "Mute/unmute this connection without losing its amount.");

        // Its menu is for the field that decides the destination, the main one by default.
        EXPECT_EQ (KestEditorTestAccess::routeTargetMenuParameter (e, route - 1), routeSourceParameters[static_cast<size_t> (route - 1)] + 1);

        // The first page shows routes 1 to 4, in the rows of the layout.
        const auto row = layout::routeRow (route - 1, 0);
        EXPECT_EQ (target.isVisible(), route <= 4);
        // Bounds are compared for all twelve routes, shown or not. Rows on later pages therefore
        // keep the boxes routeRow gives for their slot on page 0.
        EXPECT_EQ (target.getBounds(), row.target);
        EXPECT_EQ (mute.getBounds(), row.mute);
    }

    // The effect target wins over the interaction target, which wins over the C-F target.
    const auto set = [this] (int index, float plain)
    {
        auto* parameter = processor.parameterObjects[static_cast<size_t> (index)];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    // The fields are set from lowest precedence upwards, so each step shows the newly set field
    // taking over the menu from the one set before.
    set (param::extDst2, 5.0f);
    EXPECT_EQ (KestEditorTestAccess::routeTargetMenuParameter (e, 1), param::extDst2);
    set (param::depthDst2, 1.0f);
    EXPECT_EQ (KestEditorTestAccess::routeTargetMenuParameter (e, 1), param::depthDst2);
    set (param::fxDst2, 3.0f);
    EXPECT_EQ (KestEditorTestAccess::routeTargetMenuParameter (e, 1), param::fxDst2);
}

// Page controls keep bounds relative to their page, not the canvas. The unison controls sit on the
// Reese page.
TEST_F (EditorControls, FilterEffectAndReeseControlsLiveOnTheirPages)
{
    auto& e = openEditor();
    auto& canvas = KestEditorTestAccess::canvas (e);
    auto& filterFx = component ("filterFxPanel");
    auto& reese = component ("reesePanel");

    struct Case
    {
        const char* id;
        juce::Component* page;
        Box bounds;
    };
    const Case cases[] {
        { "filter1Cutoff", &filterFx, { 24, 92, 100, 115 } },
        { "filter2Key", &filterFx, { 1004, 92, 100, 115 } },
        { "filter1On", &filterFx, { 271, 55, 120, 27 } },
        { "filterRouting", &filterFx, { 448, 224, 250, 28 } },
        { "distDrive", &filterFx, { 26, 410, 120, 80 } },
        { "modFxClock", &filterFx, { 308, 372, 240, 27 } },
        { "verbMix", &filterFx, { 992, 576, 120, 80 } },
        { "unisonVoices", &reese, { 445, 370, 240, 34 } },
        { "unisonDetune", &reese, { 455, 430, 200, 140 } },
        { "unisonSpread", &reese, { 715, 430, 200, 140 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& control = component (c.id);
        EXPECT_EQ (control.getParentComponent(), c.page);
        EXPECT_EQ (control.getBounds(), c.bounds);
        EXPECT_TRUE (control.isVisible());
    }

    // This loop relies on the filter and effect parameters lying contiguously in the table, from
    // filter1On to verbMix.
    for (int index = param::filter1On; index <= param::verbMix; ++index)
        EXPECT_EQ (component (idOf (index)).getParentComponent(), &filterFx) << idOf (index);

    // The effect targets are chosen in the route rows; their own boxes stay hidden on the canvas.
    for (int index = param::fxDst1; index <= param::fxDst12; ++index)
    {
        auto& box = component (idOf (index));
        EXPECT_EQ (box.getParentComponent(), &canvas) << idOf (index);
        EXPECT_FALSE (box.isVisible()) << idOf (index);
    }

    // The canvas layout leaves the page controls where the pages put them.
    e.setSize (e.getWidth() + 10, e.getHeight());
    EXPECT_EQ (component ("distDrive").getBounds(), Box (26, 410, 120, 80));
}

// Item numbers count from 1, so item k writes minimum + k - 1; for example, extDst1 item 33 writes
// minimum + 32. Each choice must reach the host as exactly one begin, set and end, and the
// parameter must then hold the value.
TEST_F (EditorControls, AChoiceIsOneHostGestureForItsValue)
{
    openEditor();
    struct Case
    {
        const char* id;
        int item;
    };
    const Case cases[] { { "seqSteps", 5 }, { "lfo1Clock", 4 }, { "extDst1", 33 }, { "filter1Type", 3 }, { "mute3", 2 }, { "voiceMode", 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const int index = findParameterRow (c.id);
        const auto& spec = parameterTable[static_cast<size_t> (index)];
        HostEventRecorder host (processor);

        component<ui::MidiComboBox> (c.id).setSelectedId (c.item, juce::sendNotificationSync);

        const float expected = spec.minValue + static_cast<float> (c.item - 1);
        EXPECT_EQ (host.events, (std::vector<Event> { { HostEventRecorder::begin, index, 0.0f },
                                                      { HostEventRecorder::set, index, expected },
                                                      { HostEventRecorder::end, index, 0.0f } }));
        EXPECT_EQ (value (index), expected);
    }

    // Automation moves the box without a write of its own.
    auto* steps = processor.parameterObjects[param::seqSteps];
    HostEventRecorder host (processor);
    steps->setValueNotifyingHost (steps->convertTo0to1 (7.0f));
    EXPECT_EQ (component<ui::MidiComboBox> ("seqSteps").getText(), "7 steps");
    EXPECT_EQ (host.events.size(), 1u);
}

// The source box's item ID is the source value plus one. While the editor syncs route targets, a
// selection changes only the box: there is no host event and no value change. A normal selection
// of item 4 writes 3 and becomes one undoable routing step.
TEST_F (EditorControls, RouteSourceChoicesAreRoutingStepsAndSyncingWritesNothing)
{
    auto& e = openEditor();
    auto& source = component<ui::MidiComboBox> ("src2");
    ASSERT_EQ (source.getSelectedId(), static_cast<int> (value (param::src2)) + 1);
    const float before = value (param::src2);

    HostEventRecorder host (processor);
    KestEditorTestAccess::setSyncingRouteTargets (e, true);
    source.setSelectedId (6, juce::sendNotificationSync);
    KestEditorTestAccess::setSyncingRouteTargets (e, false);
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (value (param::src2), before);

    source.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (host.events, (std::vector<Event> { { HostEventRecorder::begin, param::src2, 0.0f },
                                                  { HostEventRecorder::set, param::src2, 3.0f },
                                                  { HostEventRecorder::end, param::src2, 0.0f } }));
    EXPECT_TRUE (processor.canUndoRouteEdit());

    // The routing Undo takes the choice back, and the box follows the parameter.
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_EQ (value (param::src2), before);
    EXPECT_EQ (source.getSelectedId(), static_cast<int> (before) + 1);
}

// The drag moves sideways along the horizontal depth dial in four steps. Whatever values it passes
// through, the whole drag is one routing step, so a single undo restores the old value and leaves
// nothing more to undo.
TEST_F (EditorControls, ADepthDragIsOneRoutingStep)
{
    openEditor();
    auto& dial = component<ParameterControl> ("depth1").getDial();
    ASSERT_GT (dial.getWidth(), 0);
    const float before = value (param::depth1);
    const float y = static_cast<float> (dial.getHeight()) * 0.5f;

    dial.mouseDown (mouseEvent (dial, { 5.0f, y }));
    for (const float x : { 10.0f, 20.0f, 30.0f, 40.0f })
        dial.mouseDrag (mouseEvent (dial, { x, y }));
    dial.mouseUp (mouseEvent (dial, { 40.0f, y }));

    ASSERT_NE (value (param::depth1), before);
    ASSERT_TRUE (processor.canUndoRouteEdit());
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_EQ (value (param::depth1), before);
    EXPECT_FALSE (processor.canUndoRouteEdit());
}

// Menu items 1 to 4 arm MIDI learn for the parameter, cancel it, clear this parameter's assignment
// while also disarming learn, and clear every assignment. -1 marks no assignment or no learn
// target. Decay's mapping must survive item 3 and be cleared only by item 4.
TEST_F (EditorControls, MidiLearnMenuCommands)
{
    auto& e = openEditor();
    const auto choose = [&] (int index, int item) { KestEditorTestAccess::chooseMidiLearnMenuItem (e, index, item); };

    choose (param::attack, 1);
    EXPECT_EQ (processor.midiLearnTarget.load(), param::attack);
    EXPECT_EQ (component<juce::Label> ("statusMessage").getText(), "MIDI Learn: move a controller knob or fader.");
    choose (param::attack, 2);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);

    processor.midiMapping[param::attack].store (128 + 7);
    processor.midiMapping[param::decay].store (2 * 128 + 1);
    processor.midiLearnTarget.store (param::attack);
    choose (param::attack, 3);
    EXPECT_EQ (processor.midiMapping[param::attack].load(), -1);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    EXPECT_EQ (processor.midiMapping[param::decay].load(), 2 * 128 + 1);

    choose (param::attack, 4);
    EXPECT_EQ (processor.midiMapping[param::decay].load(), -1);
    EXPECT_EQ (component<juce::Label> ("statusMessage").getText(), "All MIDI assignments removed.");
}

// captionHas looks for a colour, within a tolerance of 3, anywhere in the top 16 pixel rows of a
// fresh snapshot of the attack control. saveUiTheme changes the palette's dim text colour, and the
// caption must repaint in the new colour with no trace of the old one.
TEST_F (EditorControls, ThemeChangeRecoloursEveryControl)
{
    auto& e = openEditor();
    auto& attack = component<ParameterControl> ("attack");
    const auto captionHas = [&attack] (juce::Colour colour)
    {
        const ComponentSnapshot snapshot (attack);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < attack.getWidth(); ++x)
                if (snapshot.pixelIs (x, y, colour, 3))
                    return true;
        return false;
    };
    const auto oldDim = palette::textDim;
    ASSERT_TRUE (captionHas (oldDim));

    saveUiTheme (1, 3, true);
    ASSERT_NE (palette::textDim, oldDim);
    EXPECT_TRUE (captionHas (palette::textDim));
    EXPECT_FALSE (captionHas (oldDim));

    // After the change, each control's colour and its dial's track colour must equal the accent
    // its style gives under the new palette.
    visit (e, [] (juce::Component& c)
    {
        if (auto* control = dynamic_cast<ParameterControl*> (&c))
        {
            const int index = findParameterRow (control->getComponentID());
            EXPECT_EQ (control->getColour(), accentColour (getParameterControlStyle (index).accent)) << control->getComponentID();
            EXPECT_EQ (control->getDial().findColour (juce::Slider::trackColourId), control->getColour()) << control->getComponentID();
        }
    });
}

// Only visible direct children of the canvas whose ID names a parameter are checked. For a
// ParameterControl the focus target is its dial. A position equal to the order's size means
// std::find missed the component.
TEST_F (EditorControls, TabReachesEveryShownControlInReadingOrderAndArrowsAdjustADial)
{
    auto& e = openEditor();
    auto& canvas = KestEditorTestAccess::canvas (e);
    ReadingOrderTraverser traverser (canvas);
    const auto order = traverser.getAllComponents (&canvas);
    const auto position = [&order] (juce::Component& c) { return std::find (order.begin(), order.end(), &c) - order.begin(); };

    int shown = 0;
    for (auto* child : canvas.getChildren())
    {
        if (! child->isVisible() || findParameterRow (child->getComponentID()) < 0)
            continue;
        ++shown;
        auto* control = dynamic_cast<ParameterControl*> (child);
        auto& focusable = control != nullptr ? static_cast<juce::Component&> (control->getDial()) : *child;
        EXPECT_LT (position (focusable), static_cast<long> (order.size())) << child->getComponentID();
    }
    EXPECT_GT (shown, 40);

    const auto dial = [this] (const char* id) -> juce::Component& { return component<ParameterControl> (id).getDial(); };
    // Reading order finishes a row before starting the next: A's dials come before B's, and the
    // amplitude envelope before the modulation envelope.
    EXPECT_LT (position (dial ("aScan")), position (dial ("aBend")));
    EXPECT_LT (position (dial ("aLevel")), position (dial ("bScan")));
    EXPECT_LT (position (dial ("attack")), position (dial ("decay")));
    EXPECT_LT (position (dial ("release")), position (dial ("modAttack")));

    auto& attack = component<ParameterControl> ("attack").getDial();
    const float before = value (param::attack);
    // One up-arrow press must raise attack and reach the host framed by a begin and an end, as a
    // drag would.
    HostEventRecorder host (processor);
    EXPECT_TRUE (attack.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_GT (value (param::attack), before);
    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.events.front().kind, HostEventRecorder::begin);
    EXPECT_EQ (host.events.back().kind, HostEventRecorder::end);

    // On a route depth dial the step is one routing step.
    auto& depth = component<ParameterControl> ("depth2").getDial();
    const float depthBefore = value (param::depth2);
    EXPECT_TRUE (depth.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_GT (value (param::depth2), depthBefore);
    ASSERT_TRUE (processor.undoRouteEdit());
    EXPECT_EQ (value (param::depth2), depthBefore);
}
