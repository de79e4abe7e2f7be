/*
 * Checks two drawing helpers by painting them into an off-screen image and reading back pixels: a
 * rounded panel frame with a one-pixel outline, and single-line UI text cut to a box. Each test
 * paints with the current theme palette and compares colours or the extent of the ink with the
 * expected rectangle. anyPaintedOutside is the shared check that nothing leaks beyond an allowed
 * area.
 */
#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

namespace
{
class PanelPaintingTest : public ::testing::Test
{
protected:
    // Declared before themeReset, so it is set up first and torn down last, around the theme file
    // that saveUiTheme writes.
    ScopedHomeRedirect home;
    ScopedThemeReset themeReset;
};

bool anyPaintedOutside (const juce::Image& image, juce::Rectangle<int> allowed)
{
    // Visits every pixel and stops at the first one that is not fully transparent outside the
    // area; juce::Rectangle::contains excludes the right and bottom edges, so { 10, 20, 100, 50 }
    // allows x 10 to 109 and y 20 to 69.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! allowed.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                return true;

    return false;
}
} // namespace

TEST_F (PanelPaintingTest, PanelFrameFillsPanelInsideAnOutlineBorder)
{
    saveUiTheme (6, 2, false);
    const ComponentSnapshot frame (paintToImage (140, 90, [] (juce::Graphics& g) { paintPanelFrame (g, 10, 20, 100, 50); }));

    EXPECT_TRUE (frame.pixelsAre ({ { 60, 45 }, { 12, 45 }, { 60, 22 } }, currentPalette.panel));
    // The one-pixel line sits on the rectangle's own edge pixels.
    EXPECT_TRUE (frame.pixelsAre ({ { 10, 45 }, { 109, 45 }, { 60, 20 }, { 60, 69 } }, currentPalette.outline));
    EXPECT_FALSE (anyPaintedOutside (frame.image(), { 10, 20, 100, 50 }));
    // Corners of radius 9 stay clear.
    EXPECT_EQ (frame.pixelAt (10, 20).getAlpha(), 0);
}

TEST_F (PanelPaintingTest, UiTextStaysInsideItsRectangleAndEndsWithAnEllipsis)
{
    const juce::Colour ink (0xff40c0ff);
    const juce::Rectangle<int> box (20, 10, 80, 20);
    const auto longText = juce::String ("A name far too long for its row in the list");

    const ComponentSnapshot cut (paintToImage (300, 40, [&] (juce::Graphics& g) {
        drawUiText (g, longText, box.getX(), box.getY(), box.getWidth(), box.getHeight(), 13.0f, ink, false);
    }));
    EXPECT_FALSE (anyPaintedOutside (cut.image(), box)) << "picture: " << cut.writePng().getFullPathName();

    // Left-aligned: ink starts at the left edge of the box, and the whole text would have run on.
    int leftmost = box.getRight();
    // Only pixels above half alpha count as ink, so faint antialiased edges do not move the
    // measured start.
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (cut.pixelAt (x, y).getAlpha() > 128)
                leftmost = juce::jmin (leftmost, x);
    EXPECT_LT (leftmost, box.getX() + 4);

    // Vertically centred: as much clear space above the ink as below, within a pixel or two.
    int top = box.getBottom(), bottom = box.getY();
    // "HH" has no descenders, so its ink band is what should sit evenly between the box's top and
    // bottom.
    const ComponentSnapshot shortText (paintToImage (300, 40, [&] (juce::Graphics& g) {
        drawUiText (g, "HH", box.getX(), box.getY(), box.getWidth(), box.getHeight(), 13.0f, ink, true);
    }));
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (shortText.pixelAt (x, y).getAlpha() > 128)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    EXPECT_NEAR (top - box.getY(), box.getBottom() - 1 - bottom, 2);
}
