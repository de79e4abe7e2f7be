#pragma once

#include "editor/theme/ThemeState.h"

// The process-wide theme as at process start (theme 0, accent 0, no observers, theme file
// unread) on entry and again on exit, so theme tests run in any order in one process.
class ScopedThemeReset
{
public:
    ScopedThemeReset() { resetThemeStateForTesting(); }
    ~ScopedThemeReset() { resetThemeStateForTesting(); }

    ScopedThemeReset (const ScopedThemeReset&) = delete;
    ScopedThemeReset& operator= (const ScopedThemeReset&) = delete;
};
