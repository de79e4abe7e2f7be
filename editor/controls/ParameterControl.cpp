/*
 * Wraps one parameter's Dial with an optional caption. The constructor styles the dial as rotary
 * or horizontal and binds it to the processor's value tree. It then installs the editor's own
 * value text, text parsing, reset value, accessible name and tooltip. paint draws the caption in a
 * band above a dial or left of a slider, and resized fits the dial into the rest. themeChanged
 * remaps the stored accent from the previous theme's palette.
 */
#include "editor/controls/ParameterControl.h"

#include "editor/look/UiFont.h"
#include "editor/text/ParameterHelpText.h"
#include "editor/text/ParameterValueText.h"
#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"

#include <algorithm>

namespace
{
constexpr int kDialTextBoxWidth = 70;
constexpr int kDialTextBoxHeight = 18;
constexpr int kSliderTextBoxWidth = 66;
constexpr int kSliderTextBoxHeight = 22;
// Pixels of mouse travel for the whole range.
constexpr int kDragSensitivity = 180;
constexpr int kCaptionBandHeight = 16; // above a rotary dial
constexpr int kCaptionBandWidth = 58;  // left of a horizontal slider
constexpr float kCaptionFontHeight = 11.0f;
} // namespace

ParameterControl::ParameterControl (KestProcessor& processor, int parameterIndex, const juce::String& captionText,
                                    juce::Colour accent, bool isHorizontal)
    : caption (captionText), colour (accent), horizontal (isHorizontal)
{
    // Only debug builds check the index; the table lookup below relies on it being valid.
    jassert (parameterIndex >= 0 && parameterIndex < kNumParameters);
    const auto& spec = parameterTable[static_cast<size_t> (parameterIndex)];

    dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, kDialTextBoxWidth, kDialTextBoxHeight);
    // 180 px of drag covers the whole range.
    dial.setMouseDragSensitivity (kDragSensitivity);
    dial.setWantsKeyboardFocus (true);

    setComponentID (spec.id);
    dial.setComponentID (spec.id);
    addAndMakeVisible (dial);

    if (horizontal)
    {
        // Applied after the rotary defaults, so a horizontal control replaces both the style and
        // the text box position.
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxRight, false, kSliderTextBoxWidth, kSliderTextBoxHeight);
    }

    dial.setColour (juce::Slider::rotarySliderFillColourId, colour);
    dial.setColour (juce::Slider::trackColourId, colour);

    // Binds the dial to the parameter by its ID. The destructor resets it first, so it always goes
    // before the dial it is attached to.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameterState, spec.id, dial);

    // The attachment installs the parameter's own texts and reset value; these replace them.
    dial.setDoubleClickReturnValue (true, spec.defaultValue);
    // Captures the index by value, so the functions stay valid for the dial's whole life.
    dial.textFromValueFunction = [parameterIndex] (double value) { return formatParameterValue (parameterIndex, value); };
    dial.valueFromTextFunction = [parameterIndex] (const juce::String& text) { return parseTypedParameterValue (parameterIndex, text); };

    dial.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // Redraws the text box with the new formatting straight away.
    dial.updateText();

    const juce::String name (spec.name);
    const auto description = name + ": " + getParameterHelpText (parameterIndex);
    dial.setTitle (name);
    dial.setDescription (description);

    // For a vertical dial this reads "Name: help. Drag vertically. Double-click to reset. Click
    // the value to type."
    const auto tooltip = description + (horizontal ? " Drag horizontally." : " Drag vertically.")
                         + " Double-click to reset. Click the value to type.";
    dial.setTooltip (tooltip);
    // Set on the wrapper as well, so hovering over the caption shows the same tip.
    setTooltip (tooltip);
}

ParameterControl::~ParameterControl()
{
    attachment.reset();
}

// Presses that are not right-clicks on the caption do nothing.
void ParameterControl::mouseDown (const juce::MouseEvent& e)
{
    // The caption opens the same menu as the dial.
    if (e.mods.isRightButtonDown() && dial.onRightClick)
        dial.onRightClick();
}

void ParameterControl::paint (juce::Graphics& g)
{
    if (caption.isEmpty())
        return;

    g.setColour (palette::textDim);
    g.setFont (makeUiFont (kCaptionFontHeight, true));

    // The caption is clipped to a 58 px band on the left of a slider, or to a 16 px band across
    // the top of a dial.
    if (horizontal)
        g.drawText (caption, juce::Rectangle<int> (0, 0, kCaptionBandWidth, getHeight()), juce::Justification::centredLeft, true);
    else
        g.drawText (caption, juce::Rectangle<int> (0, 0, getWidth(), kCaptionBandHeight), juce::Justification::centred, true);
}

void ParameterControl::resized()
{
    const int width = getWidth();
    const int height = getHeight();

    // A dial always keeps the caption band, even with no caption: an 80x120 control puts the dial
    // at y 16, 104 high. A captioned 200 px slider starts at x 58 and is 142 wide. Sizes are
    // clamped at 0.
    if (! horizontal)
        dial.setBounds (0, kCaptionBandHeight, width, std::max (height - kCaptionBandHeight, 0));
    else if (caption.isNotEmpty())
        dial.setBounds (kCaptionBandWidth, 0, std::max (width - kCaptionBandWidth, 0), height);
    else
        dial.setBounds (getLocalBounds());
}

void ParameterControl::themeChanged (int previousThemeKey)
{
    colour = remapPaletteColour (colour, previousThemeKey);
}
