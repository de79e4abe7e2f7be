/*
 * Maps a theme index and an accent index to a palette, and packs both into one key.
 * makeThemePalette clamps the indices, copies the six neutrals of the background row, and takes
 * the light or dark accent variant according to that row's light flag.
 */
#include "editor/theme/ThemePalette.h"

#include "editor/theme/ThemeTables.h"

int clampThemeIndex (int theme) noexcept
{
    return juce::jlimit (0, kThemeCount - 1, theme);
}

int clampAccentIndex (int accent) noexcept
{
    return juce::jlimit (0, kAccentSetCount - 1, accent);
}

int themeKey (int theme, int accent) noexcept
{
    // For example, theme 3 with accent 2 gives 3 + 8 × 2 = 19; themeOfKey gives 19 % 8 = 3 and
    // accentOfKey gives 19 / 8 = 2. This only holds for in-range indices.
    return theme + kThemeCount * accent;
}

int themeOfKey (int key) noexcept
{
    return key % kThemeCount;
}

int accentOfKey (int key) noexcept
{
    return key / kThemeCount;
}

ThemePalette makeThemePalette (int theme, int accent)
{
    const auto& row = themeNames[(size_t) clampThemeIndex (theme)];
    const auto& set = accentNames[(size_t) clampAccentIndex (accent)];
    const auto& accents = row.light ? set.light : set.dark;

    return { juce::Colour (row.background), juce::Colour (row.backgroundAlt), juce::Colour (row.panel),
             juce::Colour (row.outline),    juce::Colour (row.text),          juce::Colour (row.textDim),
             juce::Colour (accents[0]),     juce::Colour (accents[1]),        juce::Colour (accents[2]),
             juce::Colour (accents[3]) };
}
