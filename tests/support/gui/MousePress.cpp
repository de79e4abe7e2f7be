/*
 * Builds a left-button press from the main mouse source, with default pressure, orientation and
 * tilt, for tests that call mouseDown directly.
 */
#include "support/gui/MousePress.h"

juce::MouseEvent leftPressAt (juce::Component& component, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    // The same point and time serve as both the event's and the press's, with a click count of one
    // and no long press.
    return { juce::Desktop::getInstance().getMainMouseSource(), at,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now,
             at, now, 1, false };
}
