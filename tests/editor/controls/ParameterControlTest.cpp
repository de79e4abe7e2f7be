/*
 * Tests ParameterControl, a captioned control wrapping a dial bound to one processor parameter,
 * against a real KestProcessor. Typing is simulated by setting the dial's text box label with
 * synchronous notification, and mouse gestures go straight to the dial's handlers. A
 * HostEventRecorder captures the begin, set and end messages the host would see. The tests cover
 * ids, texts and help, unit-aware typed entry, drag gestures, automation following, reset to
 * default, the caption's right-click, layout bands and theme changes.
 */
#include "editor/controls/ParameterControl.h"

#include "editor/text/ParameterHelpText.h"
#include "editor/text/ParameterValueText.h"
#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "support/HostEventRecorder.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

namespace
{
// Like the dial tests' event builder, but with a click count; passing 2 lets mouseDoubleClick see
// a real double click.
juce::MouseEvent controlMouseEvent (juce::Component& component, juce::Point<float> at, juce::ModifierKeys::Flags button, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, clicks, false };
}

// Returns the first Label child of the slider, which is its text box; throwing makes a slider
// without one fail the test with a message rather than crash.
juce::Label& textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("the slider shows no text box");
}

class ParameterControlTest : public ::testing::Test
{
protected:
    // Reads the parameter's current value in its own units from the processor's raw value, which
    // is where typing, dragging and automation must all end up.
    float value (int index) const { return processor.rawParameterValues[static_cast<size_t> (index)]->load(); }

    void type (ParameterControl& control, const juce::String& text)
    {
        // sendNotificationSync runs the label's listeners, and so the parameter write, before
        // returning, so the value can be checked right after typing.
        textBoxOf (control.getDial()).setText (text, juce::sendNotificationSync);
    }

    const ScopedThemeReset themeReset;
    KestProcessor processor;
};
} // namespace

