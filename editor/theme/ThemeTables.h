#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The colours behind every palette: eight background themes, each giving the six neutral
// colours, and six accent sets, each in a dark and a light variant.

inline constexpr int kThemeCount = 8;
inline constexpr int kAccentSetCount = 6;
inline constexpr int kAccentsPerSet = 4;

struct BackgroundTheme
{
    const char* name;
    juce::uint32 background, backgroundAlt, panel, outline, text, textDim;
    // Light themes take the light (darker) variant of the accents, so accents keep their contrast.
    bool light;
};

struct AccentSet
{
    const char* name;
    std::array<juce::uint32, kAccentsPerSet> dark;
    std::array<juce::uint32, kAccentsPerSet> light;
};

// Both in index order: the theme file and the settings page address them by index.
extern const std::array<BackgroundTheme, kThemeCount> themeNames;
extern const std::array<AccentSet, kAccentSetCount> accentNames;
