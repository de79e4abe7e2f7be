/*
 * Builds one control per parameter: a choice box for an integer parameter, otherwise a
 * ParameterControl dial. Right-clicking any of them opens the MIDI-learn menu. The route rows are
 * made next: target boxes, mute buttons, and depth dials whose drags are bracketed as route edits.
 * Modulation-source boxes skip the standard combo attachment and write through
 * processor.setRouteParameter, so those choices enter the routing history. moveControlsIntoPanels
 * reparents controls into the filter/effects and Reese panels, so it needs both panels to exist
 * and every control to be created first.
 */
#include "editor/KestEditor.h"

#include "editor/ChoiceBoxItems.h"
#include "editor/EditorLayout.h"
#include "editor/ParameterControlStyle.h"
#include "editor/text/ParameterKinds.h"
#include "engine/routing/RouteFields.h"

namespace
{
// The loop over these bounds walks indices, so it covers every parameter from fxDst1 to fxDst12
// inclusive.
constexpr int kFirstHiddenEffectDestination = param::fxDst1;
constexpr int kLastHiddenEffectDestination = param::fxDst12;

constexpr auto kRouteTargetTooltip = "Cable destination. Removed oscillator routes sleep until re-added. Original A/B automation remains unchanged.";
constexpr auto kRouteMuteTooltip = "Mute/unmute this connection without losing its amount.";
} // namespace

void KestEditor::createParameterControls()
{
    for (int index = 0; index < kNumParameters; ++index)
    {
        // Exactly one of choiceBoxes[index] and parameterControls[index] ends up set; the other
        // stays null.
        if (isIntegerParameter (index))
            createChoiceBox (index);
        else
            createParameterControl (index);
    }

    // Only dials get this handler here; choice boxes received theirs in createChoiceBox.
    for (int index = 0; index < kNumParameters; ++index)
        if (auto* control = parameterControls[static_cast<size_t> (index)].get())
            control->getDial().onRightClick = [this, index, control] { showMidiLearnMenu (index, control); };

    createRouteRows();
}

void KestEditor::createChoiceBox (int index)
{
    const auto& spec = parameterTable[static_cast<size_t> (index)];
    auto box = std::make_unique<ui::MidiComboBox>();
    auto* shown = box.get();

    // shown is taken before ownership moves into choiceBoxes; the box itself does not move, so the
    // captured pointer stays valid.
    box->onRightClick = [this, index, shown] { showMidiLearnMenu (index, shown); };
    box->setComponentID (spec.id);
    // Item ids start at 1, so an id is the parameter value plus one, the mapping bindRouteSource
    // relies on.
    box->addItemList (getChoiceBoxItems (index, processor.maxPolyphony.load()), 1);
    box->setTooltip (getChoiceBoxTooltip (index));
    box->setTitle (spec.name);
    canvas.addAndMakeVisible (*box);

    // Source parameters get the custom binding; all others get a ComboBoxParameterAttachment that
    // both reads and writes the parameter.
    if (isModulationSourceParameter (index))
        bindRouteSource (*box, index);
    else
        comboAttachments.push_back (std::make_unique<juce::ComboBoxParameterAttachment> (*processor.parameterState.getParameter (spec.id), *box));

    choiceBoxes[static_cast<size_t> (index)] = std::move (box);
}

// A source choice goes through the route history, so the routing Undo takes it back; the
// parameter's own changes (automation, undo, a loaded sound) only move the selection.
void KestEditor::bindRouteSource (ui::MidiComboBox& box, int index)
{
    auto* parameter = processor.parameterState.getParameter (parameterTable[static_cast<size_t> (index)].id);
    // Parameter-side changes only select the matching id (value 3 selects id 4) without
    // notification, so they never reach onChange and never add to the route history.
    auto attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [&box] (float value) { box.setSelectedId (static_cast<int> (value) + 1, juce::dontSendNotification); });
    // Shows the parameter's current value at once, before any change arrives.
    attachment->sendInitialUpdate();
    customAttachments.push_back (std::move (attachment));

    box.onChange = [this, &box, index]
    {
        // While route boxes are being rewritten from the parameters, the selection is not written
        // back; otherwise id 4 writes 3.
        if (syncingRouteTargets)
            return;
        processor.setRouteParameter (index, static_cast<float> (box.getSelectedId() - 1));
    };
}