TEST_F (ParameterControlTest, CarriesItsParametersIdTextsAndHelp)
{
    ParameterControl control (processor, param::attack, "ATTACK", palette::accent1, false);
    auto& dial = control.getDial();

    EXPECT_EQ (control.getComponentID(), "attack");
    EXPECT_EQ (dial.getComponentID(), "attack");
    EXPECT_EQ (dial.getParentComponent(), &control);
    EXPECT_EQ (dial.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (dial.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (dial.isTextBoxEditable());
    EXPECT_TRUE (dial.getWantsKeyboardFocus());
    EXPECT_EQ (dial.findColour (juce::Slider::rotarySliderFillColourId), palette::accent1);
    EXPECT_EQ (dial.findColour (juce::Slider::textBoxOutlineColourId).getAlpha(), 0);

    EXPECT_EQ (dial.getTitle(), "Amp attack (s)");
    EXPECT_EQ (dial.getDescription(), "Amp attack (s): " + getParameterHelpText (param::attack));
    EXPECT_TRUE (dial.getTooltip().startsWith (dial.getDescription()));
    EXPECT_TRUE (dial.getTooltip().endsWith (" Drag vertically. Double-click to reset. Click the value to type.")) << dial.getTooltip();
    EXPECT_EQ (control.getTooltip(), dial.getTooltip());

    // Accessibility clients reach only components in a window.
    control.setBounds (0, 0, 78, 80);
    control.addToDesktop (0);
    ASSERT_NE (dial.getAccessibilityHandler(), nullptr);
    EXPECT_EQ (dial.getAccessibilityHandler()->getTitle(), "Amp attack (s)");
    EXPECT_EQ (dial.getAccessibilityHandler()->getDescription(), dial.getDescription());

    // The shown text is the editor's own value text, not the parameter's.
    EXPECT_EQ (textBoxOf (dial).getText(), formatParameterValue (param::attack, value (param::attack)));

    ParameterControl level (processor, param::macro1, "MACRO 1", palette::accent4, true);
    EXPECT_EQ (level.getDial().getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (level.getDial().getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_TRUE (level.getDial().getTooltip().endsWith (" Drag horizontally. Double-click to reset. Click the value to type."));
}

TEST_F (ParameterControlTest, TypedTextSetsTheParameterInItsUnit)
{
    struct Case
    {
        int index;
        const char* text;
        float expected;
    };
    // A bare number is read in the parameter's display unit: 0.25 for attack is seconds, while 50
    // for aLevel is a percentage and lands as 0.5. Units match regardless of case, as "1500MS"
    // gives 1.5 s, and a space before % is allowed.
    const Case cases[] {
        { param::attack, "250 ms", 0.25f },
        { param::attack, "0.25", 0.25f },
        { param::attack, "250", 2.0f }, // seconds, clamped to the range
        { param::release, "1500MS", 1.5f },
        { param::aLevel, "50", 0.5f },
        { param::aLevel, "50%", 0.5f },
        { param::delayMix, "40 %", 0.4f },
        { param::filter1Cutoff, "5 ms", 20.0f }, // no time: 5 Hz, clamped
        { param::gain, "abc", 0.0f },            // no number reads as 0, above the default of -12 dB
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (parameterTable[static_cast<size_t> (c.index)].id) + " \"" + c.text + "\"");
        auto* parameter = processor.parameterObjects[static_cast<size_t> (c.index)];
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        ParameterControl control (processor, c.index, {}, palette::accent1, false);
        // Created after the reset to the default, so that reset's own notification is not among
        // the recorded events and only the typed edit's begin, set and end remain.
        HostEventRecorder host (processor);

        type (control, c.text);

        EXPECT_NEAR (value (c.index), c.expected, 1.0e-4f);
        // One gesture around the write, so the host records it as one edit.
        ASSERT_GE (host.events.size(), 3u);
        EXPECT_EQ (host.events.front().kind, HostEventRecorder::begin);
        EXPECT_EQ (host.events.back().kind, HostEventRecorder::end);
    }
}

TEST_F (ParameterControlTest, ConfirmingTheShownTextKeepsTheValue)
{
    ParameterControl control (processor, param::aLevel, {}, palette::accent1, false);
    processor.parameterObjects[param::aLevel]->setValueNotifyingHost (0.37f);
    const float before = value (param::aLevel);
    // The shown text for 0.37 may be rounded, so typing it back is allowed to drift by 1e-3 rather
    // than the 1e-4 used for typed values.
    const auto shown = textBoxOf (control.getDial()).getText();

    type (control, shown);
    EXPECT_NEAR (value (param::aLevel), before, 1.0e-3f) << shown;
}

TEST_F (ParameterControlTest, DragIsOneHostGestureAndAutomationMovesTheDial)
{
    ParameterControl control (processor, param::attack, "ATTACK", palette::accent1, false);
    control.setBounds (0, 0, 78, 80);
    auto& dial = control.getDial();
    HostEventRecorder host (processor);

    // Presses at y 30 and drags up 30 pixels in two steps. Every event between the begin and end
    // marks, which carry the index and a value of 0, must be a set.
    dial.mouseDown (controlMouseEvent (dial, { 39, 30 }, juce::ModifierKeys::leftButtonModifier));
    dial.mouseDrag (controlMouseEvent (dial, { 39, 10 }, juce::ModifierKeys::leftButtonModifier));
    dial.mouseDrag (controlMouseEvent (dial, { 39, 0 }, juce::ModifierKeys::leftButtonModifier));
    dial.mouseUp (controlMouseEvent (dial, { 39, 0 }, juce::ModifierKeys::leftButtonModifier));

    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), (HostEventRecorder::Event { HostEventRecorder::begin, param::attack, 0.0f }));
    EXPECT_EQ (host.events.back(), (HostEventRecorder::Event { HostEventRecorder::end, param::attack, 0.0f }));
    for (size_t i = 1; i + 1 < host.events.size(); ++i)
        EXPECT_EQ (host.events[i].kind, HostEventRecorder::set) << host.events[i];
    EXPECT_GT (value (param::attack), parameterTable[param::attack].defaultValue);
    EXPECT_NEAR (dial.getValue(), value (param::attack), 1.0e-6);

    auto* parameter = processor.parameterObjects[param::attack];
    // The automation path: the host writes 0.5 s through the normalised value, and with no UI call
    // the dial follows to 0.5 and the text to "500 ms".
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.5f));
    EXPECT_NEAR (dial.getValue(), 0.5, 1.0e-6);
    EXPECT_EQ (textBoxOf (dial).getText(), "500 ms");
}

