/*
 * Look-and-feel that paints buttons, combo boxes, sliders and slider text boxes from the current
 * palette with fixed sizes. The constructor loads the theme and then resolves the colour-scheme
 * table into framework colours. That order matters, because each colour is read from the current
 * palette. Rotary sliders take their layout from makeRotaryGeometry and modulation from the dial
 * helpers; linear sliders add a marker over the framework's own drawing.
 */
#include "editor/look/Look.h"

#include "editor/look/DialGeometry.h"
#include "editor/look/LookColourScheme.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"

namespace ui
{
namespace
{
constexpr float kTextButtonFontHeight = 12.0f;
constexpr float kComboBoxFontHeight = 12.0f;
constexpr float kPopupMenuFontHeight = 13.0f;
constexpr float kSliderTextBoxFontHeight = 12.0f;

constexpr float kButtonCornerRadius = 5.0f;
constexpr float kButtonHoverBrighten = 0.12f;
constexpr float kToggledOutlineAlpha = 0.6f;

constexpr float kComboCornerRadius = 5.0f;
constexpr float kComboArrowThickness = 1.3f;
// The arrow's three points: x from the right edge, y as a fraction of the height.
constexpr float kComboArrowLeft = 18.0f, kComboArrowTip = 14.0f, kComboArrowRight = 10.0f;
constexpr float kComboArrowTop = 0.43f, kComboArrowBottom = 0.58f;

constexpr float kRotaryTrackThickness = 2.5f;
constexpr float kModulationArcGap = 4.0f;
constexpr float kModulationThickness = 2.0f;
constexpr float kKnobOutlineThickness = 0.7f;
constexpr float kPointerThickness = 2.0f;
constexpr float kKnobHighlightBrighten = 0.1f;

// The original dark theme's knob has its own hand-tuned gradient; the other themes derive theirs.
constexpr int kOriginalDarkTheme = 0;
const juce::Colour kOriginalDarkKnobTop { 0xff35414d };
const juce::Colour kOriginalDarkKnobBottom { 0xff17202a };

juce::PathStrokeType flatStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

juce::Colour colourFor (const LookColourRule& rule)
{
    // Checked before indexing, since the transparent entry names no palette member.
    if (rule.paletteEntry == kTransparentEntry)
        return juce::Colours::transparentBlack;

    // The entry indexes a table of pointers to palette members; brightening applies only when
    // positive, alpha only below 1.
    auto colour = currentPalette.*paletteEntries[(size_t) rule.paletteEntry];

    if (rule.brighten > 0.0f)
        colour = colour.brighter (rule.brighten);

    return rule.alpha < 1.0f ? colour.withAlpha (rule.alpha) : colour;
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromAngle, float toAngle, float thickness)
{
    juce::Path arc;
    // The final true starts a new subpath, so the arc is not joined to earlier points.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.strokePath (arc, flatStroke (thickness));
}
} // namespace

Look::Look()
{
    // Must come first: applyColourScheme reads the palette the theme sets.
    loadUiThemeOnce();
    applyColourScheme();
}

void Look::applyColourScheme()
{
    for (const auto& rule : lookColourScheme)
        setColour (rule.colourId, colourFor (rule));
}

juce::Font Look::getTextButtonFont (juce::TextButton&, int)
{
    return makeUiFont (kTextButtonFontHeight, true);
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto local = button.getLocalBounds().toFloat();
    // Inset by half a pixel, so the 1-pixel outline, centred on the edge, stays inside the button;
    // sizes are clamped at 0 for tiny buttons.
    const juce::Rectangle<float> bounds (local.getX() + 0.5f, local.getY() + 0.5f,
                                         juce::jmax (local.getWidth() - 1.0f, 0.0f),
                                         juce::jmax (local.getHeight() - 1.0f, 0.0f));

    // Pressed wins over hover.
    const auto fill = shouldDrawButtonAsDown          ? palette::outline
                      : shouldDrawButtonAsHighlighted ? palette::panel.brighter (kButtonHoverBrighten)
                                                      : palette::panel;
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, kButtonCornerRadius);

    // A toggled-on button is outlined in the accent, others in the plain outline.
    g.setColour (button.getToggleState() ? palette::accent1.withAlpha (kToggledOutlineAlpha) : palette::outline);
    g.drawRoundedRectangle (bounds, kButtonCornerRadius, 1.0f);
}

