/*
 * Shows one matrix route and edits it. refresh reads the route's fields from the processor's raw
 * parameter values and records the source, destination and shapeRevision it saw. The mute and
 * remove calls hand those recorded values to the processor, and the amount edits first check them
 * through routeStillMatches. An amount drag runs startAmountEdit, then amountChanged for each
 * value, then endAmountEdit. Together they bracket a host change gesture inside the processor's
 * beginRouteEdit and commitRouteEdit. While a drag is open, refresh leaves the row alone unless
 * the route no longer matches.
 */
#include "sounddesign/workshop/WorkshopConnection.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"
#include "engine/modulation/ExactValues.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"

namespace
{
constexpr float kConnectionLabelFontHeight = 11.0f;
constexpr int kConnectionLabelHeight = 23;
constexpr int kButtonSize = 25;
// Offsets measured from the right edge; the label stops short of both buttons.
constexpr int kMuteFromRight = 58, kRemoveFromRight = 28, kLabelSpareRight = 62;
constexpr int kConnectionSliderTop = 26, kConnectionSliderHeight = 29, kSliderSpareRight = 3;
constexpr int kConnectionTextBoxWidth = 58, kConnectionTextBoxHeight = 22;
constexpr double kPercent = 100.0;
// The mute field counts as on when it is above 0.5.
constexpr float kMutedAbove = 0.5f;
} // namespace

WorkshopConnection::WorkshopConnection (KestProcessor& p, int route)
    : processor (p), routeIndex (route)
{
    label.setFont (makeUiFont (kConnectionLabelFontHeight, false));
    label.setColour (juce::Label::textColourId, palette::text);
    label.setInterceptsMouseClicks (false, false);

    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, kConnectionTextBoxWidth, kConnectionTextBoxHeight);
    amountSlider.setRange (-1.0, 1.0);
    amountSlider.setWantsKeyboardFocus (true);
    // Depth is shown as a percentage with one decimal: 0.25 shows as "25.0%".
    amountSlider.textFromValueFunction = [] (double value) { return juce::String (value * kPercent, 1) + "%"; };
    // The number leads; what follows it ("%") is ignored.
    amountSlider.valueFromTextFunction = [] (const juce::String& text) { return text.trim().getDoubleValue() / kPercent; };
    amountSlider.updateText();
    amountSlider.onDragStart = [this] { startAmountEdit(); };
    amountSlider.onValueChange = [this] { amountChanged(); };
    amountSlider.onDragEnd = [this] { endAmountEdit(); };

    muteButton.setTooltip ("Mute this connection; keep its amount.");
    muteButton.onClick = [this] { toggleMute(); };
    removeButton.setTooltip ("Remove this connection. Routing Undo in the main editor restores it.");
    removeButton.onClick = [this] { removeRoute(); };

    // IDs number routes from 1, so route index 0 gets "expanded-routeAmount1".
    const auto number = juce::String (routeIndex + 1);
    amountSlider.setComponentID ("expanded-routeAmount" + number);
    muteButton.setComponentID ("expanded-routeMute" + number);
    removeButton.setComponentID ("expanded-routeRemove" + number);

    for (auto* child : std::initializer_list<juce::Component*> { &label, &amountSlider, &muteButton, &removeButton })
        addAndMakeVisible (child);
}

WorkshopConnection::~WorkshopConnection()
{
    // Closes an open drag so no host gesture or route edit is left open; endAmountEdit does
    // nothing when no drag is open.
    endAmountEdit();
}

void WorkshopConnection::resized()
{
    const int width = getWidth();
    label.setBounds (0, 0, width - kLabelSpareRight, kConnectionLabelHeight);
    muteButton.setBounds (width - kMuteFromRight, 0, kButtonSize, kConnectionLabelHeight);
    removeButton.setBounds (width - kRemoveFromRight, 0, kButtonSize, kConnectionLabelHeight);
    amountSlider.setBounds (0, kConnectionSliderTop, width - kSliderSpareRight, kConnectionSliderHeight);
}

