#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The ten colours everything in the editor paints with: six neutrals from the background theme
// and four accents from the accent set.
struct ThemePalette
{
    juce::Colour background;
    juce::Colour backgroundAlt;
    juce::Colour panel;
    juce::Colour outline;
    juce::Colour text;
    juce::Colour textDim;
    juce::Colour accent1;
    juce::Colour accent2;
    juce::Colour accent3;
    juce::Colour accent4;

    bool operator== (const ThemePalette&) const = default;
};

inline constexpr int kPaletteEntryCount = 10;

// The entries in palette order; recolouring maps a colour to the entry with the same index.
inline constexpr std::array<juce::Colour ThemePalette::*, kPaletteEntryCount> paletteEntries {
    &ThemePalette::background, &ThemePalette::backgroundAlt, &ThemePalette::panel,
    &ThemePalette::outline,    &ThemePalette::text,          &ThemePalette::textDim,
    &ThemePalette::accent1,    &ThemePalette::accent2,       &ThemePalette::accent3,
    &ThemePalette::accent4
};

// Out-of-range indices clamp to the nearest valid theme or accent set.
ThemePalette makeThemePalette (int theme, int accent);

int clampThemeIndex (int theme) noexcept;
int clampAccentIndex (int accent) noexcept;

// A theme key names one palette: theme + 8 x accent, 0 to 47.
int themeKey (int theme, int accent) noexcept;
int themeOfKey (int key) noexcept;
int accentOfKey (int key) noexcept;
