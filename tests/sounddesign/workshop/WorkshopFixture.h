/*
 * Builds a ModulationWorkshop on the canvas of a real editor and drives its graph with synthetic
 * mouse events. open() must come first, because every other helper reads the workshop it creates.
 * The position helpers turn plot fractions or LFO values into component points. press, dragTo,
 * release and stroke deliver those points to the graph's mouse handlers directly. value, set,
 * table and publish read and write the processor without going through the workshop, the way a
 * host or another editor would.
 */
#pragma once

#include "sounddesign/workshop/ModulationWorkshop.h"
#include "support/EditorFixture.h"
#include "support/ProcessorTestSupport.h"
#include "tests/sounddesign/workshop/WorkshopTestAccess.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>

// A workshop over a real editor's canvas, and the user's mouse on its graph.
class WorkshopFixture : public EditorFixture
{
protected:
    // Workshop slot numbers used by the tests.
    static constexpr int kLfo1 = 0, kLfo2 = 1, kLfo3 = 2, kSequencer = 3, kModEnvelope1 = 4, kAmpEnvelope = 6;

    // Drops the workshop before the base fixture's editor and processor are destroyed.
    ~WorkshopFixture() override { workshop.reset(); }

    // Opens the editor only once. Calling it again builds a fresh workshop for the new slot, and
    // the unique_ptr assignment destroys the old one.
    ModulationWorkshop& open (int slot)
    {
        if (editor == nullptr)
            openEditor();
        workshop = std::make_unique<ModulationWorkshop> (processor, slot);
        auto& canvas = KestEditorTestAccess::canvas (*editor);
        canvas.addAndMakeVisible (*workshop);
        workshop->setBounds (canvas.getLocalBounds());
        return *workshop;
    }

    // Looks a child up by component ID. It throws rather than returning null, so a renamed part
    // fails the test at once.
    template <typename T = juce::Component>
    T& part (const juce::String& id)
    {
        if (auto* found = findComponentById<T> (*workshop, id))
            return *found;
        throw std::runtime_error ("no workshop part " + id.toStdString());
    }

    juce::Component& graph() { return part ("modulationGraph"); }
    WorkshopTransactions& history() { return ModulationWorkshopTestAccess::transactions (*workshop); }
    void tick() { ModulationWorkshopTestAccess::tick (*workshop); }

    // Reads the plain, unnormalized value straight from the processor's atomic.
    float value (int parameter) const { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); }
    void set (int parameter, float plain) { kest::test::setPlain (processor, parameter, plain); }

    ShapeTable table (int slot) const { return *processor.loadShapeTable (slot); }
    // Publishes the table as the processor's own setter does, which advances its shape revision.
    void publish (int slot, const ShapeTable& values) { processor.setShapeTable (values.data(), slot); }

    // A point of the plot given as fractions across and down it.
    juce::Point<float> atFraction (float across, float down)
    {
        const auto plot = workshop->getPlotArea();
        return { plot.getX() + across * plot.getWidth(), plot.getY() + down * plot.getHeight() };
    }

    // An LFO's time u and value v in the plot.
    juce::Point<float> atValue (float u, float v) { return atFraction (u, (1.0f - v) / 2.0f); }

    // Makes a one-click event on the graph, with the same position for both the event and the
    // press, stamped with the current time.
    juce::MouseEvent mouseAt (juce::Point<float> at, bool right = false)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        auto& g = graph();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &g, &g, now, at, now, 1, false };
    }

    void press (juce::Point<float> at, bool right = false) { graph().mouseDown (mouseAt (at, right)); }
    void dragTo (juce::Point<float> at) { graph().mouseDrag (mouseAt (at)); }
    void release (juce::Point<float> at) { graph().mouseUp (mouseAt (at)); }

    // Press at the first point, drag through the others, release at the last.
    void stroke (std::initializer_list<juce::Point<float>> points)
    {
        press (*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            dragTo (*it);
        release (*(points.end() - 1));
    }

    std::unique_ptr<ModulationWorkshop> workshop;
};
