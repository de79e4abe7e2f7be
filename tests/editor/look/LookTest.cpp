/*
 * Tests ui::Look, the look-and-feel: the colour of each ID against the current theme palette, the
 * fonts it hands out, and pixels of a rendered button, combo box and rotary dial captured with
 * ComponentSnapshot. saveUiTheme selects a theme and accent, and the tests read the resulting
 * colours from currentPalette. Every test that attaches a look to a component detaches it before
 * either is destroyed.
 */
#include "editor/controls/Dial.h"
#include "editor/look/Look.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class LookTest : public ::testing::Test
{
protected:
    // Declared in this order, so the home redirect is set up before the theme reset and outlives
    // it.
    ScopedHomeRedirect home;
    ScopedThemeReset themeReset;
};

// A fill covering half of an edge pixel, with a one-pixel line drawn over it.
juce::Colour edgePixel (juce::Colour fill, juce::Colour line)
{
    // A border pixel: the fill at half its alpha, then the line overlaid. A translucent line such
    // as accent1 at 0.6 alpha therefore still shows the fill through it.
    return fill.withMultipliedAlpha (0.5f).overlaidWith (line);
}

// Returns the slider's first Label child, its text box, or nullptr when it has none.
juce::Label* findTextBox (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// A JUCE default rotary turns from 1.2 pi to 2.8 pi, so half way points straight up.
constexpr int kDialSize = 70;
constexpr int kTrackTopX = 35, kTrackTopY = 5;      // on the track, radius 30
constexpr int kModulationTopY = 1;                  // on the modulation arc, radius 34
// The knob's centre coincides with the 70-pixel dial's centre.
constexpr int kKnobCentre = 35;
} // namespace

