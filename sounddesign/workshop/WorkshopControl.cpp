/*
 * Shows one parameter of the edited source and reports the user's edits. The ParameterAttachment
 * pushes each parameter value into showParameterValue, which moves the slider or selects the
 * choice while updating is set, so those moves are not reported back. User edits leave only
 * through onEditStart, onSettingChanged and onEditEnd. The choice box is used when names are
 * given; otherwise a linear slider takes the parameter's own normalisable range. A choice id maps
 * to a plain value by offsetting the table minimum.
 */
#include "sounddesign/workshop/WorkshopControl.h"

#include "editor/look/UiFont.h"
#include "editor/text/ParameterHelpText.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"

#include <cmath>

namespace
{
constexpr float kCaptionFontHeight = 11.0f;
constexpr int kCaptionHeight = 22;
constexpr int kInset = 4;
constexpr int kSliderTop = 24;
constexpr int kSliderHeight = 52;
constexpr int kChoiceTop = 30;
constexpr int kChoiceHeight = 28;
constexpr int kRotaryTextBoxWidth = 70, kRotaryTextBoxHeight = 18;
constexpr int kTextBoxWidth = 108, kTextBoxHeight = 20;
constexpr int kDragPixelsForFullRange = 180;
constexpr int kDecimals = 3;
} // namespace

WorkshopControl::WorkshopControl (KestProcessor& processor, int index, const juce::String& caption, const juce::StringArray& choiceNames)
    : parameterIndex (index),
      minimum (parameterTable[static_cast<size_t> (index)].minValue)
{
    const auto& row = parameterTable[static_cast<size_t> (index)];

    label.setText (caption, juce::dontSendNotification);
    label.setFont (makeUiFont (kCaptionFontHeight, true));
    label.setColour (juce::Label::textColourId, palette::textDim);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    // Built as every dial is, then laid flat: the workshop has room for a wide track.
    dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, kRotaryTextBoxWidth, kRotaryTextBoxHeight);
    dial.setMouseDragSensitivity (kDragPixelsForFullRange);

    auto& parameter = *processor.parameterObjects[static_cast<size_t> (index)];
    const juce::String displayName (row.name);
    const auto help = getParameterHelpText (index);
    setTitle (displayName);
    setDescription (help);

    if (! choiceNames.isEmpty())
    {
        choiceBox.setComponentID ("expanded-" + juce::String (row.id));
        choiceBox.setTitle (displayName);
        choiceBox.setDescription (help);
        choiceBox.addItemList (choiceNames, 1);
        choiceBox.onChange = [this]
        {
            // Id 0 means no item is selected, since the items are numbered from 1.
            if (updating || choiceBox.getSelectedId() < 1)
                return;

            // A choice is a whole edit in one callback: start, value and end.
            if (onEditStart)
                onEditStart();
            if (onSettingChanged)
                onSettingChanged (minimum + (float) (choiceBox.getSelectedId() - 1));
            if (onEditEnd)
                onEditEnd();
        };
        addAndMakeVisible (choiceBox);
    }
    else
    {
        dial.setComponentID ("expanded-" + juce::String (row.id));
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, kTextBoxWidth, kTextBoxHeight);
        dial.setNumDecimalPlacesToDisplay (kDecimals);
        const auto tip = displayName + ": " + help;
        dial.setTooltip (tip);
        dial.setTitle (displayName);
        dial.setDescription (tip);

        const auto range = parameter.getNormalisableRange();
        // Copies start, end, interval and skew, so the slider snaps and skews exactly as the
        // parameter does.
        dial.setNormalisableRange ({ range.start, range.end, range.interval, range.skew, range.symmetricSkew });

        dial.onDragStart = [this] { if (onEditStart) onEditStart(); };
        dial.onDragEnd = [this] { if (onEditEnd) onEditEnd(); };
        dial.onValueChange = [this]
        {
            if (! updating && onSettingChanged)
                onSettingChanged ((float) dial.getValue());
        };
        addAndMakeVisible (dial);
    }

    // No undo manager is passed; the attachment only displays values, because edits go through the
    // callbacks.
    attachment = std::make_unique<juce::ParameterAttachment> (parameter, [this] (float value) { showParameterValue (value); }, nullptr);
    // Shows the current value at once instead of waiting for the next change.
    attachment->sendInitialUpdate();
}

WorkshopControl::~WorkshopControl()
{
    // Releases the attachment first, so its callback cannot reach the controls while they are
    // being destroyed.
    attachment.reset();
}

void WorkshopControl::showParameterValue (float value)
{
    const juce::ScopedValueSetter<bool> showing (updating, true);

    if (choiceBox.getNumItems() > 0)
        choiceBox.setSelectedId (static_cast<int> (value - minimum) + 1, juce::dontSendNotification);
    else
        dial.setValue (value, juce::dontSendNotification);
}

void WorkshopControl::resized()
{
    const int width = getWidth();
    label.setBounds (0, 0, width, kCaptionHeight);
    dial.setBounds (kInset, kSliderTop, width - 2 * kInset, kSliderHeight);
    // Both controls get bounds; only the one added in the constructor is visible.
    choiceBox.setBounds (kInset, kChoiceTop, width - 2 * kInset, kChoiceHeight);
}
