/*
 * Parses typed route amounts and runs the exact-amount panel. Return or Apply reads the value box
 * through readRouteAmountText. Text that is not a number in range shows an error and keeps the
 * panel open; otherwise the depth goes to onApply. The panel hides only through onClose, called
 * after onApply returns true or on Escape or Cancel. When onApply is missing or returns false, the
 * connection-changed message is shown and the panel stays open. prepare resets the title, value
 * and error line for each opening.
 */
#include "sounddesign/routing/RouteAmountPanel.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/Breakpoints.h"

namespace
{
constexpr int kMaxTextLength = 24;
constexpr float kAmountCornerSize = 9.0f;
constexpr float kOutlineThickness = 1.5f;
constexpr double kLargestPercent = 100.0;
constexpr auto kNumberCharacters = "+-0123456789.eE";

constexpr auto kNotANumber = "Enter a number from -100 to 100%.";
constexpr auto kConnectionChanged = "Connection changed. Close and select it again.";
} // namespace

std::optional<float> readRouteAmountText (const juce::String& text)
{
    auto number = text.trim();
    // A trailing % and any spaces before it are dropped: "25 %" gives "25", which becomes 0.25.
    if (number.endsWithChar ('%'))
        number = number.dropLastCharacters (1).trimEnd();

    // Only signs, digits, full stops and exponent letters pass, so "1e2" reads as 1.0 while "0x10"
    // is refused before parsing.
    if (number.isEmpty() || ! number.containsOnly (kNumberCharacters))
        return std::nullopt;

    double percent = 0.0;
    // Values beyond ±100 are refused rather than clamped: "101" yields nothing.
    if (! readStrictNumberText (number, percent) || percent < -kLargestPercent || percent > kLargestPercent)
        return std::nullopt;

    return static_cast<float> (percent / kLargestPercent);
}

RouteAmountPanel::RouteAmountPanel()
{
    setComponentID ("routeAmountPanel");

    valueBox.setComponentID ("routeAmountValue");
    valueBox.setInputRestrictions (kMaxTextLength);
    valueBox.setTooltip ("Amount in percent, from -100 to 100. A trailing % is optional.");
    valueBox.setTitle ("Amount in percent");
    valueBox.onReturnKey = [this] { applyAmountText(); };
    valueBox.onEscapeKey = [this] { close(); };

    applyButton.setComponentID ("routeAmountApply");
    cancelButton.setComponentID ("routeAmountCancel");
    applyButton.onClick = [this] { applyAmountText(); };
    cancelButton.onClick = [this] { close(); };

    title.setFont (makeUiFont (14.0f, true));
    title.setColour (juce::Label::textColourId, palette::text);
    errorLine.setFont (makeUiFont (12.0f, false));
    errorLine.setColour (juce::Label::textColourId, palette::accent1);

    for (auto* child : std::initializer_list<juce::Component*> { &title, &valueBox, &errorLine, &cancelButton, &applyButton })
        addAndMakeVisible (child);
}

RouteAmountPanel::~RouteAmountPanel() = default;

void RouteAmountPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (palette::panel);
    g.fillRoundedRectangle (area, kAmountCornerSize);

    // The outline is inset one pixel, with width and height kept at zero or more, so its stroke
    // stays inside the fill.
    const auto outline = juce::Rectangle<float> (area.getX() + 1.0f, area.getY() + 1.0f,
                                                 std::max (0.0f, area.getWidth() - 2.0f), std::max (0.0f, area.getHeight() - 2.0f));
    g.setColour (palette::accent1);
    g.drawRoundedRectangle (outline, kAmountCornerSize, kOutlineThickness);
}

void RouteAmountPanel::resized()
{
    // Fixed positions laid out inside a 430 by 184 panel; the Apply button ends 22 pixels before
    // the right edge.
    title.setBounds (18, 12, 394, 28);
    valueBox.setBounds (22, 53, 386, 32);
    errorLine.setBounds (18, 88, 394, 32);
    cancelButton.setBounds (206, 134, 96, 30);
    applyButton.setBounds (312, 134, 96, 30);
}

void RouteAmountPanel::prepare (const juce::String& titleText, const juce::String& value)
{
    title.setText (titleText, juce::dontSendNotification);
    valueBox.setText (value, juce::dontSendNotification);
    errorLine.setText ({}, juce::dontSendNotification);
}

void RouteAmountPanel::applyAmountText()
{
    const auto amount = readRouteAmountText (valueBox.getText());
    if (! amount.has_value())
    {
        errorLine.setText (kNotANumber, juce::dontSendNotification);
        return;
    }

    // A missing onApply counts as a failure, the same as onApply returning false.
    if (onApply != nullptr && onApply (*amount))
        close();
    else
        errorLine.setText (kConnectionChanged, juce::dontSendNotification);
}

void RouteAmountPanel::close()
{
    if (onClose != nullptr)
        onClose();
}
