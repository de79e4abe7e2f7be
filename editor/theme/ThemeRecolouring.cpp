/*
 * Moves the colours that components have set on themselves from the previous palette to the
 * current one. The previous palette is rebuilt from its theme key. Each colour is matched to an
 * entry by comparing it opaque, then replaced by the current palette's same entry with the
 * colour's own alpha kept. Because remapFrom reads currentPalette, setCurrentTheme must already
 * have run before a walk. The walk visits each component before its children.
 */
#include "editor/theme/ThemeRecolouring.h"

#include "editor/theme/ThemeClient.h"
#include "editor/theme/ThemeState.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <optional>

namespace
{
// The colour IDs that panels and controls set on themselves with palette colours.
constexpr std::array kRecolouredIds {
    (int) juce::ComboBox::arrowColourId,
    (int) juce::ComboBox::backgroundColourId,
    (int) juce::ComboBox::outlineColourId,
    (int) juce::ComboBox::textColourId,
    (int) juce::Label::backgroundColourId,
    (int) juce::Label::outlineColourId,
    (int) juce::Label::textColourId,
    (int) juce::ListBox::backgroundColourId,
    (int) juce::MidiKeyboardComponent::blackNoteColourId,
    (int) juce::MidiKeyboardComponent::keyDownOverlayColourId,
    (int) juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
    (int) juce::MidiKeyboardComponent::textLabelColourId,
    (int) juce::MidiKeyboardComponent::whiteNoteColourId,
    (int) juce::PopupMenu::backgroundColourId,
    (int) juce::PopupMenu::highlightedBackgroundColourId,
    (int) juce::PopupMenu::highlightedTextColourId,
    (int) juce::PopupMenu::textColourId,
    (int) juce::ScrollBar::thumbColourId,
    (int) juce::Slider::backgroundColourId,
    (int) juce::Slider::rotarySliderFillColourId,
    (int) juce::Slider::textBoxBackgroundColourId,
    (int) juce::Slider::textBoxOutlineColourId,
    (int) juce::Slider::textBoxTextColourId,
    (int) juce::Slider::thumbColourId,
    (int) juce::Slider::trackColourId,
    (int) juce::TextButton::buttonColourId,
    (int) juce::TextButton::buttonOnColourId,
    (int) juce::TextButton::textColourOffId,
    (int) juce::TextButton::textColourOnId,
    (int) juce::TextEditor::backgroundColourId,
    (int) juce::TextEditor::focusedOutlineColourId,
    (int) juce::TextEditor::outlineColourId,
    (int) juce::TextEditor::textColourId,
};
// Fails the build if an ID is added or dropped without this count changing with it.
static_assert (kRecolouredIds.size() == 33);

std::optional<int> paletteEntryOf (juce::Colour colour, const ThemePalette& palette)
{
    // Alpha is ignored, so a half-transparent text colour still matches the text entry; when two
    // entries share one colour, the lower index wins.
    const auto opaque = colour.withAlpha ((juce::uint8) 0xff);

    for (size_t entry = 0; entry < paletteEntries.size(); ++entry)
        if (palette.*paletteEntries[entry] == opaque)
            return (int) entry;

    return std::nullopt;
}

juce::Colour remapFrom (juce::Colour colour, const ThemePalette& previous)
{
    if (const auto entry = paletteEntryOf (colour, previous))
        return (currentPalette.*paletteEntries[(size_t) *entry]).withAlpha (colour.getAlpha());

    return colour;
}

void recolourTree (juce::Component& component, const ThemePalette& previous, int previousThemeKey)
{
    // The client remaps its own colour before the widget colour IDs of the same component are
    // handled.
    if (auto* client = dynamic_cast<ui::ThemeClient*> (&component))
        client->themeChanged (previousThemeKey);

    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        editor->setTextToShowWhenEmpty (editor->getTextToShowWhenEmpty(), palette::textDim);

    for (const auto id : kRecolouredIds)
        if (component.isColourSpecified (id))
            component.setColour (id, remapFrom (component.findColour (id), previous));

    // A copy, in case a theme client adds or removes children while it recolours.
    const auto children = component.getChildren();

    for (auto* child : children)
        recolourTree (*child, previous, previousThemeKey);

    // Repainting happens after the children are done, once for each component in the tree.
    component.repaint();
}

ThemePalette paletteOfKey (int key)
{
    return makeThemePalette (themeOfKey (key), accentOfKey (key));
}
} // namespace

juce::Colour remapPaletteColour (juce::Colour colour, int previousThemeKey)
{
    return remapFrom (colour, paletteOfKey (previousThemeKey));
}

void applyThemeRecursively (juce::Component& root, int previousThemeKey)
{
    // The previous palette is built once and shared by the whole walk.
    recolourTree (root, paletteOfKey (previousThemeKey), previousThemeKey);
}
