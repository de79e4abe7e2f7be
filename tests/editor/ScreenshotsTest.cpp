#include "editor/theme/ThemePalette.h"
#include "editor/theme/ThemeTables.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// The README's pictures of the editor: one per background theme, each the whole canvas at 100 %
// in its own theme. A picture left behind after a theme or layout change shows up here.
TEST (Screenshots, OnePicturePerThemeAtFullSizeInItsOwnColours)
{
    const auto folder = juce::File (KORVANE_TEST_SOURCE_DIR).getParentDirectory().getChildFile ("docs/screenshots");
    for (int theme = 0; theme < kThemeCount; ++theme)
    {
        const auto name = juce::String (themeNames[static_cast<size_t> (theme)].name).toLowerCase().replaceCharacter (' ', '-');
        const auto file = folder.getChildFile ("editor-" + juce::String (theme) + "-" + name + ".png");
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << file.getFullPathName();
        EXPECT_EQ (image.getWidth(), 1380) << name;
        EXPECT_EQ (image.getHeight(), 940) << name;
        EXPECT_EQ (image.getPixelAt (10, 880), makeThemePalette (theme, 0).backgroundAlt) << name;
    }
}