float WorkshopConnection::routeValue (int parameter) const noexcept
{
    return processor.rawParameterValues[static_cast<size_t> (parameter)]->load();
}

int WorkshopConnection::depthParameter() const noexcept
{
    return routeFieldParameter (routeIndex, RouteField::depth);
}

bool WorkshopConnection::routeStillMatches() const
{
    return processor.routeStillMatches (routeIndex, shownSource, shownDestination, shownRevision);
}

void WorkshopConnection::refresh()
{
    // When the route was changed elsewhere during a drag, the drag is closed first so the row can
    // then show the new route.
    if (editing && ! routeStillMatches())
        endAmountEdit();

    if (editing)
        return;

    const auto field = [this] (RouteField f) { return routeValue (routeFieldParameter (routeIndex, f)); };
    shownSource = kest::dsp::truncateToInteger (field (RouteField::source));
    // The effective destination comes from four destination fields and is used both for the label
    // and for the match checks.
    shownDestination = resolveRouteDestination (field (RouteField::destination), field (RouteField::cfDestination),
                                                field (RouteField::interactionDestination), field (RouteField::fxDestination));
    shownRevision = processor.shapeRevision.load();

    if (shownDestination != labelledDestination)
    {
        labelledDestination = shownDestination;
        // Route index 2 is labelled "3 / " followed by its destination's table name, and the three
        // titles add a suffix to that text.
        const auto text = juce::String (routeIndex + 1) + " / " + parameterTable[static_cast<size_t> (shownDestination)].name;
        label.setText (text, juce::dontSendNotification);
        amountSlider.setTitle (text + " amount");
        muteButton.setTitle (text + " mute");
        removeButton.setTitle (text + " remove");
    }

    {
        // updating makes amountChanged ignore this programmatic value, together with
        // dontSendNotification.
        const juce::ScopedValueSetter<bool> showing (updating, true);
        amountSlider.setValue (field (RouteField::depth), juce::dontSendNotification);
    }

    muteButton.setToggleState (field (RouteField::mute) > kMutedAbove, juce::dontSendNotification);
}

void WorkshopConnection::startAmountEdit()
{
    // A drag on a route that no longer matches never opens an edit, so amountChanged then ignores
    // its values because editing stays false.
    if (editing || ! routeStillMatches())
        return;

    editing = true;
    processor.beginRouteEdit (depthParameter());
    processor.parameterObjects[static_cast<size_t> (depthParameter())]->beginChangeGesture();
}

void WorkshopConnection::amountChanged()
{
    if (updating || ! editing)
        return;

    // Checked on every value, since the route can change during the drag.
    if (! routeStillMatches())
    {
        endAmountEdit();
        return;
    }

    auto* depth = processor.parameterObjects[static_cast<size_t> (depthParameter())];
    // The slider's plain -1 to 1 depth is converted to the parameter's normalised value.
    depth->setValueNotifyingHost (depth->convertTo0to1 ((float) amountSlider.getValue()));
}

void WorkshopConnection::endAmountEdit()
{
    if (! editing)
        return;

    // The gesture ends before the route edit is committed, and editing is cleared last so a
    // repeated call does nothing.
    processor.parameterObjects[static_cast<size_t> (depthParameter())]->endChangeGesture();
    processor.commitRouteEdit();
    editing = false;
}

void WorkshopConnection::toggleMute()
{
    // The new mute state is the opposite of the value read now, not of the toggle's shown state.
    const bool mute = routeValue (routeFieldParameter (routeIndex, RouteField::mute)) < kMutedAbove;
    processor.setRouteMuteChecked (routeIndex, mute, shownSource, shownDestination, shownRevision);
    // Shows whatever mute state results, including when the processor declined the change.
    refresh();
}

void WorkshopConnection::removeRoute()
{
    processor.removeRouteIfUnchanged (routeIndex, shownSource, shownDestination, shownRevision);
}
