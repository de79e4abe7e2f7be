/*
 * Provides shared scaffolding for the morph panel tests: a fixture that owns a processor, a wave
 * view and the panel, plus a listener that records parameter traffic. The fixture's constructor
 * sets every route's source to 0, so no route is active during the tests. Each open() call loads a
 * fresh bank and then replaces both the view and the panel. child() looks components up by id and
 * throws when one is missing, so a renamed control fails the test instead of dereferencing null.
 */
#pragma once

#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/morph/MorphPanel.h"
#include "sounddesign/wave/WaveSource.h"
#include "sounddesign/wave/WaveView.h"
#include "support/gui/ComponentLookup.h"
#include "../wave/WaveViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace morphtest
{
// Every parameter write and gesture edge, in the order the host would see them.
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    struct Event
    {
        int index;
        // begin and end come from gesture edges and value from parameter writes, so a correct
        // host-style change logs begin, value, end.
        enum Kind { begin, value, end } kind;
    };

    explicit ParameterLog (KestProcessor& p) : processor (p)
    {
        // Listens on every parameter object, so the log holds a reference to the processor and
        // must not outlive it.
        for (auto* parameter : processor.parameterObjects)
            parameter->addListener (this);
    }
    ~ParameterLog() override
    {
        for (auto* parameter : processor.parameterObjects)
            parameter->removeListener (this);
    }

    // Events are appended in the order they arrive, which is the order the tests assert.
    void parameterValueChanged (int index, float) override { events.push_back ({ index, Event::value }); }
    void parameterGestureChanged (int index, bool starting) override { events.push_back ({ index, starting ? Event::begin : Event::end }); }

    // Returns the indexes of value events only, keeping repeats and order, so one parameter
    // written twice appears twice.
    std::vector<int> writtenParameters() const
    {
        std::vector<int> written;
        for (const auto& e : events)
            if (e.kind == Event::value)
                written.push_back (e.index);
        return written;
    }

    KestProcessor& processor;
    std::vector<Event> events;
};

// A processor with every route switched off and a morph panel over one oscillator's view.
class MorphPanelFixture : public ::testing::Test
{
protected:
    MorphPanelFixture()
    {
        for (int route = 0; route < kRouteCount; ++route)
            set (routeFieldParameter (route, RouteField::source), 0.0f);
    }

    // A bank of frameCount distinct frames on the oscillator with frame `selected` chosen, and
    // the panel opened on it.
    MorphPanel& open (int oscillator, int frameCount, int selected)
    {
        // The bank is set before the view is built, so the new view reads the distinct frames.
        processor.setBank (oscillator, wavetest::distinctBank (frameCount));
        view = std::make_unique<WaveView> (processor, oscillator);
        // The view and the panel are given real sizes, so their children have bounds and mouse
        // positions map onto samples.
        view->setSize (537, 126);
        view->selectFrame (selected);
        panel = std::make_unique<MorphPanel> (*view);
        panel->setBounds (0, 0, 1380, 940);
        return *panel;
    }

    template <typename T = juce::Component>
    T& child (const juce::String& id)
    {
        if (auto* found = findComponentById<T> (*panel, id))
            return *found;
        throw std::runtime_error ("no component " + id.toStdString());
    }

    void choose (const juce::String& comboId, int itemId) { child<juce::ComboBox> (comboId).setSelectedId (itemId, juce::sendNotificationSync); }
    // Calls the click handler directly rather than simulating a press, so it runs even while the
    // button is disabled.
    void click (const juce::String& buttonId) { child<juce::Button> (buttonId).onClick(); }

    // Writes through a gesture, the same route a host change would take.
    void set (int index, float value) { processor.setParameterWithGesture (index, value); }
    float value (int index) const { return wavetest::parameter (processor, index); }
    int bankFrames (int oscillator) const { return processor.loadBank (oscillator)->frameCount; }

    KestProcessor processor;
    std::unique_ptr<WaveView> view;
    std::unique_ptr<MorphPanel> panel;
};
} // namespace morphtest
