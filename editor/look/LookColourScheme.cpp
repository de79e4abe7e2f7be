/*
 * Holds the table that maps the framework's colour IDs onto the theme palette, one row per ID: a
 * palette entry, an alpha and a brightening amount, or transparent black. The table has exactly
 * forty rows, matching kLookColourRuleCount, and no colour ID appears twice. A new row needs the
 * count raised with it, or the array will not compile. Most rows take an entry at full alpha with
 * no brightening. The exceptions are the text-editor highlight, which is accent1 at a quarter
 * alpha; the scrollbar thumb, which is the outline brightened by 0.2; and the slider text box,
 * whose background and outline are transparent so only its text shows.
 */
#include "editor/look/LookColourScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
namespace
{
// Palette entries, in palette order.
enum Entry
{
    // The enumerators stand for palette indices, so background is 0 and accent4 is 9. Reordering
    // them would silently point every rule at a different colour.
    background,
    backgroundAlt,
    panel,
    outline,
    text,
    textDim,
    accent1,
    accent2,
    accent3,
    accent4
};

// A short alias so the transparent rows line up with the named entries; those rows also carry zero
// alpha.
constexpr int transparent = kTransparentEntry;
} // namespace

// clang-format off
const std::array<LookColourRule, kLookColourRuleCount> lookColourScheme { {
    { juce::Label::textColourId,                       text,          1.0f,  0.0f },
    { juce::TextEditor::highlightColourId,             accent1,       0.25f, 0.0f },
    { juce::TextEditor::highlightedTextColourId,       text,          1.0f,  0.0f },
    { juce::CaretComponent::caretColourId,             text,          1.0f,  0.0f },
    { juce::TooltipWindow::backgroundColourId,         panel,         1.0f,  0.0f },
    { juce::TooltipWindow::textColourId,               text,          1.0f,  0.0f },
    { juce::TooltipWindow::outlineColourId,            outline,       1.0f,  0.0f },
    { juce::ToggleButton::textColourId,                text,          1.0f,  0.0f },
    { juce::ToggleButton::tickColourId,                accent1,       1.0f,  0.0f },
    { juce::ToggleButton::tickDisabledColourId,        textDim,       1.0f,  0.0f },
    { juce::AlertWindow::backgroundColourId,           panel,         1.0f,  0.0f },
    { juce::AlertWindow::textColourId,                 text,          1.0f,  0.0f },
    { juce::AlertWindow::outlineColourId,              outline,       1.0f,  0.0f },
    { juce::BubbleComponent::backgroundColourId,       panel,         1.0f,  0.0f },
    { juce::BubbleComponent::outlineColourId,          outline,       1.0f,  0.0f },
    { juce::Slider::textBoxTextColourId,               text,          1.0f,  0.0f },
    { juce::Slider::textBoxBackgroundColourId,         transparent,   0.0f,  0.0f },
    { juce::Slider::textBoxOutlineColourId,            transparent,   0.0f,  0.0f },
    { juce::Slider::rotarySliderFillColourId,          accent1,       1.0f,  0.0f },
    { juce::Slider::trackColourId,                     accent1,       1.0f,  0.0f },
    { juce::Slider::backgroundColourId,                outline,       1.0f,  0.0f },
    { juce::Slider::thumbColourId,                     text,          1.0f,  0.0f },
    { juce::ComboBox::backgroundColourId,              backgroundAlt, 1.0f,  0.0f },
    { juce::ComboBox::textColourId,                    text,          1.0f,  0.0f },
    { juce::ComboBox::outlineColourId,                 outline,       1.0f,  0.0f },
    { juce::ComboBox::arrowColourId,                   textDim,       1.0f,  0.0f },
    { juce::PopupMenu::backgroundColourId,             backgroundAlt, 1.0f,  0.0f },
    { juce::PopupMenu::textColourId,                   text,          1.0f,  0.0f },
    { juce::PopupMenu::highlightedBackgroundColourId,  outline,       1.0f,  0.0f },
    { juce::PopupMenu::highlightedTextColourId,        accent1,       1.0f,  0.0f },
    { juce::TextButton::buttonColourId,                panel,         1.0f,  0.0f },
    { juce::TextButton::buttonOnColourId,              outline,       1.0f,  0.0f },
    { juce::TextButton::textColourOffId,               text,          1.0f,  0.0f },
    { juce::TextButton::textColourOnId,                accent1,       1.0f,  0.0f },
    { juce::TextEditor::backgroundColourId,            background,    1.0f,  0.0f },
    { juce::TextEditor::textColourId,                  text,          1.0f,  0.0f },
    { juce::TextEditor::outlineColourId,               outline,       1.0f,  0.0f },
    { juce::TextEditor::focusedOutlineColourId,        accent1,       1.0f,  0.0f },
    { juce::ListBox::backgroundColourId,               backgroundAlt, 1.0f,  0.0f },
    { juce::ScrollBar::thumbColourId,                  outline,       1.0f,  0.2f },
} };
// clang-format on
} // namespace ui
