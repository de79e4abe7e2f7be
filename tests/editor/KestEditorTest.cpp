/*
 * Opens the editor with a theme file written under a redirected home folder. It then checks that
 * the editor uses ui::Look, loads theme index 2 and paints the expected background colours at
 * sampled pixels.
 */
#include "editor/KestEditor.h"
#include "editor/look/Look.h"
#include "editor/theme/ThemeState.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

TEST (KestEditor, DrawsWithTheLookAndFillsTheBackgroundOfTheUsersTheme)
{
    // Both guards restore the home folder and the global theme when the test ends, so the written
    // file and the index do not reach other tests.
    const ScopedHomeRedirect home;
    const ScopedThemeReset themeReset;
    const auto themeFile = home.folder().getChildFile (".config/Kest Zirizoruvov/Korvane/ui-theme.txt");
    ASSERT_TRUE (themeFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (themeFile.replaceWithText ("2 0"));

    KestProcessor processor;
    KestEditor editor (processor, {}, {});

    EXPECT_NE (dynamic_cast<ui::Look*> (&editor.getLookAndFeel()), nullptr);
    EXPECT_EQ (currentThemeIndex, 2);

    const ComponentSnapshot snapshot (editor);
    EXPECT_TRUE (snapshot.pixelsAre ({ { 1372, 5 }, { 1372, 470 }, { 1300, 935 } }, juce::Colour (0xffbdbdbd), 0));
    EXPECT_TRUE (snapshot.pixelsAre ({ { 10, 5 }, { 10, 880 } }, juce::Colour (0xffadadad), 0));
}
