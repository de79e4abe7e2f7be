/*
 * Tests the user-preset save panel as a full-size overlay: its seven children in order and place,
 * field length limits and placeholders, and error display. It also checks Escape, Cancel and
 * Return handling, Tab order, and the drawn dimming and page. Field Escape arrives as a posted
 * message, so the fixture pumps the message loop for 50 ms before checking the close count.
 */
#include "editor/panels/UserSavePanel.h"
#include "editor/theme/ThemeState.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

namespace
{
class UserSavePanelTest : public ::testing::Test
{
protected:
    UserSavePanelTest()
    {
        // The expected child rectangles assume this 1380 by 940 size.
        panel.setSize (1380, 940);
        panel.onClose = [this] { ++closes; };
    }

    // Posted messages (a text field's Escape arrives as one) delivered.
    static void deliverMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    const ScopedThemeReset themeReset;
    UserSavePanel panel;
    int closes = 0;
};
} // namespace

TEST_F (UserSavePanelTest, HoldsItsChildrenInOrderAtTheirPlaces)
{
    struct Child
    {
        const char* id;
        juce::Rectangle<int> bounds;
    };

    // Child order places Save variation before Export and Cancel, but the Tab order tested further
    // down visits Export, Cancel, Save instead.
    const Child children[] {
        { "userPresetName", { 394, 317, 592, 34 } },
        { "userPresetCategory", { 394, 394, 592, 34 } },
        { "userPresetNotes", { 394, 470, 592, 160 } },
        { "userSaveError", { 394, 640, 592, 36 } },
        { "saveUserVariation", { 792, 697, 194, 32 } },
        { "exportUserPreset", { 394, 697, 154, 32 } },
        { "cancelUserSave", { 662, 697, 118, 32 } },
    };

    EXPECT_EQ (panel.getComponentID(), "userSavePanel");
    EXPECT_TRUE (panel.getWantsKeyboardFocus());
    ASSERT_EQ (panel.getNumChildComponents(), 7);

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (children[i].id);
        EXPECT_EQ (panel.getChildComponent (i)->getComponentID(), children[i].id);
        EXPECT_EQ (panel.getChildComponent (i)->getBounds(), children[i].bounds);
    }

    EXPECT_EQ (panel.saveVariation.getButtonText(), "Save variation");
    EXPECT_EQ (panel.saveVariation.getTooltip(), "Save a new copy to User presets. Existing sounds are never overwritten.");
    EXPECT_EQ (panel.exportPatch.getButtonText(), "Export .kest...");
    EXPECT_EQ (panel.cancel.getButtonText(), "Cancel");
    EXPECT_EQ (panel.errorLabel.getText(), "");
}

TEST_F (UserSavePanelTest, FieldsKeepToTheirLengthsAndShowTheirPlaceholders)
{
    struct Field
    {
        juce::TextEditor& editor;
        int limit;
        const char* placeholder;
    };

    const Field fields[] {
        { panel.nameField, 80, "" },
        { panel.categoryField, 40, "Unsorted" },
        { panel.notesField, 4096, "Playing tips, macro assignments, or what inspired this sound..." },
    };

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.editor.getComponentID());
        // Each field gets five characters past its limit, so the name receives 85 and must keep
        // 80. The category receives 45 and keeps 40, and the notes receive 4101 and keep 4096.
        field.editor.insertTextAtCaret (juce::String::repeatedString ("x", field.limit + 5));
        EXPECT_EQ (field.editor.getText().length(), field.limit);
        EXPECT_EQ (field.editor.getTextToShowWhenEmpty(), field.placeholder);
        EXPECT_EQ (field.editor.findColour (juce::TextEditor::backgroundColourId), palette::background);
        EXPECT_EQ (field.editor.findColour (juce::TextEditor::textColourId), palette::text);
    }

    EXPECT_TRUE (panel.notesField.isMultiLine());
    EXPECT_FALSE (panel.nameField.isMultiLine());
    EXPECT_EQ (panel.errorLabel.findColour (juce::Label::textColourId), palette::accent1);
}

