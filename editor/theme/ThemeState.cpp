/*
 * Holds the process-wide theme: the two indices, the palette built from them, the palette
 * references and the observer list. setCurrentTheme writes the indices and the palette here. It
 * assigns into currentPalette rather than replacing the object, so the references in the palette
 * namespace keep pointing at live members.
 */
#include "editor/theme/ThemeState.h"

#include "editor/theme/ThemeFile.h"

// At process start the theme is 0 with accent 0, until the theme file is read.
ThemePalette currentPalette = makeThemePalette (0, 0);

namespace palette
{
const juce::Colour& background = currentPalette.background;
const juce::Colour& backgroundAlt = currentPalette.backgroundAlt;
const juce::Colour& panel = currentPalette.panel;
const juce::Colour& outline = currentPalette.outline;
const juce::Colour& text = currentPalette.text;
const juce::Colour& textDim = currentPalette.textDim;
const juce::Colour& accent1 = currentPalette.accent1;
const juce::Colour& accent2 = currentPalette.accent2;
const juce::Colour& accent3 = currentPalette.accent3;
const juce::Colour& accent4 = currentPalette.accent4;
} // namespace palette

int currentThemeIndex = 0;
int currentAccentIndex = 0;

ThemeObserverList themeObservers;

int currentThemeKey() noexcept
{
    return themeKey (currentThemeIndex, currentAccentIndex);
}

void setCurrentTheme (int theme, int accent)
{
    currentThemeIndex = clampThemeIndex (theme);
    currentAccentIndex = clampAccentIndex (accent);
    // Assignment keeps the object's address, which is what keeps every palette:: reference valid.
    currentPalette = makeThemePalette (currentThemeIndex, currentAccentIndex);
}

void resetThemeStateForTesting()
{
    setCurrentTheme (0, 0);
    themeObservers.clear();
    // Re-arms the file read, so the next loadUiThemeOnce reads the theme file again.
    rearmUiThemeFileReadForTesting();
}
