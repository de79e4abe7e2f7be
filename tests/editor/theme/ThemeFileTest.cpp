/*
 * Checks reading and writing of the UI theme choice, a text file in the user's settings folder
 * holding a theme index and an optional accent index. Each fixture test redirects the home folder
 * and resets the theme state. saveUiTheme clamps the choice, applies the palette and tells the
 * observers, and only after that writes the file, and only when asked. The first Look built reads
 * the file once.
 */
#include "editor/look/Look.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

namespace
{
class ThemeFileTest : public ::testing::Test
{
protected:
    juce::File expectedThemeFile() const
    {
        // Where uiThemeFile() is expected to point under the redirected home.
        return home.folder().getChildFile (".config/Kest Zirizoruvov/Korvane/ui-theme.txt");
    }

    void writeThemeFile (const juce::String& content) const
    {
        const auto file = expectedThemeFile();
        // The settings folders may not exist yet in a fresh home.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (content));
    }

    // Declared before the theme reset, so the home is redirected first and restored last, as
    // members are destroyed in reverse order.
    ScopedHomeRedirect home;
    ScopedThemeReset themeReset;
};

// Records what the theme file held at the moment the observer was told.
class FileWatchingObserver final : public ui::ThemeObserver
{
public:
    explicit FileWatchingObserver (juce::File watched) : file (std::move (watched)) {}

    void themeChanged() override
    {
        ++calls;
        // Read at the moment of notification, so the test can tell whether the file was written
        // before or after the observers heard.
        contentWhenTold = file.loadFileAsString();
        themeWhenTold = currentThemeIndex;
    }

    juce::File file;
    int calls = 0;
    juce::String contentWhenTold;
    // -1 until the first notification.
    int themeWhenTold = -1;
};
} // namespace

// Accepted input is empty text, or one or two decimal tokens separated by any mix of spaces, tabs,
// CR and LF, with theme 0 to 7 and accent 0 to 5. Anything else falls back to 0 0 as a whole: a
// third token, a leading zero, a sign, an out-of-range value, letters, quotes or a comma.
TEST (ParseUiThemeFile, TokenRules)
{
    const ScopedHomeRedirect home;
    const auto file = home.folder().getChildFile ("ui-theme.txt");

    struct Case
    {
        const char* content;
        int theme, accent;
    };

    const Case cases[] {
        { "", 0, 0 },
        { "3", 3, 0 },
        { "3 4", 3, 4 },
        { " \t3\t4\n", 3, 4 },
        { "\r\n7\r\n5\r\n", 7, 5 },
        { "3 4 1", 0, 0 },
        { "03", 0, 0 },
        { "-1", 0, 0 },
        { "8", 0, 0 },
        { "9 0", 0, 0 },
        { "3 6", 0, 0 },
        { "3 9", 0, 0 },
        { "a", 0, 0 },
        { "3 a", 0, 0 },
        { "\"3\" 4", 0, 0 },
        { "3,4", 0, 0 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (c.content));
        EXPECT_EQ (parseUiThemeFile (file), std::make_pair (c.theme, c.accent)) << "content \"" << c.content << "\"";
    }
}

TEST (ParseUiThemeFile, AMissingFileOrAFolderGivesTheDefault)
{
    const ScopedHomeRedirect home;
    // A missing file and a folder at the file's path both read as the default 0 0.
    EXPECT_EQ (parseUiThemeFile (home.folder().getChildFile ("absent.txt")), std::make_pair (0, 0));

    const auto folder = home.folder().getChildFile ("ui-theme.txt");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    EXPECT_EQ (parseUiThemeFile (folder), std::make_pair (0, 0));
}