TEST_F (LookTest, EveryColourIdReadsBackItsPaletteEntry)
{
    struct Row
    {
        int id;
        std::function<juce::Colour (const ThemePalette&)> expected;
    };

    // Builds a function that reads one palette member at the given alpha. The default of 1 gives
    // the opaque entry.
    const auto entry = [] (juce::Colour ThemePalette::*member, float alpha = 1.0f) {
        return [member, alpha] (const ThemePalette& p) { return (p.*member).withAlpha (alpha); };
    };
    const auto transparent = [] (const ThemePalette&) { return juce::Colour (0x00000000); };

    const Row rows[] {
        { juce::Label::textColourId, entry (&ThemePalette::text) },
        { juce::TextEditor::highlightColourId, entry (&ThemePalette::accent1, 0.25f) },
        { juce::TextEditor::highlightedTextColourId, entry (&ThemePalette::text) },
        { juce::CaretComponent::caretColourId, entry (&ThemePalette::text) },
        { juce::TooltipWindow::backgroundColourId, entry (&ThemePalette::panel) },
        { juce::TooltipWindow::textColourId, entry (&ThemePalette::text) },
        { juce::TooltipWindow::outlineColourId, entry (&ThemePalette::outline) },
        { juce::ToggleButton::textColourId, entry (&ThemePalette::text) },
        { juce::ToggleButton::tickColourId, entry (&ThemePalette::accent1) },
        { juce::ToggleButton::tickDisabledColourId, entry (&ThemePalette::textDim) },
        { juce::AlertWindow::backgroundColourId, entry (&ThemePalette::panel) },
        { juce::AlertWindow::textColourId, entry (&ThemePalette::text) },
        { juce::AlertWindow::outlineColourId, entry (&ThemePalette::outline) },
        { juce::BubbleComponent::backgroundColourId, entry (&ThemePalette::panel) },
        { juce::BubbleComponent::outlineColourId, entry (&ThemePalette::outline) },
        { juce::Slider::textBoxTextColourId, entry (&ThemePalette::text) },
        { juce::Slider::textBoxBackgroundColourId, transparent },
        { juce::Slider::textBoxOutlineColourId, transparent },
        { juce::Slider::rotarySliderFillColourId, entry (&ThemePalette::accent1) },
        { juce::Slider::trackColourId, entry (&ThemePalette::accent1) },
        { juce::Slider::backgroundColourId, entry (&ThemePalette::outline) },
        { juce::Slider::thumbColourId, entry (&ThemePalette::text) },
        { juce::ComboBox::backgroundColourId, entry (&ThemePalette::backgroundAlt) },
        { juce::ComboBox::textColourId, entry (&ThemePalette::text) },
        { juce::ComboBox::outlineColourId, entry (&ThemePalette::outline) },
        { juce::ComboBox::arrowColourId, entry (&ThemePalette::textDim) },
        { juce::PopupMenu::backgroundColourId, entry (&ThemePalette::backgroundAlt) },
        { juce::PopupMenu::textColourId, entry (&ThemePalette::text) },
        { juce::PopupMenu::highlightedBackgroundColourId, entry (&ThemePalette::outline) },
        { juce::PopupMenu::highlightedTextColourId, entry (&ThemePalette::accent1) },
        { juce::TextButton::buttonColourId, entry (&ThemePalette::panel) },
        { juce::TextButton::buttonOnColourId, entry (&ThemePalette::outline) },
        { juce::TextButton::textColourOffId, entry (&ThemePalette::text) },
        { juce::TextButton::textColourOnId, entry (&ThemePalette::accent1) },
        { juce::TextEditor::backgroundColourId, entry (&ThemePalette::background) },
        { juce::TextEditor::textColourId, entry (&ThemePalette::text) },
        { juce::TextEditor::outlineColourId, entry (&ThemePalette::outline) },
        { juce::TextEditor::focusedOutlineColourId, entry (&ThemePalette::accent1) },
        { juce::ListBox::backgroundColourId, entry (&ThemePalette::backgroundAlt) },
        { juce::ScrollBar::thumbColourId, [] (const ThemePalette& p) { return p.outline.brighter (0.2f); } },
    };
    // Pins the table at 40 rows, so a row added or dropped must be matched here.
    static_assert (std::size (rows) == 40);

    ui::Look look;

    // Three theme and accent pairs, so an ID wired to a fixed colour rather than the palette would
    // fail on at least one.
    for (const auto& [theme, accent] : { std::pair { 0, 0 }, std::pair { 7, 3 }, std::pair { 4, 5 } })
    {
        SCOPED_TRACE (testing::Message() << "theme " << theme << ", accent " << accent);
        saveUiTheme (theme, accent, false);
        // Called after each saveUiTheme so the same look picks up the new palette before colours
        // are compared.
        look.applyColourScheme();

        for (const auto& row : rows)
            EXPECT_EQ (look.findColour (row.id), row.expected (currentPalette)) << "colour ID 0x" << juce::String::toHexString (row.id);
    }
}

TEST_F (LookTest, FontsAreTheUiFamilyAtTheirHeights)
{
    ui::Look look;
    juce::TextButton button;
    juce::ComboBox combo;

    struct Case
    {
        const char* use;
        juce::Font font;
        float height;
        bool bold;
    };

    // The text button font stays 12 regardless of the 30-pixel button height passed in. Only it is
    // bold.
    const Case cases[] {
        { "text button", look.getTextButtonFont (button, 30), 12.0f, true },
        { "combo box", look.getComboBoxFont (combo), 12.0f, false },
        { "popup menu", look.getPopupMenuFont(), 13.0f, false },
        { "ui font", makeUiFont (17.5f, false), 17.5f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.use);
        EXPECT_EQ (c.font.getTypefaceName(), kUiFontFamily);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.isBold(), c.bold);
    }
}

TEST (UiFont, ResolvesToTheInstalledFamilyNotAFallback)
{
    for (const bool bold : { false, true })
    {
        const auto typeface = makeUiFont (12.0f, bold).getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), kUiFontFamily) << "is the font package from scripts/setup.sh installed?";
        // The check is on style too, so a family without a real bold face would fail instead of
        // passing with a synthesised one.
        EXPECT_EQ (typeface->getStyle(), bold ? "Bold" : "Regular");
    }
}

