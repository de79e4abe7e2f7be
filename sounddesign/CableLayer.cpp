/*
 * Forwards the layer's mouse, hit-test and paint requests to callbacks the owner sets, so the wire
 * logic lives outside the component. Each handler does nothing while its callback is unset.
 */
#include "sounddesign/CableLayer.h"

CableLayer::CableLayer()
{
    setTitle ("Modulation wires");
}

CableLayer::~CableLayer() = default;

void CableLayer::mouseDown (const juce::MouseEvent& e)
{
    if (onMouse != nullptr)
        onMouse (e, press);
}

void CableLayer::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouse != nullptr)
        onMouse (e, drag);
}

void CableLayer::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse != nullptr)
        onMouse (e, release);
}

void CableLayer::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click made with the right button is not reported at all.
    if (onMouse != nullptr && ! e.mods.isRightButtonDown())
        onMouse (e, doubleClick);
}

bool CableLayer::hitTest (int x, int y)
{
    // A negative index means no wire, so the click falls through; with no onHitTest set, the whole
    // layer lets every click through to the controls below.
    return onHitTest != nullptr && onHitTest ({ static_cast<float> (x), static_cast<float> (y) }) >= 0;
}

void CableLayer::paint (juce::Graphics& g)
{
    if (onPaint != nullptr)
        onPaint (g);
}

std::unique_ptr<juce::AccessibilityHandler> CableLayer::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}
