#pragma once

#include "editor/theme/ThemeObserver.h"
#include "editor/theme/ThemePalette.h"

#include <juce_core/juce_core.h>

// The theme in force for the whole process. Message thread only: nothing here is guarded.

// The palette in use; rebuilt in place when the theme changes, so the references below always
// show the current colours.
extern ThemePalette currentPalette;

// Painting code reads its colours through these. They live in their own namespace because their
// names (text, outline, panel ...) are common local names that would otherwise shadow them.
namespace palette
{
extern const juce::Colour& background;
extern const juce::Colour& backgroundAlt;
extern const juce::Colour& panel;
extern const juce::Colour& outline;
extern const juce::Colour& text;
extern const juce::Colour& textDim;
extern const juce::Colour& accent1;
extern const juce::Colour& accent2;
extern const juce::Colour& accent3;
extern const juce::Colour& accent4;
} // namespace palette

extern int currentThemeIndex;
extern int currentAccentIndex;

using ThemeObserverList = juce::ListenerList<ui::ThemeObserver, juce::Array<ui::ThemeObserver*, juce::DummyCriticalSection>>;
extern ThemeObserverList themeObservers;

int currentThemeKey() noexcept;

// Clamps the indices, makes them current and rebuilds the palette; tells no one.
void setCurrentTheme (int theme, int accent);

// Back to the state at process start (theme 0, accent 0, no observers) and the theme file
// unread, so tests run in one process do not depend on each other's order.
void resetThemeStateForTesting();
