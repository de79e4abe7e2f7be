#pragma once

#include <juce_core/juce_core.h>

#include <utility>

// The per-user theme choice, "ui-theme.txt": the theme index, a space and the accent index.

juce::File uiThemeFile();

// (theme, accent) from the file; anything missing, unreadable or malformed gives (0, 0).
std::pair<int, int> parseUiThemeFile (const juce::File& file);

// Makes the file's choice current and tells the observers. Always true.
// [message thread]
bool loadUiTheme();

// Runs loadUiTheme the first time it is called in the process and never again: the first
// editor opened reads the file, later ones find the palette already set.
// [message thread]
void loadUiThemeOnce();

// Makes the choice current (clamped), tells every observer and then, when save is set, writes
// the file. Observers come first so every open editor recolours before the file is touched;
// a folder that cannot be made leaves the file unwritten, silently.
// [message thread]
void saveUiTheme (int theme, int accent, bool save);

// Lets the next loadUiThemeOnce read the file again; only for tests.
void rearmUiThemeFileReadForTesting();
