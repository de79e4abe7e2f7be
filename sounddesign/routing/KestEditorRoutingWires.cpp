// The wires of the existing routes: drawn, hit, selected, dragged for depth, and their menu.
// Every deferred action checks that its route is still the one the user picked.
// [message thread]

#include "editor/KestEditor.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationSource.h"
#include "sounddesign/routing/CableCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
// Routes in the same group of four fan apart by (route % 4) times this offset passed to
// makeCableCurve, so route 6 gets 18.
constexpr float kFanStep = 9.0f;
// The pill sits at 0.42 + 0.045 * (route % 4) of the path length, so route 3 sits at 0.555, and
// the four pills of a group do not stack.
constexpr float kPillPosition = 0.42f, kPillPositionStep = 0.045f;
constexpr float kPathTolerance = 0.6f;
constexpr float kWidePill = 168.0f, kNarrowPill = 98.0f, kPillHeight = 18.0f;
constexpr float kPillCorner = 4.0f, kPillAlpha = 0.94f;
constexpr float kHitStrokeWidth = 10.0f;
// Each 150 pixels of vertical drag changes the depth by 1.0, so sweeping from -1 to 1 takes 300
// pixels.
constexpr float kDepthDragPixels = 150.0f;
// A depth with magnitude below this counts as zero and is drawn at the quieter resting alpha.
constexpr float kSilentDepth = 0.000001f;
constexpr float kQuietAlpha = 0.22f, kRestingAlpha = 0.72f, kBackgroundAlpha = 0.25f;
constexpr float kUnderlayAlpha = 0.7f;
constexpr float kEndDiameter = 6.0f, kStartRingDiameter = 22.0f;

// Item ids start at 1 because a juce::PopupMenu result of 0 means the menu was dismissed.
enum WireMenuItem
{
    removeItem = 1,
    muteItem = 2,
    amountItem = 3,
    onlyThisSourceItem = 4,
    allSourcesItem = 5
};

juce::Point<float> integerCentre (juce::Rectangle<int> bounds)
{
    return { static_cast<float> (bounds.getX() + bounds.getWidth() / 2), static_cast<float> (bounds.getY() + bounds.getHeight() / 2) };
}

// The fixed jack a source's wire starts at, by source; -1 for the sources that start at their
// route row's own jack.
constexpr std::array<int, kModulationSourceCount> fixedJackOfSource { -1, 0, 1, -1, -1, 0, 0, -1, -1, -1, -1, 2, 3, 0, 1 };

// The table is indexed without a bounds check. Callers clamp the source first.
int jackOfSource (int source) noexcept
{
    return fixedJackOfSource[static_cast<size_t> (source)];
}
} // namespace

// Fills out and returns true only when the route's wire is drawn. It returns false when the filter
// excludes the source, the source is Off, or the target control is not shown.
bool KestEditor::wireGeometry (int route, WireGeometry& out) const
{
    out.source = std::clamp (static_cast<int> (routeValue (route, RouteField::source)), 0, kLastRoutableSource);
    out.target = routeDestination (route);

    const int filter = wireSourceFilter.getSelectedId();
    // Filter id 1 shows all sources, and id n+1 shows only source n, matching how
    // setWireSourceFilter sets the id.
    if (filter > 1 && filter != out.source + 1)
        return false;
    if (out.source == 0)
        return false;

    const auto* control = shownControl (out.target);
    if (control == nullptr)
        return false;

    // A wire starts at its source's fixed jack when it has one. Otherwise it starts at the route's
    // own row jack when that route's page is shown, else at the page selector's centre.
    if (const int jack = jackOfSource (out.source); jack >= 0)
        out.start = integerCentre (cableJacks[static_cast<size_t> (jack)].getBounds());
    else if (route / 4 == routePageIndex)
        out.start = integerCentre (cableJacks[static_cast<size_t> (4 + route)].getBounds());
    else
        out.start = integerCentre (routePage.getBounds());

    out.end = canvasBoundsOf (*control).getCentre();

    const int k = route % 4;
    out.path = makeCableCurve (out.start, out.end, kFanStep * static_cast<float> (k));

    const float length = out.path.getLength (juce::AffineTransform(), kPathTolerance);
    const auto centre = out.path.getPointAlongPath (length * (kPillPosition + kPillPositionStep * static_cast<float> (k)), juce::AffineTransform(), kPathTolerance);
    // The pill is widened when the label gets longer: wireLabel adds the depth for the selected
    // route and "[muted]" for muted ones.
    const bool wide = route == selectedRoute || routeValue (route, RouteField::mute) > 0.5f;
    const float width = wide ? kWidePill : kNarrowPill;
    out.pill = { centre.x - width / 2.0f, centre.y - kPillHeight / 2.0f, width, kPillHeight };
    return true;
}