TEST_F (ThemeFileTest, SaveClampsMakesTheChoiceCurrentAndWritesExactlyThreeBytes)
{
    EXPECT_EQ (uiThemeFile(), expectedThemeFile());

    // Worked: 9 is clamped to the top theme, 7, and -2 to accent 0.
    saveUiTheme (9, -2, true);

    EXPECT_EQ (currentThemeIndex, 7);
    EXPECT_EQ (currentAccentIndex, 0);
    EXPECT_TRUE (currentPalette == makeThemePalette (7, 0));
    EXPECT_EQ (palette::background, juce::Colour (0xffeee5d5)) << "the references follow the palette";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (expectedThemeFile().loadFileAsData (bytes));
    // Written as theme, one space, accent, with no newline, hence three bytes.
    EXPECT_EQ (bytes.toString(), "7 0");
    EXPECT_EQ (bytes.getSize(), 3u);
}

TEST_F (ThemeFileTest, SaveWithoutTheFlagWritesNothing)
{
    saveUiTheme (4, 1, false);

    // The key packs theme and accent as theme + 8 * accent, here 4 + 8 = 12.
    EXPECT_EQ (currentThemeKey(), 4 + 8 * 1);
    EXPECT_FALSE (expectedThemeFile().exists());
}

TEST_F (ThemeFileTest, AFolderThatCannotBeMadeLeavesThePaletteChangedAndNothingWritten)
{
    // A file stands where a folder on the way to the settings folder would have to be.
    const auto blocker = home.folder().getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The new home lies inside a regular file, so creating the settings folder fails.
    home.redirectTo (blocker.getChildFile ("home"));

    saveUiTheme (3, 1, true);

    EXPECT_EQ (currentThemeKey(), 3 + 8 * 1);
    EXPECT_TRUE (currentPalette == makeThemePalette (3, 1));
    // The failure is silent: the palette change stands, no file appears and the blocking file is
    // untouched.
    EXPECT_FALSE (uiThemeFile().exists());
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

TEST_F (ThemeFileTest, ObserversAreToldBeforeTheFileIsWritten)
{
    writeThemeFile ("2 1");
    FileWatchingObserver observer (expectedThemeFile());
    themeObservers.add (&observer);

    saveUiTheme (4, 3, true);

    EXPECT_EQ (observer.calls, 1);
    EXPECT_EQ (observer.themeWhenTold, 4) << "the palette is already the new one";
    EXPECT_EQ (observer.contentWhenTold, "2 1") << "the file is still the old one";
    EXPECT_EQ (expectedThemeFile().loadFileAsString(), "4 3");
    themeObservers.remove (&observer);
}

TEST_F (ThemeFileTest, TheFirstLookReadsTheFileAndLaterOnesDoNot)
{
    writeThemeFile ("3 4\n");
    FileWatchingObserver observer (expectedThemeFile());
    themeObservers.add (&observer);

    {
        // The first Look lives in its own scope, so the second one is built after it has gone and
        // still does not read the file.
        const ui::Look first;
        EXPECT_EQ (currentThemeIndex, 3);
        EXPECT_EQ (currentAccentIndex, 4);
        EXPECT_EQ (observer.calls, 1) << "reading the file tells the observers";
    }

    writeThemeFile ("5 1");
    const ui::Look second;

    // Still theme 3 and accent 4 (key 35), although the file now says 5 1.
    EXPECT_EQ (currentThemeKey(), 3 + 8 * 4);
    EXPECT_TRUE (currentPalette == makeThemePalette (3, 4));
    EXPECT_EQ (observer.calls, 1);
    themeObservers.remove (&observer);
}

TEST_F (ThemeFileTest, WithoutAFileTheFirstLookKeepsOriginalDarkWithSpectrum)
{
    // Changes the state in memory only; the first Look, finding no file, is expected to replace it
    // with the default.
    saveUiTheme (5, 5, false);
    const ui::Look look;

    // Key 0 means theme 0 and accent 0.
    EXPECT_EQ (currentThemeKey(), 0);
    EXPECT_EQ (palette::accent1, juce::Colour (0xffffb16c));
}
