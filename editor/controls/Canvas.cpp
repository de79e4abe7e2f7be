/*
 * Root canvas that hands painting and Tab order to callbacks set by its owner. With no callback it
 * paints nothing and uses the framework's traverser. It keeps itself out of the accessibility
 * tree.
 */
#include "editor/controls/Canvas.h"

namespace ui
{
Canvas::Canvas() = default;

Canvas::~Canvas() = default;

void Canvas::paint (juce::Graphics& g)
{
    if (onPaint != nullptr)
        onPaint (g);
}

std::unique_ptr<juce::AccessibilityHandler> Canvas::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}

std::unique_ptr<juce::ComponentTraverser> Canvas::createKeyboardFocusTraverser()
{
    if (onCreateFocusTraverser != nullptr)
        return onCreateFocusTraverser();
    return Component::createKeyboardFocusTraverser();
}
} // namespace ui
