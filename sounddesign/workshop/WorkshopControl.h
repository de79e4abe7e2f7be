#pragma once

#include "editor/controls/Dial.h"
#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// One setting of the workshop's edited source: a caption over a horizontal slider, or over a
// choice box when the parameter has choice names. It shows the parameter's value through an
// attachment, but its edits go to the workshop as transaction events rather than straight to
// the parameter, so every change is a step of the workshop's own history. [message thread]
class WorkshopControl final : public juce::Component
{
public:
    WorkshopControl (KestProcessor& processor, int parameterIndex, const juce::String& caption, const juce::StringArray& choiceNames);
    ~WorkshopControl() override;

    void resized() override;

    int getParameterIndex() const noexcept { return parameterIndex; }

    // An edit starts and ends around every drag, key or typed value, and around each choice.
    std::function<void()> onEditStart, onEditEnd;
    // The new plain (not normalised) value.
    std::function<void (float)> onSettingChanged;

private:
    void showParameterValue (float value);

    const int parameterIndex;
    const float minimum;
    juce::Label label;
    ui::Dial dial;
    juce::ComboBox choiceBox;
    bool updating = false;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopControl)
};
