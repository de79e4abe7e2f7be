/*
 * Builds the save page: three length-limited text fields, an error label and three buttons over a
 * dimmed backdrop with fixed captions, all placed at fixed canvas coordinates. The constructor
 * wires only what the page can do by itself: Escape in any field and the Cancel button both close
 * it. The save and export buttons get no actions here. The owner puts text in through fill and
 * showError, and the fields and buttons are public members. Keyboard focus is kept inside the page
 * by its own traverser and an explicit tab order.
 */
#include "editor/panels/UserSavePanel.h"

#include "editor/library/UserPresetRecord.h"
#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/panels/PanelCaption.h"
#include "editor/theme/ThemeState.h"

namespace
{
// Dims the editor behind the page without hiding it.
constexpr float kSaveDimmingAlpha = 0.72f;
constexpr float kFieldFontHeight = 14.0f;
constexpr float kErrorFontHeight = 12.0f;

// Every caption box and child bound set in resized lies inside this frame (x 370 to 1010, y 185 to
// 755). Moving the frame means moving them with it.
const juce::Rectangle<int> kSaveFrame { 370, 185, 640, 570 };

// Each caption gives its text, box, font height, a flag, and a pointer to the ThemePalette member
// it is coloured with, rather than a fixed colour.
const PanelCaption kSaveCaptions[] {
    { "SAVE TO USER PRESETS", { 394, 207, 590, 32 }, 21.0f, true, &ThemePalette::text },
    { "Each save creates a new variation. Your original stays unchanged.", { 394, 248, 590, 25 }, 12.0f, false, &ThemePalette::textDim },
    { "NAME", { 394, 290, 590, 20 }, 11.0f, true, &ThemePalette::accent1 },
    { "CATEGORY", { 394, 367, 590, 20 }, 11.0f, true, &ThemePalette::accent4 },
    { "NOTES", { 394, 443, 590, 20 }, 11.0f, true, &ThemePalette::accent2 },
};

// Shared setup for the three fields: an ID, a length limit, the field font and colours taken from
// the palette.
void setUpField (juce::TextEditor& field, const char* id, int maxLength)
{
    field.setComponentID (id);
    // Passing only a length limits how long the text can be, while still allowing every character.
    field.setInputRestrictions (maxLength);
    field.setFont (makeUiFont (kFieldFontHeight, false));
    field.setColour (juce::TextEditor::backgroundColourId, palette::background);
    field.setColour (juce::TextEditor::textColourId, palette::text);
}
} // namespace

UserSavePanel::UserSavePanel()
{
    setComponentID ("userSavePanel");
    setWantsKeyboardFocus (true);
    // Making the page a keyboard focus container is what lets the traverser from
    // createKeyboardFocusTraverser keep Tab inside it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    setUpField (nameField, "userPresetName", UserPresetRecord::kMaxNameLength);
    nameField.setTitle ("Name");

    setUpField (categoryField, "userPresetCategory", UserPresetRecord::kMaxCategoryLength);
    categoryField.setTitle ("Category");
    // The default category is only placeholder text, so the field's own text stays empty until the
    // user types.
    categoryField.setTextToShowWhenEmpty (UserPresetRecord::kDefaultCategory, palette::textDim);

    setUpField (notesField, "userPresetNotes", UserPresetRecord::kMaxNotesLength);
    notesField.setTitle ("Notes");
    notesField.setMultiLine (true, true);
    // Without this, Return in the notes field would not add a line break.
    notesField.setReturnKeyStartsNewLine (true);
    notesField.setTextToShowWhenEmpty ("Playing tips, macro assignments, or what inspired this sound...", palette::textDim);

    errorLabel.setComponentID ("userSaveError");
    errorLabel.setTitle ("Save error");
    errorLabel.setFont (makeUiFont (kErrorFontHeight, false));
    errorLabel.setColour (juce::Label::textColourId, palette::accent1);

    saveVariation.setComponentID ("saveUserVariation");
    saveVariation.setTooltip ("Save a new copy to User presets. Existing sounds are never overwritten.");
    exportPatch.setComponentID ("exportUserPreset");
    cancel.setComponentID ("cancelUserSave");

    // Escape typed while a field has focus goes to the field, so each field closes the page
    // itself.
    for (auto* field : { &nameField, &categoryField, &notesField })
        field->onEscapeKey = [this] { close(); };

    cancel.onClick = [this] { close(); };

    for (auto* child : std::initializer_list<juce::Component*> { &nameField, &categoryField, &notesField, &errorLabel,
                                                                 &saveVariation, &exportPatch, &cancel })
        addAndMakeVisible (child);

    // Tab goes through the fields from top to bottom, then the buttons from left to right, and
    // stays inside the page.
    int order = 0;

    // The order starts at 1 because JUCE treats an explicit focus order of 0 as unset. The buttons
    // are listed by their x positions in resized, 394, 662 and 792.
    for (auto* child : std::initializer_list<juce::Component*> { &nameField, &categoryField, &notesField,
                                                                 &exportPatch, &cancel, &saveVariation })
        child->setExplicitFocusOrder (++order);
}

void UserSavePanel::fill (const juce::String& name, const juce::String& category, const juce::String& notes)
{
    nameField.setText (name, false);
    categoryField.setText (category, false);
    notesField.setText (notes, false);
}

void UserSavePanel::showError (const juce::String& message)
{
    errorLabel.setText (message, juce::dontSendNotification);
    // The description also carries the message, so a screen reader that focuses the label reads
    // the same text.
    errorLabel.setDescription (message);

    // An empty message clears the label silently; only a real refusal is announced.
    if (message.isNotEmpty())
        juce::AccessibilityHandler::postAnnouncement (message, juce::AccessibilityHandler::AnnouncementPriority::high);
}

void UserSavePanel::paint (juce::Graphics& g)
{
    paintOverlayBackdrop (g, kSaveFrame, kSaveDimmingAlpha);

    drawPanelCaptions (g, kSaveCaptions);
}

void UserSavePanel::resized()
{
    nameField.setBounds (394, 317, 592, 34);
    categoryField.setBounds (394, 394, 592, 34);
    notesField.setBounds (394, 470, 592, 160);
    errorLabel.setBounds (394, 640, 592, 36);
    exportPatch.setBounds (394, 697, 154, 32);
    cancel.setBounds (662, 697, 118, 32);
    saveVariation.setBounds (792, 697, 194, 32);
}

bool UserSavePanel::keyPressed (const juce::KeyPress& key)
{
    // Escape that reaches the page itself is handled by OverlayPage's closeOnEscape, and its
    // result is returned as keyPressed's.
    return closeOnEscape (key);
}

// The page orders its own children, whatever order the editor's canvas uses.
std::unique_ptr<juce::ComponentTraverser> UserSavePanel::createKeyboardFocusTraverser()
{
    // A default traverser created for this container follows the explicit orders set in the
    // constructor.
    return std::make_unique<juce::KeyboardFocusTraverser>();
}