void KestEditor::paintWires (juce::Graphics& g)
{
    if (showWiring.getToggleState())
    {
        // Checked once per paint. A selected route whose source, target or revision changed since
        // the press is drawn unselected.
        const bool selectionValid = draggedRouteStillValid();
        for (int r = 0; r < kRouteCount; ++r)
        {
            WireGeometry wire;
            if (! wireGeometry (r, wire))
                continue;

            const float depth = routeValue (r, RouteField::depth);
            const bool muted = routeValue (r, RouteField::mute) > 0.5f;
            const bool selected = r == selectedRoute && selectionValid;
            const bool emphasised = selected || wire.target == hoveredTarget;

            // Alpha: full for the selected wire and for wires into the hovered target. Others drop
            // to the background alpha while anything is hovered or selected. With nothing hovered
            // or selected, near-zero depths use the quiet alpha and the rest the resting alpha.
            float alpha = kBackgroundAlpha;
            if (emphasised)
                alpha = 1.0f;
            else if (hoveredTarget == -1 && selectedRoute == -1)
                alpha = std::abs (depth) < kSilentDepth ? kQuietAlpha : kRestingAlpha;

            // Muted wires are dimmed, negative depths use accent3 and the rest accent4.
            const auto colour = (muted ? palette::textDim : depth < 0.0f ? palette::accent3 : palette::accent4).withAlpha (alpha);

            // A wider background-coloured stroke goes down first, beneath the coloured one.
            g.setColour (palette::background.withAlpha (kUnderlayAlpha));
            g.strokePath (wire.path, juce::PathStrokeType (emphasised ? 6.0f : 4.0f));
            g.setColour (colour);
            g.strokePath (wire.path, juce::PathStrokeType (emphasised ? 3.0f : 1.8f));
            g.fillEllipse (juce::Rectangle<float> (kEndDiameter, kEndDiameter).withCentre (wire.end));

            if (emphasised)
            {
                // Indexes parameterControls directly; wireGeometry has already returned true only
                // for a shown control at this target.
                const auto target = canvasBoundsOf (*parameterControls[static_cast<size_t> (wire.target)]);
                g.drawRoundedRectangle (target.reduced (1.0f), 5.0f, 2.0f);
                g.drawEllipse (juce::Rectangle<float> (kStartRingDiameter, kStartRingDiameter).withCentre (wire.start), 2.0f);
            }

            const auto label = wireLabel (r);
            g.setColour (palette::panel.withAlpha (kPillAlpha));
            g.fillRoundedRectangle (wire.pill, kPillCorner);
            g.setColour (colour);
            g.setFont (makeUiFont (10.0f, true));
            g.drawText (label, wire.pill, juce::Justification::centred, true);
        }
    }

    // The cable drag is painted even when wiring is hidden.
    if (cableDragSource != 0)
        paintCableDrag (g);
}

int KestEditor::wireAt (juce::Point<float> p) const
{
    if (! showWiring.getToggleState() || cableDragSource != 0)
        return -1;

    // First pass tests pills only, from the last route down, since later routes' pills are painted
    // on top.
    for (int r = kRouteCount - 1; r >= 0; --r)
        if (WireGeometry wire; wireGeometry (r, wire) && wire.pill.contains (p))
            return r;

    // Any visible canvas child under the point other than the overlay then blocks the wire.
    // Controls stay clickable where wires cross them, while pills, tested first, stay clickable
    // above them.
    for (auto* child : canvas.getChildren())
        if (child != &wireOverlay && child->isVisible() && child->getBounds().toFloat().contains (p))
            return -1;

    for (int r = kRouteCount - 1; r >= 0; --r)
    {
        WireGeometry wire;
        if (! wireGeometry (r, wire))
            continue;
        if (wire.pill.contains (p))
            return r;

        juce::Path outline;
        // The curve is widened to a 10-pixel stroke for hit-testing, so a thin wire can be
        // grabbed.
        juce::PathStrokeType (kHitStrokeWidth).createStrokedPath (outline, wire.path, juce::AffineTransform(), 1.0f);
        if (outline.contains (p, 1.0f))
            return r;
    }
    return -1;
}

