/*
 * Recolours the editor only when the theme key has changed, handing the key applied last to the
 * recursive recolouring.
 */
#include "editor/KestEditor.h"

#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"

void KestEditor::themeChanged()
{
    const int key = currentThemeKey();
    if (key == appliedThemeKey)
        return;

    look.applyColourScheme();
    applyThemeRecursively (*this, appliedThemeKey);
    appliedThemeKey = key;
    sendLookAndFeelChange();
    repaint();
}