TEST_F (UserSavePanelTest, FillingAndErrorsChangeNothingElse)
{
    int changes = 0;
    for (auto* field : { &panel.nameField, &panel.categoryField, &panel.notesField })
        field->onTextChange = [&changes] { ++changes; };

    // Filling the fields must not fire onTextChange, even after posted messages are delivered, so
    // the count stays at 0.
    panel.fill ("Init sine variation", "Unsorted", "First line\nSecond line");
    deliverMessages();
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (panel.nameField.getText(), "Init sine variation");
    EXPECT_EQ (panel.categoryField.getText(), "Unsorted");
    EXPECT_EQ (panel.notesField.getText(), "First line\nSecond line");

    // The error text is also set as the label's accessible description under the title "Save
    // error". Showing an error does not close the panel.
    panel.showError ("Enter a name of 1-80 characters.");
    EXPECT_EQ (panel.errorLabel.getText(), "Enter a name of 1-80 characters.");
    EXPECT_EQ (panel.errorLabel.getTitle(), "Save error");
    EXPECT_EQ (panel.errorLabel.getDescription(), "Enter a name of 1-80 characters.");
    EXPECT_EQ (closes, 0);
}

TEST_F (UserSavePanelTest, EscapeAnywhereAndCancelClose)
{
    // Escape on the panel closes once, and 'a' is not consumed. Each of the three fields then
    // closes once more on Escape, and Cancel brings the total to 5.
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 1);

    for (auto* field : { &panel.nameField, &panel.categoryField, &panel.notesField })
    {
        SCOPED_TRACE (field->getComponentID());
        const auto before = closes;
        field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        deliverMessages();
        EXPECT_EQ (closes, before + 1);
    }

    panel.cancel.triggerClick();
    deliverMessages();
    EXPECT_EQ (closes, 5);
}

TEST_F (UserSavePanelTest, ReturnBreaksTheNotesLineButNotTheName)
{
    panel.notesField.setText ("first", false);
    panel.notesField.moveCaretToEnd();
    // Return in the multi-line notes field is consumed and breaks the line, so inserted text lands
    // after a newline.
    EXPECT_TRUE (panel.notesField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    panel.notesField.insertTextAtCaret ("second");
    EXPECT_EQ (panel.notesField.getText(), "first\nsecond");

    panel.nameField.setText ("Bass", false);
    panel.nameField.moveCaretToEnd();
    // Return in the single-line name field adds nothing, and even after messages are delivered it
    // does not close the panel.
    panel.nameField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (panel.nameField.getText(), "Bass");
    deliverMessages();
    EXPECT_EQ (closes, 0);
}

TEST_F (UserSavePanelTest, TabGoesThroughTheFieldsThenTheButtonsAndStaysInside)
{
    const auto traverser = panel.createKeyboardFocusTraverser();
    const std::vector<juce::Component*> expected { &panel.nameField, &panel.categoryField, &panel.notesField,
                                                   &panel.exportPatch, &panel.cancel, &panel.saveVariation };

    // The traverser starts at the name field and visits the fields and then Export, Cancel, Save.
    // It keeps the same order once the panel has a parent, as a focus container.
    EXPECT_EQ (traverser->getDefaultComponent (&panel), &panel.nameField);
    EXPECT_EQ (traverser->getAllComponents (&panel), expected);
    EXPECT_TRUE (panel.isKeyboardFocusContainer());

    juce::Component editor;
    editor.addAndMakeVisible (panel);
    EXPECT_EQ (panel.createKeyboardFocusTraverser()->getAllComponents (&panel), expected);
}

TEST_F (UserSavePanelTest, DimsTheEditorAndDrawsItsPage)
{
    const ComponentSnapshot snapshot (panel);
    // The two corners and a point left of the page are covered by black at 72% alpha over the
    // editor.
    EXPECT_TRUE (snapshot.pixelsAre ({ { 5, 5 }, { 1370, 930 }, { 360, 500 } }, juce::Colours::black.withAlpha (0.72f)));
    // Inside the page, clear of text and children.
    EXPECT_TRUE (snapshot.pixelsAre ({ { 380, 600 }, { 1000, 280 }, { 700, 745 } }, palette::panel));
    // The caption's first letter.
    bool captionInk = false;
    // Any pixel in the 16 by 32 box at the caption's start that differs from the panel colour
    // counts as caption ink.
    for (int x = 394; x < 410 && ! captionInk; ++x)
        for (int y = 207; y < 239 && ! captionInk; ++y)
            captionInk = snapshot.pixelAt (x, y) != palette::panel;
    EXPECT_TRUE (captionInk);
}
