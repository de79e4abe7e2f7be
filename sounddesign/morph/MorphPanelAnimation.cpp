/*
 * Adds and removes an LFO route that sweeps the oscillator's position across the built morph
 * range. startMorphAnimation refuses while the table is stale, drafts are unbuilt or the range has
 * one frame, then lets chooseMorphAnimation pick a free LFO and route slot from live parameter
 * readings. It writes the LFO settings, centres the scan and writes the route, then remembers the
 * route and its source. addedRouteStillOurs compares that memory with the route's current fields,
 * so checkAddedRoute and stopAddedRoute only treat the route as the panel's own while it still
 * runs from that source to the scan parameter.
 */
#include "sounddesign/morph/MorphAnimation.h"
#include "sounddesign/morph/MorphPanel.h"

#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"

#include <cmath>

namespace
{
const juce::String kDraftsFirstMessage = "Build your endpoint drafts first, then Animate.";
const juce::String kTwoFramesMessage = "Build at least two endpoint frames first.";
const juce::String kPositionModulatedMessage = "Position already has active modulation. Adjust its existing Amount in the modulation matrix.";
const juce::String kNothingFreeMessage = "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.";
const juce::String kStoppedMessage = "Added animation route disabled. Other routes and LFO settings retained.";

float valueOf (const KestProcessor& processor, int index)
{
    return processor.rawParameterValues[static_cast<size_t> (index)]->load();
}
} // namespace

void MorphPanel::startMorphAnimation()
{
    if (! tableStillCurrent())
        return;
    if (unbuiltChanges)
    {
        showMessage (kDraftsFirstMessage);
        return;
    }
    if (endFrame <= startFrame)
    {
        showMessage (kTwoFramesMessage);
        return;
    }

    MorphSurveyReadings readings;
    readings.value = [this] (int index) { return valueOf (processor, index); };
    // A mapping value of 0 or more counts as MIDI-mapped; a negative value means none.
    readings.isMidiMapped = [this] (int index) { return processor.midiMapping[static_cast<size_t> (index)].load() >= 0; };
    for (size_t k = 0; k < readings.contourEnabled.size(); ++k)
        readings.contourEnabled[k] = processor.readLfoBreakpoints (static_cast<int> (k)).enabled;

    const auto choice = chooseMorphAnimation (readings, scanParameter());
    if (choice.positionModulated)
    {
        showMessage (kPositionModulatedMessage);
        return;
    }
    if (choice.route < 0 || choice.lfo < 0)
    {
        showMessage (kNothingFreeMessage);
        return;
    }

    const auto& lfo = morphLfos[static_cast<size_t> (choice.lfo)];
    const auto table = morphLfoTable();
    // The LFO's shape table is written before its parameters and route, so the route never plays
    // an old shape.
    processor.setShapeTable (table.data(), lfo.tableSlot);

    const float lastFrame = static_cast<float> (frameCount() - 1);
    setParameterWithGesture (lfo.rate, kMorphLfoRateHz);
    setParameterWithGesture (lfo.clock, 0.0f);
    setParameterWithGesture (lfo.mode, 0.0f);
    setParameterWithGesture (lfo.phase, 0.0f);
    // Centres the scan between the endpoints: range 2 to 6 in 9 frames gives (2 + 6) / 2 / 8 =
    // 0.5.
    setParameterWithGesture (scanParameter(), static_cast<float> (startFrame + endFrame) * 0.5f / lastFrame);

    // The source goes last, so the route acts only once its target and depth are in place.
    const float depth = static_cast<float> (endFrame - startFrame) * 0.5f / lastFrame;
    for (const auto& write : morphRouteWrites (choice.route, view.getSourceIndex(), depth, lfo.source))
        setParameterWithGesture (write.parameter, write.value);

    addedRoute = choice.route;
    addedRouteSource = static_cast<int> (lfo.source);
    showMessage ("Animating with LFO " + juce::String (lfo.number) + " at 0.25 Hz, route " + juce::String (choice.route + 1)
                 + ". Hold a note. Stop added route disables it.");
    refreshState();
}

bool MorphPanel::addedRouteStillOurs() const
{
    const auto target = readRouteTarget ([this] (int index) { return valueOf (processor, index); }, addedRoute);
    return target.source == addedRouteSource && target.destination == scanParameter();
}

void MorphPanel::stopAddedRoute()
{
    if (! tableStillCurrent())
        return;

    // A route slot that was changed elsewhere is left alone; the panel forgets it either way.
    if (addedRoute >= 0 && addedRouteStillOurs())
    {
        // Only the source is cleared, so the destination, depth and LFO settings remain in place.
        setParameterWithGesture (routeFieldParameter (addedRoute, RouteField::source), 0.0f);
        showMessage (kStoppedMessage);
    }
    addedRoute = -1;
    refreshState();
}

void MorphPanel::checkAddedRoute()
{
    // Called on each refresh, so a route edited in the matrix stops counting as the panel's own by
    // the next tick.
    if (addedRoute >= 0 && ! addedRouteStillOurs())
        addedRoute = -1;
}
