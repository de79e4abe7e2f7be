#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The keyboard's way to a control's right-click menu: Shift+F10. (The framework's Linux window
// never delivers the dedicated menu key, so Shift+F10 is the one that works everywhere.)
inline bool isContextMenuKey (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::F10Key && key.getModifiers() == juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
}
} // namespace ui
