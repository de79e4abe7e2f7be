#pragma once

#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "engine/routing/RouteFields.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

// An open editor on a real processor, driven by mouse events synthesised in canvas coordinates.
class RoutingFixture : public EditorFixture
{
protected:
    // The default sound has routes of its own; these tests start from free ones.
    RoutingFixture()
    {
        for (int r = 0; r < kRouteCount; ++r)
        {
            setPlain (routeFieldParameter (r, RouteField::source), 0.0f);
            setPlain (routeFieldParameter (r, RouteField::mute), 0.0f);
        }
        openEditor();
    }

    ui::Canvas& canvas() { return KestEditorTestAccess::canvas (*editor); }

    float value (int index) const { return processor.rawParameterValues[static_cast<size_t> (index)]->load(); }
    float routeValue (int route, RouteField field) const { return value (routeFieldParameter (route, field)); }

    // A change from outside the editor (automation, a host), in the parameter's own units.
    void setPlain (int index, float plain)
    {
        auto* parameter = processor.parameterObjects[static_cast<size_t> (index)];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return canvas().getLocalArea (&component, component.getLocalBounds()).toFloat().getCentre();
    }
    juce::Point<float> centreOf (const juce::String& id) { return centreOf (component (id)); }

    // A mouse event on a component at a canvas point.
    juce::MouseEvent mouse (juce::Component& on, juce::Point<float> canvasPoint,
                            juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto at = on.getLocalPoint (&canvas(), canvasPoint);
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &on, &on, now, at, now, clicks, false };
    }

    // A left press on a jack's centre, a drag and a release at a canvas point.
    void dragCable (int jack, juce::Point<float> to)
    {
        auto& socket = component ("cableSource" + juce::String (jack));
        const auto from = centreOf (socket);
        KestEditorTestAccess::cableGesture (*editor, jack, mouse (socket, from), CableJack::press);
        KestEditorTestAccess::cableGesture (*editor, jack, mouse (socket, to), CableJack::drag);
        KestEditorTestAccess::cableGesture (*editor, jack, mouse (socket, to, {}), CableJack::release);
    }

    juce::String status() { return component<juce::Label> ("statusMessage").getText(); }

    void showWiring (bool on)
    {
        auto& button = component<juce::TextButton> ("showWiring");
        if (button.getToggleState() != on)
        {
            button.setToggleState (on, juce::dontSendNotification);
            button.onClick();
        }
    }

    juce::ComboBox& routeTarget (int route) { return component<juce::ComboBox> ("routeTarget" + juce::String (route + 1)); }
    juce::TextButton& routeMute (int route) { return component<juce::TextButton> ("routeMute" + juce::String (route + 1)); }
};
