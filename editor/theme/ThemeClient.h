#pragma once

namespace ui
{
// A component that keeps a palette colour of its own. The recolouring walk tells it which palette
// was in force before, so it can move its colour to the same entry of the new palette
// (remapPaletteColour does exactly that).
class ThemeClient
{
public:
    virtual ~ThemeClient() = default;

    // [message thread]
    virtual void themeChanged (int /*previousThemeKey*/) {}
};
} // namespace ui
