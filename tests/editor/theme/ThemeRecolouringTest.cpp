/*
 * Tests how a theme change reaches existing components. remapPaletteColour matches a colour's RGB
 * against the palette of a previous theme key and moves it to the same entry of currentPalette,
 * keeping its alpha. applyThemeRecursively walks a component tree, remaps certain colour IDs and
 * calls themeChanged on ThemeClient components. saveUiTheme updates currentPalette and notifies
 * the registered ThemeObserver objects. Each test saves the new theme first and then remaps from
 * the old key, so the save must come before the apply.
 */
#include "editor/theme/ThemeClient.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kOriginalDarkSpectrum = 0;
// This is the theme key for theme 2 (Grey) with accent set 1 (Neon), written as theme + 8 *
// accent; the first test asserts that saveUiTheme (2, 1, ...) yields it.
constexpr int kGreyNeon = 2 + 8 * 1;

class ThemeRecolouringTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so these members are constructed before and
    // destroyed after each test body and its calls to saveUiTheme.
    ScopedHomeRedirect home;
    ScopedThemeReset themeReset;
};

// Keeps one palette colour, as a parameter control keeps its caption colour.
class KeptColourClient final : public juce::Component, public ui::ThemeClient
{
public:
    // applyThemeRecursively calls this with the key the tree was drawn in; the kept colour is
    // remapped from that key, so a colour that matches no entry of that palette stays as it was.
    void themeChanged (int previousThemeKey) override
    {
        previousKeys.add (previousThemeKey);
        kept = remapPaletteColour (kept, previousThemeKey);
    }

    juce::Colour kept;
    juce::Array<int> previousKeys;
};

class CountingObserver final : public ui::ThemeObserver
{
public:
    void themeChanged() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST_F (ThemeRecolouringTest, RemapMovesAPaletteColourToTheSameEntryAndKeepsItsAlpha)
{
    const auto old = makeThemePalette (0, 0);
    saveUiTheme (2, 1, false);
    ASSERT_EQ (currentThemeKey(), kGreyNeon);

    // The old panel at half alpha becomes the Grey/Neon panel 0xffd2d2d2 at the same half alpha;
    // the fully transparent text case shows that the match ignores alpha.
    EXPECT_EQ (remapPaletteColour (old.panel.withAlpha (0.5f), kOriginalDarkSpectrum), juce::Colour (0xffd2d2d2).withAlpha (0.5f));
    EXPECT_EQ (remapPaletteColour (old.accent4, kOriginalDarkSpectrum), currentPalette.accent4);
    EXPECT_EQ (remapPaletteColour (old.text.withAlpha ((juce::uint8) 0), kOriginalDarkSpectrum), currentPalette.text.withAlpha ((juce::uint8) 0));

    // A colour that matches no entry of the old palette comes back unchanged, alpha included.
    const juce::Colour stranger (0x80123456);
    EXPECT_EQ (remapPaletteColour (stranger, kOriginalDarkSpectrum), stranger);
}

TEST_F (ThemeRecolouringTest, ApplyMovesExactlyTheKeptColoursOfTheTree)
{
    const auto old = makeThemePalette (0, 0);

    juce::Component root;
    juce::Label label;
    juce::ComboBox combo;
    KeptColourClient client;
    juce::TextEditor search;
    juce::Component nested;
    juce::Label nestedLabel;

    label.setColour (juce::Label::textColourId, old.text);
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xff123456));       // in no palette
    label.setColour (juce::Label::backgroundWhenEditingColourId, old.panel);         // not a recoloured ID
    combo.setColour (juce::ComboBox::backgroundColourId, old.accent2.withAlpha (0.3f));
    client.kept = old.accent3;
    search.setTextToShowWhenEmpty ("Search", old.textDim);
    nestedLabel.setColour (juce::Label::backgroundColourId, old.backgroundAlt);

    root.addAndMakeVisible (label);
    root.addAndMakeVisible (combo);
    root.addAndMakeVisible (client);
    root.addAndMakeVisible (search);
    root.addAndMakeVisible (nested);
    nested.addAndMakeVisible (nestedLabel);

    // Theme 6 (Plum) with accent set 4 (Orchid); the tree still holds colours from key 0, which is
    // passed as the previous key.
    saveUiTheme (6, 4, false);
    const auto& now = currentPalette;
    applyThemeRecursively (root, kOriginalDarkSpectrum);

    EXPECT_EQ (label.findColour (juce::Label::textColourId), now.text);
    EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colour (0xff123456));
    EXPECT_EQ (label.findColour (juce::Label::backgroundWhenEditingColourId), old.panel);
    // Remapping touches only colours that are already specified; it must not set IDs that the
    // component leaves to its look-and-feel.
    EXPECT_FALSE (label.isColourSpecified (juce::Label::backgroundColourId));

    EXPECT_EQ (combo.findColour (juce::ComboBox::backgroundColourId), now.accent2.withAlpha (0.3f));
    for (const auto unset : { juce::ComboBox::outlineColourId, juce::ComboBox::textColourId, juce::ComboBox::arrowColourId })
        EXPECT_FALSE (combo.isColourSpecified (unset)) << "colour ID 0x" << juce::String::toHexString ((int) unset);

    // themeChanged ran exactly once, with the previous key that was passed to
    // applyThemeRecursively.
    EXPECT_EQ (client.previousKeys, juce::Array<int> { kOriginalDarkSpectrum });
    EXPECT_EQ (client.kept, now.accent3);

    EXPECT_EQ (search.getTextToShowWhenEmpty(), "Search");
    EXPECT_EQ (nestedLabel.findColour (juce::Label::backgroundColourId), now.backgroundAlt) << "grandchildren are reached";

    // Colours are component properties: a component that had none still has none.
    EXPECT_EQ (root.getProperties().size(), 0);
    EXPECT_EQ (nested.getProperties().size(), 0);
}