void KestEditor::handleWireMouse (const juce::MouseEvent& e, int kind)
{
    const auto p = e.getEventRelativeTo (&canvas).position;

    switch (kind)
    {
        case CableLayer::press:
        {
            // Any press first closes a depth gesture that is still open.
            endRouteAmountGesture();
            const int r = wireAt (p);
            if (r < 0)
                return;

            // Snapshot of source, target and revision. draggedRouteStillValid compares against it,
            // and showWireMenu copies it into a PickedRoute.
            selectedRoute = r;
            draggedRouteSource = static_cast<int> (routeValue (r, RouteField::source));
            draggedRouteTarget = routeDestination (r);
            draggedRouteRevision = processor.shapeRevision.load();
            routePage.setSelectedId (r / 4 + 1, juce::sendNotificationSync);
            showStatus ("Route " + juce::String (r + 1) + ": drag wire up/down for amount.");

            // A right press opens the menu. A left press opens the processor edit first and then
            // the host gesture; endRouteAmountGesture closes them in the reverse order.
            if (e.mods.isRightButtonDown())
            {
                showWireMenu (r);
            }
            else if (e.mods.isLeftButtonDown())
            {
                const int depth = routeFieldParameter (r, RouteField::depth);
                depthDragStartY = p.y;
                depthDragStartValue = routeValue (r, RouteField::depth);
                processor.beginRouteEdit (depth);
                depthGestureParameter = processor.parameterState.getParameter (parameterTable[static_cast<size_t> (depth)].id);
                depthGestureParameter->beginChangeGesture();
            }
            wireOverlay.repaint();
            break;
        }
        case CableLayer::drag:
        {
            // A drag without a gesture, after a right press or a miss, only repaints.
            if (depthGestureParameter == nullptr)
            {
                wireOverlay.repaint();
                return;
            }
            // If wiring was hidden or the route changed mid-drag, the gesture is ended and the
            // selection cleared instead of writing a depth.
            if (! showWiring.getToggleState() || ! draggedRouteStillValid())
            {
                endRouteAmountGesture();
                selectedRoute = -1;
                return;
            }
            // The depth is the start value plus upward movement / 150, clamped to -1..1. From 0.2,
            // a pointer moved 75 px up gives 0.7, which is then converted to the parameter's 0..1
            // range.
            const float depth = std::clamp ((depthDragStartY - p.y) / kDepthDragPixels + depthDragStartValue, -1.0f, 1.0f);
            depthGestureParameter->setValueNotifyingHost (depthGestureParameter->convertTo0to1 (depth));
            wireOverlay.repaint();
            break;
        }
        case CableLayer::release:
            endRouteAmountGesture();
            break;
        case CableLayer::doubleClick:
        {
            endRouteAmountGesture();
            if (const int r = wireAt (p); r >= 0)
                showRouteAmountPanel (r);
            break;
        }
        default:
            break;
    }
}

void KestEditor::showWireMenu (int route)
{
    // The route is captured now, so the async result acts only while it still matches. The
    // SafePointer drops the result if the editor was deleted.
    const PickedRoute picked { route, draggedRouteSource, draggedRouteTarget, draggedRouteRevision,
                               routeValue (route, RouteField::mute) > 0.5f };

    juce::PopupMenu menu;
    menu.addItem (removeItem, "Remove connection");
    menu.addItem (muteItem, picked.muted ? "Unmute connection" : "Mute connection");
    menu.addItem (amountItem, "Set exact amount...");
    menu.addSeparator();
    menu.addItem (onlyThisSourceItem, "Show only this source");
    menu.addItem (allSourcesItem, "Show all sources");

    const auto mouse = juce::Desktop::getInstance().getMousePosition();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&wireOverlay).withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }),
                        [editor = juce::Component::SafePointer<KestEditor> (this), picked] (int result)
                        {
                            if (editor != nullptr)
                                editor->handleWireMenuResult (picked, result);
                        });
}

