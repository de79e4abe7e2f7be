/*
 * Checks the fixed theme tables and makeThemePalette, which combines a theme index with an
 * accent-set index into a ThemePalette. The tables are checked for names in index order, opaque
 * colours and distinct backgrounds. The palette builder is checked against known accent and
 * neutral values, for clamping of out-of-range indices, and for which themes take the light accent
 * variant.
 */
#include "editor/theme/ThemePalette.h"
#include "editor/theme/ThemeTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Packs the four accents as ARGB words so that one array comparison reports every mismatch at
// once.
std::array<juce::uint32, 4> accentsOf (const ThemePalette& palette)
{
    return { palette.accent1.getARGB(), palette.accent2.getARGB(), palette.accent3.getARGB(), palette.accent4.getARGB() };
}
} // namespace

TEST (ThemeTables, NameEveryThemeAndAccentSetInIndexOrder)
{
    // The other tests pass bare indices such as 7 for Sand, so these lists pin down which theme
    // and accent set each index means.
    const std::array<std::string, kThemeCount> expectedThemes { "Original dark", "White", "Grey", "Graphite",
                                                                "Midnight", "Ocean", "Plum", "Sand" };
    const std::array<std::string, kAccentSetCount> expectedAccents { "Spectrum", "Neon", "Ocean",
                                                                     "Sunset", "Orchid", "Monochrome" };

    for (size_t i = 0; i < expectedThemes.size(); ++i)
        EXPECT_EQ (themeNames[i].name, expectedThemes[i]) << "theme " << i;

    for (size_t i = 0; i < expectedAccents.size(); ++i)
        EXPECT_EQ (accentNames[i].name, expectedAccents[i]) << "accent set " << i;
}

TEST (ThemeTables, EveryColourIsOpaqueAndNoTwoThemesShareANeutral)
{
    std::set<juce::uint32> backgrounds;

    for (const auto& theme : themeNames)
    {
        SCOPED_TRACE (theme.name);
        // The top byte of an ARGB word is alpha, so 0xff there means fully opaque.
        for (const auto argb : { theme.background, theme.backgroundAlt, theme.panel, theme.outline, theme.text, theme.textDim })
            EXPECT_EQ (argb >> 24, 0xffu);
        backgrounds.insert (theme.background);
    }

    // A set drops duplicates, so its size equals kThemeCount only if every theme's background
    // differs from every other.
    EXPECT_EQ (backgrounds.size(), (size_t) kThemeCount);

    for (const auto& set : accentNames)
        for (const auto& variant : { set.dark, set.light })
            for (const auto argb : variant)
                EXPECT_EQ (argb >> 24, 0xffu) << set.name;
}

TEST (ThemePalette, KnownPalettes)
{
    struct Case
    {
        int theme, accent;
        std::array<juce::uint32, 4> accents;
    };

    // Each case is theme, accent set, then the expected accent1 to accent4; theme 1 (White) with
    // set 5 (Monochrome) gives dark greys, while theme 0 with the same set gives light greys.
    const Case cases[] {
        { 0, 0, { 0xffffb16c, 0xff7dcef5, 0xffb9a0f5, 0xffa3dfb7 } },
        { 1, 5, { 0xff353535, 0xff454545, 0xff505050, 0xff585858 } },
        { 0, 5, { 0xffeeeeee, 0xffd2d2d2, 0xffbababa, 0xffa6a6a6 } },
        { 7, 3, { 0xff924100, 0xff982c49, 0xff6c3894, 0xff725700 } },
        { 4, 2, { 0xff61dcce, 0xff8bc5ff, 0xffb5b2ff, 0xff92e7ba } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "theme " << c.theme << ", accent " << c.accent);
        EXPECT_EQ (accentsOf (makeThemePalette (c.theme, c.accent)), c.accents);
    }

    // Sand's neutrals, in palette order.
    const auto sand = makeThemePalette (7, 0);
    const std::array<juce::uint32, 6> sandNeutrals { 0xffeee5d5, 0xffe2d7c3, 0xfffff7e8, 0xffb5a48a, 0xff29241e, 0xff665a4b };
    // paletteEntries holds pointers to ThemePalette colour members, applied with .* so that the
    // order of the entries is tested as well as their values.
    for (size_t entry = 0; entry < sandNeutrals.size(); ++entry)
        EXPECT_EQ ((sand.*paletteEntries[entry]).getARGB(), sandNeutrals[entry]) << "entry " << entry;
}

TEST (ThemePalette, OutOfRangeArgumentsClamp)
{
    struct Case
    {
        int theme, accent, clampedTheme, clampedAccent;
    };

    // Themes clamp into 0..7 and accent sets into 0..5, each on its own: {3, 6} becomes {3, 5} and
    // {-5, 42} becomes {0, 5}.
    const Case cases[] { { -1, 0, 0, 0 }, { 8, 0, 7, 0 }, { 0, -2, 0, 0 }, { 3, 6, 3, 5 }, { 100, -100, 7, 0 }, { -5, 42, 0, 5 } };

    for (const auto& c : cases)
        EXPECT_TRUE (makeThemePalette (c.theme, c.accent) == makeThemePalette (c.clampedTheme, c.clampedAccent))
            << "theme " << c.theme << ", accent " << c.accent;
}

TEST (ThemePalette, ExactlyTheWhiteGreyAndSandThemesTakeTheLightAccents)
{
    const auto darkSpectrum = makeThemePalette (0, 0).accent1;
    // This is accent1 of the Spectrum set's light variant, which only themes 1, 2 and 7 (White,
    // Grey, Sand) must receive; every other theme gets the dark value read from theme 0.
    const juce::Colour lightSpectrum (0xff914600);

    for (int theme = 0; theme < kThemeCount; ++theme)
    {
        const bool light = theme == 1 || theme == 2 || theme == 7;
        EXPECT_EQ (makeThemePalette (theme, 0).accent1, light ? lightSpectrum : darkSpectrum) << "theme " << theme;
    }
}
