#pragma once

namespace ui
{
// Told after the process-wide palette changed; an open editor is one, so every editor in the
// process recolours when any of them changes the theme.
class ThemeObserver
{
public:
    virtual ~ThemeObserver() = default;

    // [message thread]
    virtual void themeChanged() = 0;
};
} // namespace ui