void KestEditor::handleWireMenuResult (const PickedRoute& picked, int result)
{
    // Results are ignored if the route changed while the menu was open. Removal rechecks inside
    // the processor as well.
    if (! processor.routeStillMatches (picked.route, picked.source, picked.destination, picked.revision))
        return;

    switch (result)
    {
        case removeItem:
            if (processor.removeRouteIfUnchanged (picked.route, picked.source, picked.destination, picked.revision))
            {
                endRouteAmountGesture();
                selectedRoute = -1;
                wireOverlay.repaint();
                showStatus ("Route " + juce::String (picked.route + 1) + " disconnected.");
            }
            break;
        case muteItem:
            // Mute is toggled from the state seen when the menu opened, not re-read now.
            processor.setRouteMuteChecked (picked.route, ! picked.muted, picked.source, picked.destination, picked.revision);
            break;
        case amountItem: showRouteAmountPanel (picked.route); break;
        case onlyThisSourceItem: setWireSourceFilter (picked.source); break;
        case allSourcesItem: setWireSourceFilter (0); break;
        default: break;
    }
}

void KestEditor::setWireSourceFilter (int source)
{
    endRouteAmountGesture();
    selectedRoute = -1;
    hoveredTarget = -1;
    // The id is source + 1 with the source clamped, so 0 selects id 1, all sources. Notifications
    // are suppressed, so wiringToggled is called directly.
    wireSourceFilter.setSelectedId (std::clamp (source, 0, kLastRoutableSource) + 1, juce::dontSendNotification);
    showWiring.setToggleState (true, juce::dontSendNotification);
    wiringToggled();
    wireOverlay.repaint();
}

void KestEditor::wiringToggled()
{
    const bool on = showWiring.getToggleState();
    showWiring.setButtonText (on ? "Hide wiring" : "Show wiring");
    // Hiding wiring ends any depth gesture and clears selection and hover, so nothing stays
    // highlighted when it is shown again.
    if (! on)
    {
        endRouteAmountGesture();
        selectedRoute = -1;
        hoveredTarget = -1;
    }
    repaint();
}

bool KestEditor::draggedRouteStillValid() const
{
    return selectedRoute >= 0 && processor.routeStillMatches (selectedRoute, draggedRouteSource, draggedRouteTarget, draggedRouteRevision);
}

// Safe to call repeatedly: a null depthGestureParameter means no gesture. The host gesture ends
// before the processor commit.
void KestEditor::endRouteAmountGesture()
{
    if (depthGestureParameter == nullptr)
        return;
    depthGestureParameter->endChangeGesture();
    depthGestureParameter = nullptr;
    processor.commitRouteEdit();
}

juce::String KestEditor::wireLabel (int route) const
{
    const int source = std::clamp (static_cast<int> (routeValue (route, RouteField::source)), 0, kLastRoutableSource);
    auto label = juce::String (route + 1) + ": " + modulationSourceShortNames[static_cast<size_t> (source)];
    // The depth is shown only for a still-valid selected route, to one decimal: -0.255 shows
    // "-25.5%".
    if (route == selectedRoute && draggedRouteStillValid())
        label << " / " << juce::String (routeValue (route, RouteField::depth) * 100.0f, 1) << "%";
    if (routeValue (route, RouteField::mute) > 0.5f)
        label << " [muted]";
    return label;
}

// For screen readers, which cannot follow the drawn wires.
juce::String KestEditor::describeVisibleWires() const
{
    // Uses wireGeometry, so it lists exactly the wires drawn under the current filter, with depth
    // rounded to whole percent.
    juce::StringArray lines;
    for (int r = 0; r < kRouteCount; ++r)
    {
        WireGeometry wire;
        if (! wireGeometry (r, wire))
            continue;
        lines.add ("Route " + juce::String (r + 1) + ": " + modulationSourceNames[static_cast<size_t> (wire.source)] + " to "
                   + parameterTable[static_cast<size_t> (wire.target)].name + ", "
                   + juce::String (juce::roundToInt (routeValue (r, RouteField::depth) * 100.0f)) + " %");
    }
    return lines.isEmpty() ? juce::String ("No wires shown.") : lines.joinIntoString ("; ");
}