TEST_F (ThemeRecolouringTest, ATextEditorsPlaceholderTakesTheNewDimTextColour)
{
    const auto old = makeThemePalette (0, 0);
    juce::TextEditor search;
    search.setSize (200, 80);
    // A 60-pixel font on a black background gives wide glyph areas whose pixels are exactly the
    // placeholder colour, with no edge blending.
    search.setFont (juce::Font (juce::FontOptions (60.0f)));
    search.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    search.setTextToShowWhenEmpty ("MW", old.textDim);

    // Theme 1 (White) uses a textDim unlike theme 0's, so counting pixels of each colour shows
    // which one the placeholder was drawn in.
    saveUiTheme (1, 0, false);
    applyThemeRecursively (search, kOriginalDarkSpectrum);

    // Heavy glyph stems cover whole pixels in exactly the placeholder colour.
    const ComponentSnapshot snapshot (search);
    int newDim = 0, oldDim = 0;
    for (int y = 0; y < snapshot.image().getHeight(); ++y)
        for (int x = 0; x < snapshot.image().getWidth(); ++x)
        {
            const auto pixel = snapshot.pixelAt (x, y);
            newDim += pixel == currentPalette.textDim ? 1 : 0;
            oldDim += pixel == old.textDim ? 1 : 0;
        }

    // On failure the snapshot is written as a PNG and its path is printed, so the drawing can be
    // inspected.
    EXPECT_GT (newDim, 20) << "picture: " << snapshot.writePng().getFullPathName();
    EXPECT_EQ (oldDim, 0);
}

TEST_F (ThemeRecolouringTest, EveryObserverIsToldOncePerSave)
{
    CountingObserver first, second;
    themeObservers.add (&first);
    themeObservers.add (&second);

    saveUiTheme (3, 2, false);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);

    saveUiTheme (3, 2, false);
    EXPECT_EQ (first.calls, 2) << "told even when the choice did not change";

    // A removed observer gets no further calls; second is removed at the end so that the shared
    // list keeps no pointer to a stack object once that object is destroyed.
    themeObservers.remove (&first);
    saveUiTheme (0, 0, false);
    EXPECT_EQ (first.calls, 2);
    EXPECT_EQ (second.calls, 3);
    themeObservers.remove (&second);
}
