/*
 * Orders the canvas's controls for Tab. It first collects every visible, enabled descendant that
 * wants keyboard focus, without descending into focus containers. It then sorts them by reading
 * area, then top edge, then left edge, all in canvas coordinates. Each query rebuilds and sorts
 * the list, so controls that were added, hidden or moved are placed correctly with no cached
 * state. Next and previous stop at the ends rather than wrapping, and return nullptr for a
 * component that is not in the list.
 */
#include "editor/ReadingOrderTraverser.h"

#include "editor/EditorLayout.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace
{
// The areas in reading order, as canvas rectangles; a control belongs to the first area that
// holds its centre.
constexpr std::array<layout::Rect, 10> readingAreas { {
    // the library column, then the top bar beside it
    { 0, 0, layout::kLibraryColumnWidth, layout::kCanvasHeight },
    { layout::kLibraryColumnWidth, 0, layout::kCanvasWidth - layout::kLibraryColumnWidth, layout::kTopBarBottom },
    { 216, 64, 581, 300 },   // oscillator A
    { 797, 64, 583, 300 },   // second oscillator
    { 216, 364, 1164, 112 }, // modulator strip
    { 216, 476, 370, 204 },  // amplitude envelope
    { 586, 476, 362, 204 },  // modulation envelope
    { 948, 476, 432, 204 },  // motion source
    { 216, 680, 1164, 156 }, // modulation panel
    { 216, 836, 1164, 104 }, // voice row, buttons and keyboard
} };

// Every ancestor up to the canvas must be visible. Reaching nullptr first means the control is not
// under the canvas at all.
bool canTakeFocus (const juce::Component& component, const juce::Component& canvas)
{
    if (! component.getWantsKeyboardFocus() || ! component.isEnabled())
        return false;

    for (auto* c = &component; c != &canvas; c = c->getParentComponent())
        if (c == nullptr || ! c->isVisible())
            return false;

    return true;
}

void collect (juce::Component& parent, const juce::Component& canvas, std::vector<juce::Component*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        if (canTakeFocus (*child, canvas))
            found.push_back (child);

        // The children of a focus container are left to that container's own traverser, while the
        // container itself can still be collected above.
        if (! child->isKeyboardFocusContainer())
            collect (*child, canvas, found);
    }
}
} // namespace

ReadingOrderTraverser::ReadingOrderTraverser (juce::Component& canvasToTraverse) : canvas (canvasToTraverse) {}

int ReadingOrderTraverser::areaOf (juce::Rectangle<int> canvasBounds)
{
    // Only the centre counts. A 40x40 control at (220, 70) has its centre at (240, 90), inside the
    // oscillator A area, so it gets area 2.
    const auto centre = canvasBounds.getCentre();
    for (size_t area = 0; area < readingAreas.size(); ++area)
        if (readingAreas[area].box().contains (centre))
            return static_cast<int> (area);

    // A centre outside every area gets one past the last index, so such controls sort after all
    // the others.
    return static_cast<int> (readingAreas.size());
}

std::vector<juce::Component*> ReadingOrderTraverser::focusableInOrder() const
{
    std::vector<juce::Component*> found;
    collect (canvas, canvas, found);

    auto key = [this] (juce::Component* c)
    {
        // Maps the control's bounds into canvas coordinates, so the key does not depend on how
        // deeply the control is nested.
        const auto bounds = canvas.getLocalArea (c, c->getLocalBounds());
        return std::make_tuple (areaOf (bounds), bounds.getY(), bounds.getX());
    };
    // The stable sort keeps child order for controls with the same area and the same top-left
    // corner.
    std::stable_sort (found.begin(), found.end(), [&key] (auto* a, auto* b) { return key (a) < key (b); });
    return found;
}

juce::Component* ReadingOrderTraverser::getDefaultComponent (juce::Component*)
{
    const auto all = focusableInOrder();
    return all.empty() ? nullptr : all.front();
}

juce::Component* ReadingOrderTraverser::getNextComponent (juce::Component* current)
{
    const auto all = focusableInOrder();
    const auto it = std::find (all.begin(), all.end(), current);
    if (it == all.end() || std::next (it) == all.end())
        return nullptr;
    return *std::next (it);
}

juce::Component* ReadingOrderTraverser::getPreviousComponent (juce::Component* current)
{
    const auto all = focusableInOrder();
    const auto it = std::find (all.begin(), all.end(), current);
    if (it == all.end() || it == all.begin())
        return nullptr;
    return *std::prev (it);
}

std::vector<juce::Component*> ReadingOrderTraverser::getAllComponents (juce::Component*)
{
    return focusableInOrder();
}
