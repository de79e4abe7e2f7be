/*
 * Captures a component, or takes a given image, and checks pixels against an expected colour with
 * a per-channel tolerance, returning gtest assertion results. When a check fails, it writes the
 * picture as a PNG named after the current test into the test output folder. The file's path goes
 * into the failure message.
 */
#include "support/gui/ComponentSnapshot.h"

#include <cstdlib>

namespace
{
bool channelsWithin (juce::Colour a, juce::Colour b, int tolerance)
{
    // All four channels, alpha included, are compared separately: with tolerance 2, 0x80 against
    // 0x82 passes but 0x83 fails, and tolerance 0 demands an exact match.
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
        && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

juce::String currentTestName()
{
    // Outside a running test there is no test info, so the name falls back to "outside-test".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        return juce::String (info->test_suite_name()) + "." + info->name();

    return "outside-test";
}
} // namespace

// Clipped to the component's bounds at scale 1, so pixel coordinates equal local coordinates.
ComponentSnapshot::ComponentSnapshot (juce::Component& component)
    : picture (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f))
{
}

ComponentSnapshot::ComponentSnapshot (juce::Image image)
    : picture (std::move (image))
{
}

juce::Colour ComponentSnapshot::pixelAt (int x, int y) const
{
    return picture.getPixelAt (x, y);
}

::testing::AssertionResult ComponentSnapshot::pixelIs (int x, int y, juce::Colour expected, int tolerance) const
{
    // Delegates so that one pixel and many share the same message format.
    return pixelsAre ({ { x, y } }, expected, tolerance);
}

::testing::AssertionResult ComponentSnapshot::pixelsAre (std::initializer_list<juce::Point<int>> places, juce::Colour expected, int tolerance) const
{
    juce::String failures;

    // Every place is checked and all mismatches are collected before a single picture is written.
    for (const auto place : places)
    {
        const auto got = pixelAt (place.x, place.y);

        if (! channelsWithin (got, expected, tolerance))
            failures << "pixel (" << place.x << ", " << place.y << ") is " << describeColour (got)
                     << ", expected " << describeColour (expected) << " within " << tolerance << "\n";
    }

    if (failures.isEmpty())
        return ::testing::AssertionSuccess();

    const auto file = writePng ("failure");
    return ::testing::AssertionFailure() << failures << "picture: " << file.getFullPathName();
}

juce::File ComponentSnapshot::writePng (const juce::String& suffix) const
{
    const auto folder = juce::File (KORVANE_TEST_OUTPUT_DIR);
    folder.createDirectory();

    // Parameterised test names contain '/', which would otherwise make a subfolder path.
    auto name = currentTestName().replaceCharacters ("/", "_");
    if (suffix.isNotEmpty())
        name << "-" << suffix;

    const auto file = folder.getChildFile (name + ".png");
    // The old file is removed first, so a failed write leaves no stale picture; the path is
    // returned even then.
    file.deleteFile();

    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, stream);

    return file;
}

juce::Image paintToImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    // The image starts cleared to transparent before paint draws on it.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

juce::String describeColour (juce::Colour colour)
{
    // Colour::toString gives the ARGB hex digits.
    return "0x" + colour.toString();
}
