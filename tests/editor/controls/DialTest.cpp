/*
 * Drives ui::Dial and ui::MidiComboBox by calling their mouse and key handlers directly with
 * hand-built events, with no host involved. A fixture builds a 60 by 60 rotary dial over 0 to 1
 * resting at 0.5, so any value change can be measured. The tests check that the right button and
 * Shift+F10 fire onRightClick instead of editing, that the MIDI mark gives learning precedence
 * over assignment, and that a focus tooltip opens only on tab focus with a tooltip set.
 */
#include "editor/controls/Dial.h"
#include "editor/controls/MidiComboBox.h"
#include "editor/controls/MidiMark.h"
#include "editor/theme/ThemeState.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

namespace
{
// Builds a single-click event whose event component and originator are both the given component,
// at the given local point with only the given button held; the press position is the same point,
// so drags measure from it.
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> at, juce::ModifierKeys::Flags button)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false };
}

struct DialUnderTest
{
    DialUnderTest()
    {
        // With vertical drag, moving up from y 30 to y 0 raises the value, which the left-button
        // drag in the first test expects to push above 0.5.
        dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial.setRange (0.0, 1.0);
        dial.setValue (0.5, juce::dontSendNotification);
        dial.setBounds (0, 0, 60, 60);
    }

    ui::Dial dial;
};
} // namespace

TEST (Dial, TheRightButtonOpensTheMenuAndNeverMovesTheValue)
{
    DialUnderTest fixture;
    auto& dial = fixture.dial;
    int menus = 0;
    dial.onRightClick = [&] { ++menus; };

    // A right press, a 30 pixel upward drag and a release: that drag would raise the value if it
    // reached the slider, so the unchanged 0.5 proves the right button never drags.
    dial.mouseDown (mouseEvent (dial, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));
    dial.mouseDrag (mouseEvent (dial, { 30, 0 }, juce::ModifierKeys::rightButtonModifier));
    dial.mouseUp (mouseEvent (dial, { 30, 0 }, juce::ModifierKeys::rightButtonModifier));

    EXPECT_EQ (menus, 1);
    EXPECT_DOUBLE_EQ (dial.getValue(), 0.5);

    // The left button still drags.
    dial.mouseDown (mouseEvent (dial, { 30, 30 }, juce::ModifierKeys::leftButtonModifier));
    dial.mouseDrag (mouseEvent (dial, { 30, 0 }, juce::ModifierKeys::leftButtonModifier));
    dial.mouseUp (mouseEvent (dial, { 30, 0 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (menus, 1);
    EXPECT_GT (dial.getValue(), 0.5);
}

TEST (Dial, TheMidiMarkShowsLearningOverAssignment)
{
    // With the first flag set the colour is accent1 whatever the second is; the second alone gives
    // accent4, and neither gives no colour at all.
    EXPECT_FALSE (ui::midiMarkColour (false, false).has_value());
    EXPECT_EQ (ui::midiMarkColour (false, true), palette::accent4);
    EXPECT_EQ (ui::midiMarkColour (true, false), palette::accent1);
    EXPECT_EQ (ui::midiMarkColour (true, true), palette::accent1);

    DialUnderTest fixture;
    auto& dial = fixture.dial;
    const int w = dial.getWidth();
    EXPECT_FALSE (ComponentSnapshot (dial).pixelIs (w - 6, 4, palette::accent1, 10));

    dial.midiAssigned = true;
    dial.midiLearning = true;
    EXPECT_TRUE (ComponentSnapshot (dial).pixelIs (w - 6, 4, palette::accent1, 10));

    dial.midiLearning = false;
    EXPECT_TRUE (ComponentSnapshot (dial).pixelIs (w - 6, 4, palette::accent4, 10));
}

TEST (Dial, OnlyATabFocusWithATooltipOpensTheFocusTooltip)
{
    juce::Component window;
    window.setBounds (0, 0, 200, 200);
    DialUnderTest fixture;
    auto& dial = fixture.dial;
    window.addAndMakeVisible (dial);

    // Tab focus without tooltip text opens nothing, and mouse focus with text opens nothing. Only
    // tab focus with text opens it, and a following mouse press closes it again.
    dial.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (dial.getFocusTooltip(), nullptr);

    dial.setTooltip ("Help.");
    dial.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (dial.getFocusTooltip(), nullptr);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    ASSERT_NE (dial.getFocusTooltip(), nullptr);

    dial.mouseDown (mouseEvent (dial, { 30, 30 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (dial.getFocusTooltip(), nullptr);
}

TEST (MidiComboBox, TheRightButtonOpensTheMenuInsteadOfTheList)
{
    ui::MidiComboBox box;
    box.addItemList ({ "One", "Two" }, 1);
    box.setBounds (0, 0, 120, 24);
    int menus = 0;
    box.onRightClick = [&] { ++menus; };

    box.mouseDown (mouseEvent (box, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    box.mouseUp (mouseEvent (box, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, 1);
    EXPECT_FALSE (box.isPopupActive());

    box.midiAssigned = true;
    EXPECT_TRUE (ComponentSnapshot (box).pixelIs (120 - 25 + 2, 3 + 2, palette::accent4, 10));
}

TEST (MidiComboBox, ShiftF10OpensTheMenuOfTheDialOrBoxAndOtherKeysKeepTheirUse)
{
    DialUnderTest fixture;
    ui::MidiComboBox box;
    box.addItemList ({ "One", "Two" }, 1);
    box.setSelectedId (1, juce::dontSendNotification);
    int menus = 0;
    fixture.dial.onRightClick = [&] { ++menus; };
    box.onRightClick = [&] { ++menus; };

    // Both controls consume Shift+F10 and count one menu each while the dial's value stays put.
    // Plain F10 and Ctrl+F10 must open no menu, and a down arrow still moves the box from item 1
    // to item 2.
    const juce::KeyPress shiftF10 (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0);
    EXPECT_TRUE (fixture.dial.keyPressed (shiftF10));
    EXPECT_TRUE (box.keyPressed (shiftF10));
    EXPECT_EQ (menus, 2);
    EXPECT_DOUBLE_EQ (fixture.dial.getValue(), 0.5);

    for (const auto& other : { juce::KeyPress (juce::KeyPress::F10Key), juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::ctrlModifier, 0) })
    {
        fixture.dial.keyPressed (other);
        box.keyPressed (other);
    }
    EXPECT_EQ (menus, 2);

    // Arrows still step the box.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (box.getSelectedId(), 2);
}