void KestEditor::createParameterControl (int index)
{
    const auto style = getParameterControlStyle (index);
    auto control = std::make_unique<ParameterControl> (processor, index, style.caption, accentColour (style.accent), style.horizontal);
    canvas.addAndMakeVisible (*control);
    parameterControls[static_cast<size_t> (index)] = std::move (control);
}

void KestEditor::createRouteRows()
{
    for (int r = 0; r < kRouteCount; ++r)
    {
        auto& target = routeTargets[static_cast<size_t> (r)];
        canvas.addAndMakeVisible (target);
        target.setComponentID ("routeTarget" + juce::String (r + 1));
        target.setTooltip (kRouteTargetTooltip);
        target.setTitle ("Route " + juce::String (r + 1) + " target");
        // The parameter is chosen at click time, so learning targets whichever field currently
        // decides the route's destination.
        target.onRightClick = [this, r, &target] { showMidiLearnMenu (routeTargetMenuParameter (r), &target); };
    }

    for (int r = 0; r < kRouteCount; ++r)
    {
        // One drag of a depth dial is one step of the routing history.
        const int depth = routeFieldParameter (r, RouteField::depth);
        // This dereferences the depth's dial, so each depth parameter must be a continuous one; an
        // integer depth would leave a null entry here.
        auto& dial = parameterControls[static_cast<size_t> (depth)]->getDial();
        // Each drag opens one route edit on press and commits it on release.
        dial.onDragStart = [this, depth] { processor.beginRouteEdit (depth); };
        dial.onDragEnd = [this] { processor.commitRouteEdit(); };

        auto& mute = routeMutes[static_cast<size_t> (r)];
        canvas.addAndMakeVisible (mute);
        mute.setButtonText ("M");
        mute.setComponentID ("routeMute" + juce::String (r + 1));
        mute.setTooltip (kRouteMuteTooltip);
        mute.setTitle ("Mute route " + juce::String (r + 1));
    }

    // Runs last, once every target box and mute button exists.
    setUpRouteTargets();
}

// The field that decides the route's destination: the effect target wins, then the interaction
// target, then the C-F target, else the main destination.
int KestEditor::routeTargetMenuParameter (int route) const
{
    for (const auto field : { RouteField::fxDestination, RouteField::interactionDestination, RouteField::cfDestination })
    {
        // A field counts as set above 0.5; with fxDestination 0 and interactionDestination 2, the
        // interaction field is returned.
        const int index = routeFieldParameter (route, field);
        if (processor.rawParameterValues[static_cast<size_t> (index)]->load() > 0.5f)
            return index;
    }
    return routeFieldParameter (route, RouteField::destination);
}

void KestEditor::moveControlsIntoPanels()
{
    // Every index holds either a dial or a choice box, so this reference is never to a null entry.
    const auto controlOf = [this] (int index) -> juce::Component&
    {
        const auto i = static_cast<size_t> (index);
        if (parameterControls[i] != nullptr)
            return *parameterControls[i];
        return *choiceBoxes[i];
    };

    for (const auto& placement : layout::placeFilterFxControls())
    {
        auto& control = controlOf (placement.index);
        // addAndMakeVisible moves the control from the canvas into the panel, and the layout's
        // bounds are in panel coordinates; filterFxPanel must already exist.
        filterFxPanel->addAndMakeVisible (control);
        control.setBounds (placement.bounds);
    }

    // The effect targets are chosen in the route rows' target boxes; their own boxes never show.
    for (int index = kFirstHiddenEffectDestination; index <= kLastHiddenEffectDestination; ++index)
        controlOf (index).setVisible (false);

    for (const auto& placement : layout::placeReeseControls())
    {
        auto& control = controlOf (placement.index);
        // The same reparenting for the Reese panel, which must likewise exist before this call.
        reesePanel->addAndMakeVisible (control);
        control.setBounds (placement.bounds);
    }
}