TEST_F (LookTest, AToggledOnButtonHasATranslucentAccentOutlineWhateverItsHoverState)
{
    saveUiTheme (3, 1, false);
    ui::Look look;

    struct Case
    {
        const char* name;
        bool toggled;
        juce::Button::ButtonState state;
        juce::Colour fill, line;
    };

    const auto& p = currentPalette;
    // While toggled on, the outline is accent1 at 0.6 alpha in every state, and only the fill
    // follows hover and press: panel, panel brighter by 0.12, or outline. Off, the outline is the
    // palette's.
    const Case cases[] {
        { "toggled, normal", true, juce::Button::buttonNormal, p.panel, p.accent1.withAlpha (0.6f) },
        { "toggled, hovered", true, juce::Button::buttonOver, p.panel.brighter (0.12f), p.accent1.withAlpha (0.6f) },
        { "toggled, pressed", true, juce::Button::buttonDown, p.outline, p.accent1.withAlpha (0.6f) },
        { "off, normal", false, juce::Button::buttonNormal, p.panel, p.outline },
        { "off, hovered", false, juce::Button::buttonOver, p.panel.brighter (0.12f), p.outline },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TextButton button;
        button.setLookAndFeel (&look);
        button.setSize (80, 30);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setState (c.state);

        const ComponentSnapshot snapshot (button);
        EXPECT_TRUE (snapshot.pixelIs (40, 15, c.fill));
        // The centre pixel and the four edge midpoints are compared within a tolerance of 3.
        EXPECT_TRUE (snapshot.pixelsAre ({ { 0, 15 }, { 79, 15 }, { 40, 0 }, { 40, 29 } }, edgePixel (c.fill, c.line), 3));
        button.setLookAndFeel (nullptr);
    }
}

// The box's own background colour is drawn, but its yellow outline colour is ignored in favour of
// the palette outline.
TEST_F (LookTest, AComboBoxKeepsItsOwnFillButAlwaysHasThePaletteOutline)
{
    saveUiTheme (5, 2, false);
    ui::Look look;
    const juce::Colour own (0xff336699);

    juce::Component parent;
    parent.setLookAndFeel (&look);
    parent.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red); // never inherited
    juce::ComboBox routeTarget, plain;
    routeTarget.setColour (juce::ComboBox::backgroundColourId, own);
    routeTarget.setColour (juce::ComboBox::outlineColourId, juce::Colours::yellow);

    for (auto* box : { &routeTarget, &plain })
    {
        parent.addAndMakeVisible (*box);
        box->setSize (120, 24);
    }

    const ComponentSnapshot target (routeTarget);
    EXPECT_TRUE (target.pixelIs (30, 12, own));
    EXPECT_TRUE (target.pixelsAre ({ { 30, 0 }, { 30, 23 }, { 0, 12 } }, edgePixel (own, currentPalette.outline), 3));

    const ComponentSnapshot untouched (plain);
    // Without its own fill, the box uses the palette's backgroundAlt and not the parent's red.
    EXPECT_TRUE (untouched.pixelIs (30, 12, currentPalette.backgroundAlt));
    EXPECT_TRUE (untouched.pixelIs (30, 0, edgePixel (currentPalette.backgroundAlt, currentPalette.outline), 3));

    parent.setLookAndFeel (nullptr);
}

