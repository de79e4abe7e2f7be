// Opening the route amount panel for one route. The amount is applied only while the route is
// still the one the panel was opened for.
// [message thread]

#include "editor/KestEditor.h"

#include "engine/ParameterTable.h"

namespace
{
const juce::Rectangle<int> kPanelBounds { 475, 365, 430, 184 };
constexpr int kValueDecimals = 3;
} // namespace

void KestEditor::showRouteAmountPanel (int route)
{
    endRouteAmountGesture();

    const int source = static_cast<int> (routeValue (route, RouteField::source));
    if (source == 0)
        return;

    const int destination = routeDestination (route);
    const int generation = processor.shapeRevision.load();

    if (routeAmountPopup == nullptr)
    {
        routeAmountPopup = std::make_unique<RouteAmountPanel>();
        canvas.addChildComponent (*routeAmountPopup);
    }

    routeAmountPopup->prepare ("Route " + juce::String (route + 1) + " / " + parameterTable[static_cast<size_t> (destination)].name + " / amount (%)",
                               juce::String (routeValue (route, RouteField::depth) * 100.0f, kValueDecimals));

    routeAmountPopup->onApply = [this, route, source, destination, generation] (float amount)
    { return processor.setRouteDepthChecked (route, amount, source, destination, generation); };

    // The focus goes back to where it was when the panel opened.
    routeAmountPopup->onClose = [this, opener = juce::Component::SafePointer<juce::Component> (juce::Component::getCurrentlyFocusedComponent())]
    {
        routeAmountPopup->setVisible (false);
        refreshRoutingButtons();
        wireOverlay.repaint();
        if (opener != nullptr && opener->isShowing())
            opener->grabKeyboardFocus();
    };

    routeAmountPopup->setBounds (kPanelBounds);
    routeAmountPopup->setVisible (true);
    routeAmountPopup->toFront (true);
    routeAmountPopup->getValueBox().selectAll();
    if (isShowing())
        routeAmountPopup->getValueBox().grabKeyboardFocus();
}
