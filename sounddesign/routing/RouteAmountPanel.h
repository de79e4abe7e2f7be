#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The amount in percent that a typed text stands for, as a depth -1 to 1: one decimal number
// with a full stop (in any process locale), an optional sign and exponent and an optional
// trailing "%", from -100 to 100. Nothing for any other text.
std::optional<float> readRouteAmountText (const juce::String& text);

// A small panel where the user types one route's exact depth in percent. It knows nothing of
// routes: the editor fills it and says through onApply whether the amount could be applied.
class RouteAmountPanel : public juce::Component
{
public:
    RouteAmountPanel();
    ~RouteAmountPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Rewrites the panel for an opening: title, value and an empty error line.
    void prepare (const juce::String& title, const juce::String& value);

    // The "Apply" action: reads the value box and hands the amount to onApply.
    void applyAmountText();

    juce::TextEditor& getValueBox() noexcept { return valueBox; }
    juce::String getTitleText() const { return title.getText(); }
    juce::String getErrorText() const { return errorLine.getText(); }

    // The amount as a depth -1 to 1; true when it was applied.
    std::function<bool (float)> onApply;
    std::function<void()> onClose;

private:
    void close();

    juce::TextEditor valueBox;
    juce::TextButton applyButton { "Apply" }, cancelButton { "Cancel" };
    juce::Label title, errorLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouteAmountPanel)
};
