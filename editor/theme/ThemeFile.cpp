#include "editor/theme/ThemeFile.h"

#include "editor/UserDataFolder.h"
#include "editor/theme/ThemeState.h"
#include "editor/theme/ThemeTables.h"

namespace
{
constexpr auto kTokenSeparators = " \r\n\t";
constexpr auto kDigits = "0123456789";

bool themeFileReadRearmed = false;

void notifyThemeObservers()
{
    themeObservers.call ([] (ui::ThemeObserver& observer) { observer.themeChanged(); });
}
} // namespace

juce::File uiThemeFile()
{
    return userDataFolder().getChildFile ("ui-theme.txt");
}

std::pair<int, int> parseUiThemeFile (const juce::File& file)
{
    // A missing file or a folder reads as empty text.
    const auto content = file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();

    juce::StringArray tokens;
    tokens.addTokens (content, kTokenSeparators, {});
    tokens.removeEmptyStrings (true);

    if (tokens.size() != 1 && tokens.size() != 2)
        return { 0, 0 };

    for (const auto& token : tokens)
        if (token.length() != 1 || ! token.containsOnly (kDigits))
            return { 0, 0 };

    const int theme = tokens[0].getIntValue();
    const int accent = tokens.size() == 2 ? tokens[1].getIntValue() : 0;

    if (theme >= kThemeCount || accent >= kAccentSetCount)
        return { 0, 0 };

    return { theme, accent };
}

bool loadUiTheme()
{
    const auto [theme, accent] = parseUiThemeFile (uiThemeFile());
    setCurrentTheme (theme, accent);
    notifyThemeObservers();
    return true;
}

void loadUiThemeOnce()
{
    // The thread-safe initialisation of a local static is the once-per-process guard.
    static const bool firstRead = (themeFileReadRearmed = false, loadUiTheme());
    juce::ignoreUnused (firstRead);

    if (std::exchange (themeFileReadRearmed, false))
        loadUiTheme();
}

void rearmUiThemeFileReadForTesting()
{
    themeFileReadRearmed = true;
}

void saveUiTheme (int theme, int accent, bool save)
{
    setCurrentTheme (theme, accent);
    notifyThemeObservers();

    if (! save)
        return;

    // Written without an inter-process lock: the last writer wins, and other processes only
    // read the file when they open their first editor.
    const auto file = uiThemeFile();

    if (file.getParentDirectory().createDirectory().failed())
        return;

    file.replaceWithText (juce::String (currentThemeIndex) + " " + juce::String (currentAccentIndex));
}
