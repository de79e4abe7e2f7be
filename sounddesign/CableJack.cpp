#include "sounddesign/CableJack.h"

#include "editor/theme/ThemeState.h"

namespace
{
constexpr float kRingInset = 5.0f;
constexpr float kRingThickness = 2.0f;
constexpr float kDiscInset = 9.0f;

juce::Rectangle<float> inset (juce::Rectangle<float> area, float by)
{
    return area.reduced (std::min (by, area.getWidth() * 0.5f), std::min (by, area.getHeight() * 0.5f));
}
} // namespace

CableJack::CableJack() = default;

CableJack::~CableJack() = default;

void CableJack::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (palette::accent4);
    g.drawEllipse (inset (area, kRingInset), kRingThickness);
    g.fillEllipse (inset (area, kDiscInset));
}

std::unique_ptr<juce::AccessibilityHandler> CableJack::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::button);
}
