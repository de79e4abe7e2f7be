/*
 * A round cable jack that paints an accent-coloured ring with a disc inside. It forwards mouse
 * presses, left-button drags and releases to the optional onMouse callback, tagged by kind. Screen
 * readers see it as a button.
 */
#include "sounddesign/CableJack.h"

#include "editor/theme/ThemeState.h"

namespace
{
constexpr float kRingInset = 5.0f;
constexpr float kRingThickness = 2.0f;
constexpr float kDiscInset = 9.0f;

// Each side shrinks by at most half the area's size, so a small jack yields an empty ellipse
// rather than a negative one.
juce::Rectangle<float> inset (juce::Rectangle<float> area, float by)
{
    return area.reduced (std::min (by, area.getWidth() * 0.5f), std::min (by, area.getHeight() * 0.5f));
}
} // namespace

CableJack::CableJack() = default;

CableJack::~CableJack() = default;

// A middle-button press starts nothing; only the left button drags a cable.
void CableJack::mouseDown (const juce::MouseEvent& e)
{
    if (onMouse == nullptr)
        return;
    // Right is checked first, so a press with both buttons counts as rightPress.
    if (e.mods.isRightButtonDown())
        onMouse (e, rightPress);
    else if (e.mods.isLeftButtonDown())
        onMouse (e, press);
}

void CableJack::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouse != nullptr && e.mods.isLeftButtonDown())
        onMouse (e, drag);
}

// Sent for every release, so the callback also sees releases that follow a right or middle press.
void CableJack::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse != nullptr)
        onMouse (e, release);
}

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