TEST_F (ParameterControlTest, DoubleClickRestoresTheDefault)
{
    ParameterControl control (processor, param::gain, "OUTPUT", palette::accent1, false);
    control.setBounds (0, 0, 90, 81);
    auto& dial = control.getDial();
    auto* parameter = processor.parameterObjects[param::gain];
    // Moves gain from its default to -3 dB and confirms the dial followed, so the double click has
    // something to restore.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (-3.0f));
    ASSERT_NEAR (dial.getValue(), -3.0, 1.0e-4);

    dial.mouseDoubleClick (controlMouseEvent (dial, { 45, 30 }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_NEAR (value (param::gain), parameterTable[param::gain].defaultValue, 1.0e-4f);
}

TEST_F (ParameterControlTest, RightPressOnTheCaptionOpensTheDialsMenu)
{
    ParameterControl control (processor, param::attack, "ATTACK", palette::accent1, false);
    control.setBounds (0, 0, 78, 80);
    int menus = 0;

    // y 8 lies in the 16 pixel caption band above the dial. A right press there with no
    // onRightClick installed does nothing. Once one is installed, a left press still does nothing
    // and only a right press reaches the dial's callback.
    control.mouseDown (controlMouseEvent (control, { 39, 8 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, 0); // nothing installed yet: nothing happens

    control.getDial().onRightClick = [&] { ++menus; };
    control.mouseDown (controlMouseEvent (control, { 39, 8 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (menus, 0);
    control.mouseDown (controlMouseEvent (control, { 39, 8 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, 1);
}

TEST_F (ParameterControlTest, CaptionBandDecidesTheDialsBounds)
{
    struct Case
    {
        const char* caption;
        bool horizontal;
        juce::Rectangle<int> control, dial;
    };
    // Rotary controls reserve the top 16 pixels even without a caption, and a control 10 tall
    // gives the dial height 0, not a negative height. A captioned horizontal control reserves a 58
    // pixel column, so 181 wide leaves 123, and 40 wide leaves width 0 at x 58. An uncaptioned
    // horizontal dial takes the whole bounds.
    const Case cases[] {
        { "ATTACK", false, { 0, 0, 78, 80 }, { 0, 16, 78, 64 } },
        { "", false, { 0, 0, 78, 80 }, { 0, 16, 78, 64 } },
        { "ATTACK", false, { 0, 0, 78, 10 }, { 0, 16, 78, 0 } },
        { "GLIDE", true, { 0, 0, 181, 27 }, { 58, 0, 123, 27 } },
        { "GLIDE", true, { 0, 0, 40, 27 }, { 58, 0, 0, 27 } },
        { "", true, { 0, 0, 145, 32 }, { 0, 0, 145, 32 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.caption) + (c.horizontal ? " horizontal " : " rotary ") + c.control.toString());
        ParameterControl control (processor, param::glide, c.caption, palette::accent1, c.horizontal);
        control.setBounds (c.control);
        EXPECT_EQ (control.getDial().getBounds(), c.dial);
    }
}

TEST_F (ParameterControlTest, ThemeChangeMovesItsColourAndCaptionToTheNewPalette)
{
    ParameterControl control (processor, param::sub, "SUB", palette::accent2, false);
    control.setBounds (0, 0, 86, 78);
    // Taken before setCurrentTheme so the recolouring can be told which theme the control was
    // built in.
    const int previousKey = currentThemeKey();
    const auto oldDim = palette::textDim;

    // Scans the 16 pixel caption band across the full width for any pixel within 3 of the colour,
    // finding the caption text wherever it is placed.
    const auto captionShows = [&control] (juce::Colour colour)
    {
        const ComponentSnapshot snapshot (control);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < control.getWidth(); ++x)
                if (snapshot.pixelIs (x, y, colour, 3))
                    return true;
        return false;
    };
    ASSERT_TRUE (captionShows (oldDim));

    // If textDim did not change, the before and after caption checks would prove nothing.
    setCurrentTheme (1, 2);
    ASSERT_NE (palette::textDim, oldDim);
    applyThemeRecursively (control, previousKey);

    // palette::accent2 now holds the new theme's value. Equality shows that the control's colour
    // and the dial's fill and track moved to the new palette, and the caption is redrawn in the
    // new dim colour with none of the old left.
    EXPECT_EQ (control.getColour(), palette::accent2);
    EXPECT_EQ (control.getDial().findColour (juce::Slider::rotarySliderFillColourId), palette::accent2);
    EXPECT_EQ (control.getDial().findColour (juce::Slider::trackColourId), palette::accent2);
    EXPECT_TRUE (captionShows (palette::textDim));
    EXPECT_FALSE (captionShows (oldDim));
}