juce::Font Look::getPopupMenuFont()
{
    return makeUiFont (kPopupMenuFontHeight, false);
}

void Look::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> bounds (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f);

    // The box's own background when it has one (route targets do), else this look's; a parent's
    // colour is never inherited.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, kComboCornerRadius);

    g.setColour (palette::outline);
    g.drawRoundedRectangle (bounds, kComboCornerRadius, 1.0f);

    const auto w = (float) width;
    const auto h = (float) height;
    juce::Path arrow;
    // Example: width 100, height 20 gives points (82, 8.6), (86, 11.6) and (90, 8.6), a downward
    // chevron near the right edge.
    arrow.startNewSubPath (w - kComboArrowLeft, kComboArrowTop * h);
    arrow.lineTo (w - kComboArrowTip, kComboArrowBottom * h);
    arrow.lineTo (w - kComboArrowRight, kComboArrowTop * h);

    g.setColour (palette::textDim);
    g.strokePath (arrow, flatStroke (kComboArrowThickness));
}

juce::Font Look::getComboBoxFont (juce::ComboBox&)
{
    return makeUiFont (kComboBoxFontHeight, false);
}

void Look::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                             float sliderPos, float minSliderPos, float maxSliderPos,
                             juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The framework draws track and thumb first, so the marker lands on top.
    juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (const auto marker = dialModulationMarker (slider, { x, y, width, height }, style))
    {
        g.setColour (palette::accent4);
        g.drawLine (*marker, kModulationThickness);
    }
}

void Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                             float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                             juce::Slider& slider)
{
    // Painted in order: track, value arc, modulation arc, knob, outline, pointer; each layer
    // covers the ones before it.
    const auto geometry = makeRotaryGeometry ({ x, y, width, height }, sliderPosProportional, rotaryStartAngle, rotaryEndAngle);

    g.setColour (palette::outline);
    strokeArc (g, geometry.centre, geometry.radius, rotaryStartAngle, rotaryEndAngle, kRotaryTrackThickness);

    // The slider's own fill colour when it has one, else this look's; never a parent's.
    const auto valueColour = slider.findColour (juce::Slider::rotarySliderFillColourId);
    g.setColour (valueColour);
    // The value arc runs from the start angle to the current value's angle.
    strokeArc (g, geometry.centre, geometry.radius, rotaryStartAngle, geometry.angle, kRotaryTrackThickness);

    if (const auto arc = dialModulationArc (slider, geometry.angle, rotaryStartAngle, rotaryEndAngle))
    {
        g.setColour (palette::accent4);
        // Drawn at radius plus the gap, so it sits outside the track rather than over it.
        strokeArc (g, geometry.centre, geometry.radius + kModulationArcGap, arc->getStart(), arc->getEnd(), kModulationThickness);
    }

    // The theme with index 0 uses the two fixed knob colours above; every other theme derives them
    // from panel and backgroundAlt.
    const bool originalDark = currentThemeIndex == kOriginalDarkTheme;
    const auto knobTop = originalDark ? kOriginalDarkKnobTop : palette::panel.brighter (kKnobHighlightBrighten);
    const auto knobBottom = originalDark ? kOriginalDarkKnobBottom : palette::backgroundAlt;
    // The gradient runs diagonally across the knob's square, top-left to bottom-right.
    g.setGradientFill (juce::ColourGradient (knobTop, geometry.knob.getTopLeft(), knobBottom, geometry.knob.getBottomRight(), false));
    g.fillEllipse (geometry.knob);

    g.setColour (palette::outline);
    juce::Path knobOutline;
    knobOutline.addEllipse (geometry.knob);
    g.strokePath (knobOutline, flatStroke (kKnobOutlineThickness));

    juce::Path pointer;
    pointer.startNewSubPath (pointAtAngle (geometry.centre, geometry.pointerInner, geometry.angle));
    pointer.lineTo (pointAtAngle (geometry.centre, geometry.pointerOuter, geometry.angle));
    // The pointer shares the value arc's colour.
    g.setColour (valueColour);
    g.strokePath (pointer, flatStroke (kPointerThickness));
}

juce::Label* Look::createSliderTextBox (juce::Slider& slider)
{
    // The framework's label keeps its editing, keyboard and accessibility handling.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeUiFont (kSliderTextBoxFontHeight, false));
    // Transparent outline and background leave only the text over the slider.
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, palette::text);
    return label;
}
} // namespace ui
