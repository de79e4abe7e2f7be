// Mouse editing in the workshop graph: drawing an LFO's samples, adding, moving and removing
// contour points, painting the sequencer's lanes and dragging an envelope's nodes. Every
// press-drag-release is one transaction, so one undo step; a sound changed elsewhere during a
// gesture closes it, and the rest of the gesture does nothing.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "engine/ParameterIds.h"
#include "engine/modulation/ExactValues.h"
#include "sounddesign/workshop/GraphEditing.h"
#include "sounddesign/workshop/GraphGeometry.h"
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A press nearer than this to a contour point takes the point.
constexpr float kHitRadius = 12.0f;

// The draggable envelope nodes: the attack peak, the decay's end at the sustain level, and the
// release's end on the floor.
constexpr int kEnvelopeNodes = 3;

// The pointer's place in the plot as fractions 0..1 from the left and from the top; a plot of
// no size counts as its own corner.
float fractionAcross (float position, float start, float size)
{
    // Example: position 250, start 50 and size 400 give 0.5; a position left of the start gives 0
    // and one past the end gives 1.
    return size > 0.0f ? std::clamp ((position - start) / size, 0.0f, 1.0f) : 0.0f;
}
} // namespace

// kind is one of Graph::kPress, kDrag or kRelease. An LFO is edited as a contour while its
// breakpoints are enabled, and otherwise as a drawing of samples.
void ModulationWorkshop::handleGraphMouse (const juce::MouseEvent& event, int kind)
{
    switch (workshopGroupOf (editedSource))
    {
        case WorkshopGroup::sequencer: paintSequencer (event, kind); break;
        case WorkshopGroup::envelope: dragEnvelope (event, kind); break;
        case WorkshopGroup::lfo:
            if (processor.readLfoBreakpoints (editedSource).enabled)
                editContour (event, kind);
            else
                paintDrawing (event, kind);
            break;
    }
}

// Turns false once the gesture's transaction has been closed, and every handler then returns early
// for the rest of the gesture.
bool ModulationWorkshop::strokeStillValid()
{
    return transactions.transactionStillValid();
}

// Shared by the painting and envelope handlers on release. Setting the markers to -1 keeps the
// next press from continuing the previous stroke. All controls are rebuilt, because a stroke can
// change any value they show.
void ModulationWorkshop::endStroke()
{
    commitEdit();
    lastPaintIndex = -1;
    dragTarget = -1;
    paintLane = -1;
    rebuildControls();
    repaintGraph();
}

// The contour is read again from the processor on each event, so each drag moves the point as the
// sound holds it now, not as it was at the press.
void ModulationWorkshop::editContour (const juce::MouseEvent& event, int kind)
{
    // Unlike endStroke, a release here refreshes only the breakpoint controls and leaves
    // lastPaintIndex and paintLane as they are.
    if (kind == Graph::kRelease)
    {
        commitEdit();
        dragTarget = -1;
        updateBreakpointControls();
        repaintGraph();
        return;
    }

    if (kind == Graph::kPress)
        beginEdit();

    // This check follows beginEdit, so a press always opens its transaction before it is tested.
    if (! strokeStillValid())
        return;

    auto contour = processor.readLfoBreakpoints (editedSource);
    // The clamp keeps the loops and the hit test inside the points array, even if the stored count
    // is out of range.
    const int count = std::clamp (contour.count, kest::Breakpoints::kMinPoints, kest::Breakpoints::kMaxPoints);
    const auto plot = getPlotArea();
    const auto pointer = event.position;
    const double u = fractionAcross (pointer.x, plot.getX(), plot.getWidth());
    // Maps the top of the plot to +1, its middle to 0 and its bottom to -1. Example: height 360
    // and a pointer 90 below the top give 1 - 2 * 0.25 = 0.5.
    const float v = plot.getHeight() > 0.0f ? std::clamp (1.0f - 2.0f * (pointer.y - plot.getY()) / plot.getHeight(), -1.0f, 1.0f) : 0.0f;
    const int snapItem = snapCombo.getSelectedId();

    if (kind == Graph::kPress)
    {
        dragTarget = -1;
        float nearest = std::numeric_limits<float>::max();
        // Each point's centre uses the same mapping as u and v. Because the comparison is strict,
        // an equally near later point never takes the press from an earlier one.
        for (int j = 0; j < count; ++j)
        {
            const juce::Point<float> centre (plot.getX() + plot.getWidth() * contour.points[j].x,
                                             plot.getCentreY() - plot.getHeight() * contour.points[j].y / 2.0f);
            const float distance = centre.getDistanceFrom (pointer);
            if (distance < kHitRadius && distance < nearest)
            {
                nearest = distance;
                dragTarget = j;
            }
        }

        // A miss leaves the old selection in place, so a right press on empty space removes the
        // point that was already selected.
        if (dragTarget >= 0)
            selectedPoint = dragTarget;

        if (event.mods.isRightButtonDown())
        {
            removeContourPoint (contour, selectedPoint);
            // Keeps the selection below the contour's count as it stands after the removal.
            selectedPoint = std::min (selectedPoint, contour.count - 1);
            setBreakpoints (contour);
            // A removal is its own undo step. With dragTarget cleared, later drags in the same
            // gesture move nothing.
            commitEdit();
            dragTarget = -1;
            lastPaintIndex = -1;
            paintLane = -1;
            updateBreakpointControls();
            repaintGraph();
            return;
        }

        // A left press away from every point inserts one at the snapped time. A negative result
        // from insertContourPoint leaves nothing to drag.
        if (dragTarget < 0)
        {
            const int added = insertContourPoint (contour, (float) snapCycleTime (u, snapItem), v);
            if (added >= 0)
                dragTarget = selectedPoint = added;
        }
    }

    // The upper bound drops a target that is no longer in the re-read contour. On a press this
    // also runs for the point just hit or added, placing it where the pointer is.
    if (dragTarget >= 0 && dragTarget < contour.count)
    {
        movePointClamped (contour, dragTarget, (float) snapCycleTime (u, snapItem), v);
        setBreakpoints (contour);
    }

    repaintGraph();
}

