/*
 * Draws the favourite star and lets the keyboard press it. Its colour follows the toggle state,
 * then hover or focus, and it is filled or outlined by toggle or press. Space or Return clicks it
 * the way a mouse click would.
 */
#include "editor/library/FavoriteStar.h"

#include "editor/theme/ThemeState.h"

namespace
{
constexpr int kPoints = 5;
constexpr float kInnerRadius = 4.2f;
constexpr float kOuterRadius = 9.0f;
constexpr float kStrokeWidth = 1.3f;
} // namespace

FavoriteStar::FavoriteStar()
    : juce::Button ("Favorite preset")
{
    setWantsKeyboardFocus (true);
}

void FavoriteStar::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    juce::Path star;
    star.addStar (getLocalBounds().toFloat().getCentre(), kPoints, kInnerRadius, kOuterRadius, 0.0f);

    // The toggle state wins over hover and focus, so a starred row keeps the accent colour while
    // hovered.
    if (on)
        g.setColour (palette::accent1);
    else if (highlighted || hasKeyboardFocus (true))
        g.setColour (palette::text);
    else
        g.setColour (palette::textDim);

    // Filled while pressed as well, so a press previews the filled star; otherwise only outlined.
    if (on || down)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (kStrokeWidth));
}

// Space as well as Return: a star is a check box to the keyboard user.
bool FavoriteStar::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey))
    {
        triggerClick();
        return true;
    }

    return juce::Button::keyPressed (key);
}
