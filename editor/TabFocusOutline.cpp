/*
 * Shows the accent outline only after Tab moves. The container's key listener catches Tab, and
 * moveFocus shifts the focus and records the control it landed on. The FocusOutline is then
 * attached to that control. globalFocusChanged removes the outline as soon as the focus is
 * reported anywhere else, which covers clicks. The outlined control is held through a SafePointer,
 * so a deleted control reads as null.
 */
#include "editor/TabFocusOutline.h"

#include "editor/theme/ThemeState.h"

namespace
{
constexpr int kOutlineGap = 2;
constexpr float kOutlineThickness = 2.0f;
constexpr float kOutlineCorner = 5.0f;

class AccentOutline final : public juce::FocusOutline::OutlineWindowProperties
{
public:
    juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override
    {
        // Grows the screen bounds by 2 px on every side, so the outline sits just outside the
        // control.
        return focused.getScreenBounds().expanded (kOutlineGap);
    }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        g.setColour (palette::accent1);
        // Insetting by half the stroke width keeps the whole 2 px line inside the outline window.
        g.drawRoundedRectangle (juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)).reduced (kOutlineThickness * 0.5f),
                                kOutlineCorner, kOutlineThickness);
    }
};
} // namespace

TabFocusOutline::TabFocusOutline (juce::Component& focusContainer)
    : container (focusContainer), outline (std::make_unique<AccentOutline>())
{
    container.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

TabFocusOutline::~TabFocusOutline()
{
    // Both listeners are removed before the outline is detached, so no callback reaches an object
    // that is being destroyed.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    container.removeKeyListener (this);
    outline.setOwner (nullptr);
}

void TabFocusOutline::moveFocus (bool forwards)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // A Tab while the focus is outside the container is ignored.
    if (focused == nullptr || ! container.isParentOf (focused))
        return;

    // A panel that holds the focus itself (as it does when it opens) is entered, not left: Tab
    // goes to its first control, Shift+Tab to its last, and from there the panel keeps Tab inside.
    const auto inside = focused->isKeyboardFocusContainer() && focused != &container
                            ? focused->createKeyboardFocusTraverser()->getAllComponents (focused)
                            : std::vector<juce::Component*>();
    if (! inside.empty())
        (forwards ? inside.front() : inside.back())->grabKeyboardFocus();
    else
        focused->moveKeyboardFocusToSibling (forwards);

    auto* landed = juce::Component::getCurrentlyFocusedComponent();
    // Focus that lands nowhere, or outside the container, gets no outline.
    outlined = landed != nullptr && container.isParentOf (landed) ? landed : nullptr;
    // Recorded only after the move, so a later focus report naming this same control keeps the
    // outline.
    outline.setOwner (outlined.getComponent());
}

bool TabFocusOutline::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::tabKey)
        return false;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! container.isParentOf (focused))
        return false;

    moveFocus (! key.getModifiers().isShiftDown());
    // Consuming Tab stops any other handler from moving the focus a second time.
    return true;
}

void TabFocusOutline::globalFocusChanged (juce::Component* focused)
{
    // A report naming the outlined control keeps the outline. Any other report, nullptr included,
    // clears it.
    if (focused != outlined.getComponent())
    {
        outlined = nullptr;
        outline.setOwner (nullptr);
    }
}