void ModulationWorkshop::paintDrawing (const juce::MouseEvent& event, int kind)
{
    if (kind == Graph::kRelease)
    {
        endStroke();
        return;
    }

    if (kind == Graph::kPress)
    {
        beginEdit();
        lastPaintIndex = -1;
    }

    if (! strokeStillValid())
        return;

    const auto plot = getPlotArea();
    const float u = fractionAcross (event.position.x, plot.getX(), plot.getWidth());
    const float w = fractionAcross (event.position.y, plot.getY(), plot.getHeight());
    // The fraction picks a table slot, and min keeps u = 1 in the last slot instead of one past
    // it. The top of the plot draws +1 and the bottom draws -1.
    const int index = std::min (kest::dsp::truncateToInteger (kShapeTableSize * u), kShapeTableSize - 1);
    const float value = 1.0f - 2.0f * w;

    const auto table = processor.loadShapeTable (editedSource);
    // With no stored table, the stroke starts from a default table.
    ShapeTable drawing = table != nullptr ? *table : ShapeTable {};
    // Given the stroke's previous index and value (index -1 at the press), the helper writes the
    // samples that run from the previous slot to this one.
    forEachStrokeSample (lastPaintIndex, lastPaintValue, index, value,
                         [&drawing] (int j, float sample) { drawing[static_cast<size_t> (j)] = sample; });
    setDrawing (drawing);

    lastPaintValue = value;
    lastPaintIndex = index;
    repaintGraph();
}

void ModulationWorkshop::paintSequencer (const juce::MouseEvent& event, int kind)
{
    if (kind == Graph::kRelease)
    {
        endStroke();
        return;
    }

    const auto plot = getPlotArea();

    if (kind == Graph::kPress)
    {
        beginEdit();
        lastPaintIndex = -1;
        // Unclamped, so a press above the plot paints values and one below it ties.
        const float f = plot.getHeight() > 0.0f ? (event.position.y - plot.getY()) / plot.getHeight() : 0.0f;
        // Starts from the last lane and walks down. Each lane whose lower edge of the next band
        // lies below f takes the press, so the lowest such lane wins. A negative f picks lane 0,
        // and an f past every bound keeps the last lane.
        paintLane = kSequencerLanes - 1;
        for (int lane = kSequencerLanes - 2; lane >= 0; --lane)
            if (f < kSequencerLaneBounds[(size_t) lane + 1])
                paintLane = lane;
    }

    // paintLane stays -1 until a press picks a lane, so drags without a press change nothing.
    if (! strokeStillValid() || paintLane < 0)
        return;

    const int n = sequencerStepCount();
    const float u = fractionAcross (event.position.x, plot.getX(), plot.getWidth());
    const float w = fractionAcross (event.position.y, plot.getY(), plot.getHeight());
    const int step = std::min (kest::dsp::truncateToInteger ((float) n * u), n - 1);
    selectedStep = step;

    const float low = kSequencerLaneBounds[(size_t) paintLane], high = kSequencerLaneBounds[(size_t) paintLane + 1];
    // Position inside the lane: 1 at its top edge and 0 at its bottom, clamped. Example: a lane
    // from 0.4 to 0.6 and w = 0.45 give 1 - 0.05 / 0.2 = 0.75.
    const float level = std::clamp (1.0f - (w - low) / (high - low), 0.0f, 1.0f);

    // Gate and chance take the level as it is. The value lane spreads it to -1..1, and ties take
    // the setting chosen at the press.
    float value = level;
    if (paintLane == 0)
        value = 2.0f * level - 1.0f;
    else if (paintLane == 3)
    {
        // One stroke sets or clears ties: the opposite of the first step's state.
        if (kind == Graph::kPress)
            tiePaintValue = processor.rawParameterValues[static_cast<size_t> (sequencerTieParameter (step))]->load() > 0.5f ? 0.0f : 1.0f;
        value = tiePaintValue;
    }

    // Step values live in the sequencer slot's shape table. The other lanes live in per-step
    // parameters, written through setSetting.
    if (paintLane == 0)
    {
        const auto table = processor.loadShapeTable (kWorkshopSequencerSlot);
        ShapeTable steps = table != nullptr ? *table : ShapeTable {};
        forEachStrokeSample (lastPaintIndex, lastPaintValue, step, value,
                             [&steps] (int j, float sample) { steps[static_cast<size_t> (j)] = sample; });
        setDrawing (steps);
    }
    else
    {
        // Picks the function that maps a step to the parameter of the painted lane.
        const auto parameterOf = paintLane == 1 ? sequencerGateParameter : (paintLane == 2 ? sequencerChanceParameter : sequencerTieParameter);
        forEachStrokeSample (lastPaintIndex, lastPaintValue, step, value,
                             [this, parameterOf] (int j, float setting) { setSetting (parameterOf (j), setting); });
    }

    lastPaintValue = value;
    lastPaintIndex = step;
    repaintGraph();
}

