// Dragging a cable from a source jack onto a sound control makes a route.
// [message thread]

#include "editor/KestEditor.h"

#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"
#include "sounddesign/routing/CableCurve.h"

#include <algorithm>

namespace
{
// The first four jacks are fixed sources. Jack 4 and up belongs to route row (jack - 4), so jack 7
// reads route 3.
constexpr int kFixedJackCount = 4;
// A release closer than this many canvas pixels to the press point, with no target under it,
// counts as a click rather than a failed drop.
constexpr float kClickDistance = 5.0f;

constexpr std::array<ModulationSource, 4> motionSources { ModulationSource::lfo1, ModulationSource::lfo2, ModulationSource::lfo3,
                                                          ModulationSource::sequencer };
// The scan parameter of each oscillator A to F, by the index a wave view shows.
constexpr std::array<int, 6> scanParameters { param::aScan, param::bScan, param::cScan, param::dScan, param::eScan, param::fScan };

constexpr float kTargetAlpha = 0.95f, kOtherTargetAlpha = 0.35f;
constexpr float kTargetThickness = 2.5f, kOtherTargetThickness = 1.0f;
constexpr float kWaveViewAlpha = 0.45f, kWaveViewThickness = 1.5f;
constexpr float kGuideAlpha = 0.35f, kGuideWidth = 1.5f;
constexpr float kCableWidth = 2.5f, kCableEndDiameter = 8.0f;
constexpr float kCableOutlineCorner = 5.0f;

// Shrinks a rectangle by one pixel on each side so a stroked outline stays inside the area. Width
// and height stop at zero, so a 1-pixel-wide area becomes 0 wide, not negative.
juce::Rectangle<float> insetByOne (juce::Rectangle<float> area)
{
    return { area.getX() + 1.0f, area.getY() + 1.0f, std::max (0.0f, area.getWidth() - 2.0f), std::max (0.0f, area.getHeight() - 2.0f) };
}
} // namespace

// Worked out at every use: the jacks follow the selectors and the route rows.
int KestEditor::jackSource (int jack) const
{
    // Jack 0 follows the motion selector, with selectedMotionSource clamped to 0..3. Jack 1 picks
    // envelope 1 only when selectedModEnvelope is 0, and envelope 2 for any other value.
    switch (jack)
    {
        case 0: return static_cast<int> (motionSources[static_cast<size_t> (std::clamp (selectedMotionSource, 0, 3))]);
        case 1: return static_cast<int> (selectedModEnvelope == 0 ? ModulationSource::modEnvelope1 : ModulationSource::modEnvelope2);
        case 2: return static_cast<int> (ModulationSource::macro1);
        case 3: return static_cast<int> (ModulationSource::macro2);
        default: break;
    }
    // A row jack gives its row's stored source. A source outside
    // kFirstRoutableSource..kLastRoutableSource becomes 0, so an Off row cannot start a drag.
    const int source = static_cast<int> (routeValue (jack - kFixedJackCount, RouteField::source));
    return source >= kFirstRoutableSource && source <= kLastRoutableSource ? source : 0;
}

juce::Rectangle<float> KestEditor::canvasBoundsOf (const juce::Component& component) const
{
    // Maps the component's own bounds into canvas coordinates, the space that the mouse positions
    // and wire ends here use.
    return canvas.getLocalArea (&component, component.getLocalBounds()).toFloat();
}

const ParameterControl* KestEditor::shownControl (int parameter) const
{
    // A control counts as shown only when it exists and is visible. Parameters from
    // kFirstFilterFxParameter up also need filterFxPanel to be visible.
    const auto* control = parameterControls[static_cast<size_t> (parameter)].get();
    if (control == nullptr || ! control->isVisible())
        return nullptr;
    if (parameter >= kFirstFilterFxParameter && ! filterFxPanel->isVisible())
        return nullptr;
    return control;
}

const ParameterControl* KestEditor::destinationControl (int parameter) const
{
    // Drop targets must also be enabled. Guide wires use shownControl alone, so a disabled control
    // still gets guides but cannot take a drop.
    const auto* control = shownControl (parameter);
    return control != nullptr && control->isEnabled() ? control : nullptr;
}

int KestEditor::modulatableControlAt (juce::Point<float> p) const
{
    // Destinations are tried in modulationDestinations order and the first containing the point
    // wins, before either wave view is checked.
    for (const int parameter : modulationDestinations)
        if (const auto* control = destinationControl (parameter); control != nullptr && canvasBoundsOf (*control).contains (p))
            return parameter;

    if (canvasBoundsOf (waveA).contains (p))
        return param::aScan;

    // The source index is clamped to 1..5: index 0 maps to bScan and 9 maps to fScan.
    if (canvasBoundsOf (waveB).contains (p))
        return scanParameters[static_cast<size_t> (std::clamp (waveB.getSourceIndex(), 1, 5))];

    return -1;
}