TEST_F (LookTest, RotaryDrawsTrackValueModulationAndKnobFromThePalette)
{
    struct Case
    {
        const char* name;
        int theme;
        double value;
        float offset;
        juce::Colour trackTop, modulationTop;
        std::optional<juce::Colour> ownFill;
    };

    const auto darkTrack = makeThemePalette (0, 0);
    const auto graphite = makeThemePalette (3, 4);
    // Default juce::Colour is fully transparent, so in those cases nothing may be drawn at the
    // modulation arc's top. At value 0 the top of the track is unfilled (outline). At 1 it is
    // filled (accent1, or the dial's own fill). Value 0.3 with offset 0.4 reaches 0.7, so the arc
    // crosses the top in accent4 while the track there is still unfilled.
    const Case cases[] {
        { "at the minimum", 0, 0.0, 0.0f, darkTrack.outline, juce::Colour(), {} },
        { "at the maximum", 0, 1.0, 0.0f, darkTrack.accent1, juce::Colour(), {} },
        { "with its own fill", 3, 1.0, 0.0f, juce::Colour (0xff20c040), juce::Colour(), juce::Colour (0xff20c040) },
        { "modulated across the top", 3, 0.3, 0.4f, graphite.outline, graphite.accent4, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The accent is 0 for theme 0 and 4 otherwise, matching the two palettes built above.
        saveUiTheme (c.theme, c.theme == 0 ? 0 : 4, false);
        ui::Look look;
        ui::Dial dial;
        dial.setLookAndFeel (&look);
        dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial.setRange (0.0, 1.0);
        dial.setValue (c.value, juce::dontSendNotification);
        dial.modulationOffset = c.offset;
        if (c.ownFill)
            dial.setColour (juce::Slider::rotarySliderFillColourId, *c.ownFill);
        dial.setSize (kDialSize, kDialSize);

        const ComponentSnapshot snapshot (dial);
        EXPECT_TRUE (snapshot.pixelIs (kTrackTopX, kTrackTopY, c.trackTop));
        EXPECT_TRUE (snapshot.pixelIs (kTrackTopX, kModulationTopY, c.modulationTop));

        // Half way along the knob's diagonal gradient.
        const auto knobTop = c.theme == 0 ? juce::Colour (0xff35414d) : currentPalette.panel.brighter (0.1f);
        const auto knobBottom = c.theme == 0 ? juce::Colour (0xff17202a) : currentPalette.backgroundAlt;
        EXPECT_TRUE (snapshot.pixelIs (kKnobCentre, kKnobCentre, knobTop.interpolatedWith (knobBottom, 0.5f), 3));
        dial.setLookAndFeel (nullptr);
    }
}

// The text box keeps the framework's editing but loses its frame: 12-pixel regular UI font,
// transparent outline and background, palette text colour.
TEST_F (LookTest, SliderTextBoxesUseTheUiFontWithoutFrame)
{
    saveUiTheme (2, 0, false);
    ui::Look look;
    juce::Slider slider;
    slider.setLookAndFeel (&look);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);

    auto* box = findTextBox (slider);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getFont().getTypefaceName(), kUiFontFamily);
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.0f);
    EXPECT_FALSE (box->getFont().isBold());
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0x00000000));
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (box->findColour (juce::Label::textColourId), currentPalette.text);
    EXPECT_TRUE (box->isEditable()) << "the framework's editing stays";
    slider.setLookAndFeel (nullptr);
}

// Only the ThemeSlider's text box takes the UI font once added under a parent that has the look.
TEST_F (LookTest, AThemeSliderTakesTheLookOfTheTreeItIsPutInto)
{
    ui::Look look;
    juce::Component tree;
    tree.setLookAndFeel (&look);

    ui::ThemeSlider themed;
    juce::Slider plain;
    for (auto* slider : std::initializer_list<juce::Slider*> { &themed, &plain })
    {
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);
        tree.addAndMakeVisible (*slider);
    }

    EXPECT_EQ (findTextBox (themed)->getFont().getTypefaceName(), kUiFontFamily);
    EXPECT_NE (findTextBox (plain)->getFont().getTypefaceName(), kUiFontFamily) << "the framework alone does not refresh it";

    // The children are removed before the look is detached, so neither slider is left holding it.
    tree.removeAllChildren();
    tree.setLookAndFeel (nullptr);
}