void ModulationWorkshop::dragEnvelope (const juce::MouseEvent& event, int kind)
{
    if (kind == Graph::kRelease)
    {
        endStroke();
        return;
    }

    const auto plot = getPlotArea();
    const auto& parameters = envelopeOf (editedSource);

    if (kind == Graph::kPress)
    {
        beginEdit();
        lastPaintIndex = -1;
        // The four stage values are kept from the press, so the time scale and the offsets used
        // below stay fixed while the drag changes the live parameters.
        const int stages[] = { parameters.attack, parameters.decay, parameters.sustain, parameters.release };
        for (size_t i = 0; i < pressEnvelope.size(); ++i)
            pressEnvelope[i] = processor.rawParameterValues[static_cast<size_t> (stages[i])]->load();

        const double a = pressEnvelope[0], d = pressEnvelope[1], s = pressEnvelope[2], r = pressEnvelope[3];
        envelopeTimeScale = envelopeTimeSpan (a, d, r);
        const auto x = [&] (double t) { return plot.getX() + plot.getWidth() * (float) (t / envelopeTimeScale); };
        // These match the nodes drawn by paintEnvelopeFace. The release node sits after the drawn
        // sustain hold.
        const juce::Point<float> nodes[kEnvelopeNodes] = {
            { x (a), plot.getY() },
            { x (a + d), plot.getBottom() - plot.getHeight() * (float) s },
            { x (a + d + kSustainHoldSeconds + r), plot.getBottom() },
        };

        // No distance limit; a tie goes to the lower node.
        dragTarget = 0;
        for (int node = 1; node < kEnvelopeNodes; ++node)
            if (nodes[node].getDistanceFrom (event.position) < nodes[dragTarget].getDistanceFrom (event.position))
                dragTarget = node;
    }

    if (! strokeStillValid() || dragTarget < 0)
        return;

    // The time scale stays the press's, though the dragged stage changes the graph's span.
    const double t = fractionAcross (event.position.x, plot.getX(), plot.getWidth()) * envelopeTimeScale;
    const float w = fractionAcross (event.position.y, plot.getY(), plot.getHeight());
    const double a = pressEnvelope[0], d = pressEnvelope[1];

    switch (dragTarget)
    {
        // Example: a scale of 2 s and a pointer a quarter across set attack to 0.5 s. Decay and
        // release are measured from the press's earlier stages and, for the release, the hold.
        case 0: setSetting (parameters.attack, (float) t); break;
        case 1:
            setSetting (parameters.decay, (float) (t - a));
            setSetting (parameters.sustain, 1.0f - w);
            break;
        default: setSetting (parameters.release, (float) (t - a - d - kSustainHoldSeconds)); break;
    }

    repaintGraph();
}

void ModulationWorkshop::applyNumericPointEdit (int field)
{
    // Does nothing while updatingControls is set, or when the edited source is not an LFO.
    if (updatingControls || ! isLfoSlot (editedSource))
        return;

    // Joins a transaction that is already open, as in a gesture. Otherwise it opens one and
    // commits it below, so a lone slider change is one undo step.
    const bool openedHere = ! transactions.isOpen();
    if (openedHere)
        beginEdit();

    if (! transactionStillValid())
        return;

    // Read afresh: the contour may have lost points elsewhere since the selection was brought
    // in range, and a write past its count would land in a slot that must stay zero.
    auto contour = processor.readLfoBreakpoints (editedSource);
    if (selectedPoint >= 0 && selectedPoint < contour.count && contour.count <= kest::Breakpoints::kMaxPoints)
    {
        auto& point = contour.points[selectedPoint];
        const auto fieldValue = [this] (int f) { return (float) pointSliders[static_cast<size_t> (f)].getValue(); };

        // Field 2 sets the curve directly. Fields 0 and 1 move the point through movePointClamped,
        // keeping its other coordinate.
        if (field == 2)
            point.curve = fieldValue (2);
        else
            movePointClamped (contour, selectedPoint, field == 0 ? fieldValue (0) : point.x, field == 1 ? fieldValue (1) : point.y);

        setBreakpoints (contour);
    }

    // The breakpoint controls are refreshed only when this call made its own step.
    if (openedHere)
    {
        commitEdit();
        updateBreakpointControls();
    }
    repaintGraph();
}