// The source is captured at press into cableDragSource and kept through drag and release, so
// changing a selector mid-drag does not swap it. A nonzero value marks a drag in progress, which
// paintWires and wireAt both test.
void KestEditor::handleCableGesture (int jack, const juce::MouseEvent& e, int kind)
{
    if (kind == CableJack::press || kind == CableJack::rightPress)
        cableDragSource = jackSource (jack);

    // A right press only applies the wire filter for the jack's source. It returns at once,
    // leaving no drag.
    if (kind == CableJack::rightPress)
    {
        if (cableDragSource != 0)
            setWireSourceFilter (cableDragSource);
        cableDragSource = 0;
        return;
    }

    const auto at = e.getEventRelativeTo (&canvas).position;
    if (kind == CableJack::press)
    {
        cablePressPoint = at;
        const auto bounds = cableJacks[static_cast<size_t> (jack)].getBounds();
        // The cable start is the jack centre in integer halves: a jack 15 wide at x 100 gives 107.
        cableDragStart = { static_cast<float> (bounds.getX() + bounds.getWidth() / 2), static_cast<float> (bounds.getY() + bounds.getHeight() / 2) };
        if (cableDragSource == 0)
        {
            showStatus ("Choose a source in this row first.");
            return;
        }
    }

    // Drags and releases after a press that found no source are ignored.
    if (cableDragSource == 0)
        return;

    cableDragEnd = at;
    // The target is recomputed on every event, so the highlight tracks the pointer.
    highlightedTarget = modulatableControlAt (cableDragEnd);

    if (kind == CableJack::release)
    {
        // Release handling: a short move onto nothing filters wires to this source, a longer one
        // cancels, and a target asks connectModulation for a route.
        if (highlightedTarget < 0 && cableDragEnd.getDistanceFrom (cablePressPoint) < kClickDistance)
        {
            setWireSourceFilter (cableDragSource);
        }
        else if (highlightedTarget < 0)
        {
            showStatus ("Cable cancelled: drop on a highlighted target.");
        }
        else
        {
            const int route = processor.connectModulation (cableDragSource, highlightedTarget);
            // kAllRoutesUsed is tested before the general negative result, so only the full case
            // gets its own message.
            if (route == KestProcessor::kAllRoutesUsed)
            {
                showStatus ("All 12 routes used. Set a source to Off first.");
            }
            else if (route < 0)
            {
                showStatus ("This target is unavailable.");
            }
            else
            {
                syncRouteTargets();
                // Each route page holds four routes and page ids start at 1, so route 5 selects
                // page 2.
                routePage.setSelectedId (route / 4 + 1, juce::sendNotificationSync);
                showStatus ("Route " + juce::String (route + 1) + ": adjust Amount; choose Off to remove.");
            }
        }
        // Both are reset on every release, whatever the outcome, which ends the drag.
        highlightedTarget = -1;
        cableDragSource = 0;
    }

    wireOverlay.repaint();
}

void KestEditor::drawPendingWire (juce::Graphics& g, juce::Point<float> end, float alpha, float width) const
{
    g.setColour (palette::accent4.withAlpha (alpha));
    // The pending cable uses a fan offset of 0, unlike existing wires, which fan by route.
    g.strokePath (makeCableCurve (cableDragStart, end, 0.0f), juce::PathStrokeType (width));
}

void KestEditor::paintCableDrag (juce::Graphics& g) const
{
    for (const int parameter : modulationDestinations)
    {
        if (const auto* control = destinationControl (parameter))
        {
            const bool highlighted = parameter == highlightedTarget;
            g.setColour (palette::accent4.withAlpha (highlighted ? kTargetAlpha : kOtherTargetAlpha));
            g.drawRoundedRectangle (insetByOne (canvasBoundsOf (*control)), kCableOutlineCorner, highlighted ? kTargetThickness : kOtherTargetThickness);
        }
    }

    g.setColour (palette::accent4.withAlpha (kWaveViewAlpha));
    for (const auto* view : { &waveA, &waveB })
        g.drawRoundedRectangle (insetByOne (canvasBoundsOf (*view)), kCableOutlineCorner, kWaveViewThickness);

    // Faint guides run to the targets already routed from the dragged source. Only routes whose
    // target control is shown get one.
    for (int r = 0; r < kRouteCount; ++r)
    {
        if (static_cast<int> (routeValue (r, RouteField::source)) != cableDragSource)
            continue;
        if (const auto* control = shownControl (routeDestination (r)))
            drawPendingWire (g, canvasBoundsOf (*control).getCentre(), kGuideAlpha, kGuideWidth);
    }

    // The live cable is drawn last, over the guides, with a dot at the pointer.
    drawPendingWire (g, cableDragEnd, 1.0f, kCableWidth);
    g.setColour (palette::accent4);
    g.fillEllipse (juce::Rectangle<float> (kCableEndDiameter, kCableEndDiameter).withCentre (cableDragEnd));
}
