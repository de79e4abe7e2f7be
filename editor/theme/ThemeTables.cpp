/*
 * Holds the colour data as two tables in index order. There are eight background rows, each with
 * six neutral ARGB values and a light flag, and six accent sets, each with four dark and four
 * light values. makeThemePalette reads one row and picks the accent variant by that row's flag.
 * The theme file and the settings page address rows by position, so reordering the rows changes
 * what a stored index means.
 */
#include "editor/theme/ThemeTables.h"

// clang-format off
const std::array<BackgroundTheme, kThemeCount> themeNames { {
    //  name             background  backgroundAlt panel       outline     text        textDim     light
    { "Original dark", 0xff0c1015, 0xff11171e, 0xff171e27, 0xff293440, 0xffe9edf2, 0xff8795a6, false },
    { "White",         0xfffafafa, 0xffeeeeee, 0xffffffff, 0xffb8b8b8, 0xff202020, 0xff606060, true  },
    { "Grey",          0xffbdbdbd, 0xffadadad, 0xffd2d2d2, 0xff858585, 0xff151515, 0xff414141, true  },
    { "Graphite",      0xff292c32, 0xff22252a, 0xff353941, 0xff555c68, 0xfff0f1f4, 0xffb0b6c0, false },
    { "Midnight",      0xff111a30, 0xff0c1427, 0xff1b2943, 0xff405777, 0xffedf3ff, 0xffa8b9d2, false },
    { "Ocean",         0xff10282d, 0xff0a2025, 0xff1a363d, 0xff3d646a, 0xffeaf8f6, 0xffa1c4c7, false },
    { "Plum",          0xff261c2e, 0xff1e1626, 0xff382940, 0xff65516f, 0xfff8edf9, 0xffc4aacb, false },
    { "Sand",          0xffeee5d5, 0xffe2d7c3, 0xfffff7e8, 0xffb5a48a, 0xff29241e, 0xff665a4b, true  },
} };

// A set's first array goes with themes whose light flag is false and its second with the rest; the
// four values in each array fill accent1 to accent4 in order.
const std::array<AccentSet, kAccentSetCount> accentNames { {
    //  name          dark: accent1..accent4                                light: accent1..accent4
    { "Spectrum",   { 0xffffb16c, 0xff7dcef5, 0xffb9a0f5, 0xffa3dfb7 }, { 0xff914600, 0xff005a94, 0xff63359a, 0xff176440 } },
    { "Neon",       { 0xff54e4ef, 0xffff80da, 0xffffc45c, 0xffadf578 }, { 0xff00616c, 0xff922465, 0xff805000, 0xff3b6300 } },
    { "Ocean",      { 0xff61dcce, 0xff8bc5ff, 0xffb5b2ff, 0xff92e7ba }, { 0xff00635b, 0xff18558b, 0xff514593, 0xff21643e } },
    { "Sunset",     { 0xffffb275, 0xffff91a8, 0xffd1a6ff, 0xfff3d985 }, { 0xff924100, 0xff982c49, 0xff6c3894, 0xff725700 } },
    { "Orchid",     { 0xffdba0ff, 0xffff9ac9, 0xffa6bcff, 0xff8fe2d4 }, { 0xff77388d, 0xff92285e, 0xff364f98, 0xff006458 } },
    { "Monochrome", { 0xffeeeeee, 0xffd2d2d2, 0xffbababa, 0xffa6a6a6 }, { 0xff353535, 0xff454545, 0xff505050, 0xff585858 } },
} };
// clang-format on
