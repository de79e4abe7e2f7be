/*
 * The modulation workshop panel edits one workshop source at a time. Its graph, setting controls,
 * point sliders and step slider open an edit with beginEdit, change the source through the
 * transactions object and close the edit with commitEdit; undo and redo go through the same
 * object. A timer calls followProcessor, which brings the controls and the history up to date with
 * the processor and commits an open edit when the shape revision moved elsewhere. The graph is
 * repainted when the GraphLiveState read from the processor changes. selectSource commits first,
 * then rebuilds the per-source controls and refreshes the connection rows.
 */
#include "sounddesign/workshop/ModulationWorkshop.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/TempoClock.h"
#include "engine/generators/ShapeGenerators.h"
#include "engine/modulation/ExactValues.h"
#include "engine/routing/RouteFields.h"
#include "sounddesign/workshop/ContourConversions.h"
#include "sounddesign/workshop/GraphEditing.h"
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

#include <algorithm>

namespace
{
// The sequencer's step count is clamped to 1..32 before the step menu is built.
constexpr int kMaxSequencerSteps = 32;
// The curve menu's item id for step/hold; the other item, id 1, takes the curve slider's value.
constexpr int kStepCurveItem = 2;

// Connection rows are 64 pixels tall and placed 68 apart inside content 276 pixels wide.
constexpr int kRowWidth = 272, kRowHeight = 64, kRowPitch = 68, kContentWidth = 276;

constexpr float kTitleFontHeight = 18.0f, kHeaderFontHeight = 13.0f, kSmallFontHeight = 11.0f;

constexpr int kSliderTextBoxWidth = 105, kSliderTextBoxHeight = 20;
constexpr int kPointDecimals = 4, kStepDecimals = 3;

const char* const kPointPrefixes[ModulationWorkshop::kPointFields] = { "T ", "V ", "C " };
const char* const kPointTooltips[ModulationWorkshop::kPointFields] = { "Time 0-1 cycle", "Value -1 to +1", "Curve -1 to +1; outgoing segment" };

// Every field slider ends at 1. Only the lower end differs: 0 for a point's time, -1 for value,
// curve and step value.
void configureFieldSlider (juce::Slider& slider, double minimum, int decimals)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, kSliderTextBoxWidth, kSliderTextBoxHeight);
    slider.setRange (minimum, 1.0);
    slider.setNumDecimalPlacesToDisplay (decimals);
    slider.setWantsKeyboardFocus (true);
}

void styleLabel (juce::Label& label, float height, bool bold, juce::Colour colour)
{
    label.setFont (makeUiFont (height, bold));
    label.setColour (juce::Label::textColourId, colour);
    // The labels let mouse clicks pass through to whatever lies under them.
    label.setInterceptsMouseClicks (false, false);
}

// Tab order of the workshop: the source, its settings, the routes it feeds, then the buttons,
// each group in the order it is laid out. Only what can take the focus now takes part.
class WorkshopFocusOrder final : public juce::ComponentTraverser
{
public:
    // The components are kept in the given order; which of them take part is decided again on
    // every call.
    explicit WorkshopFocusOrder (std::vector<juce::Component*> order) : components (std::move (order)) {}

    juce::Component* getDefaultComponent (juce::Component*) override
    {
        const auto all = focusable();
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override { return step (current, 1); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return step (current, -1); }
    std::vector<juce::Component*> getAllComponents (juce::Component*) override { return focusable(); }

private:
    // Filtered on each call, so hidden, disabled or non-focusable components are skipped as the
    // workshop changes.
    std::vector<juce::Component*> focusable() const
    {
        std::vector<juce::Component*> result;
        for (auto* c : components)
            if (c->isShowing() && c->isEnabled() && c->getWantsKeyboardFocus())
                result.push_back (c);
        return result;
    }

    juce::Component* step (juce::Component* current, int direction) const
    {
        const auto all = focusable();
        if (all.empty())
            return nullptr;

        // The focus may sit inside one of them (a slider's text box).
        const auto found = std::find_if (all.begin(), all.end(), [current] (juce::Component* c)
                                         { return c == current || c->isParentOf (current); });
        // When the focus is outside the list, moving forward lands on the first component and
        // moving back on the last.
        if (found == all.end())
            return direction > 0 ? all.front() : all.back();

        const auto count = static_cast<int> (all.size());
        // Adding count keeps the index from going negative when stepping back from the first. With
        // 5 components, index 0 and direction -1, the result is (0 - 1 + 5) % 5 = 4.
        const auto index = (static_cast<int> (found - all.begin()) + direction + count) % count;
        return all[static_cast<size_t> (index)];
    }

    std::vector<juce::Component*> components;
};
} // namespace

ModulationWorkshop::ModulationWorkshop (KestProcessor& p, int initialSource)
    : graph (std::make_unique<Graph> (*this)), processor (p)
{
    setComponentID ("modulationWorkshop");
    setWantsKeyboardFocus (true);
    // As a keyboard focus container, the workshop uses the traverser from
    // createKeyboardFocusTraverser for Tab moves inside it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    for (int slot = 0; slot < kWorkshopSlotCount; ++slot)
        sourceCombo.addItem (workshopSources[static_cast<size_t> (slot)].name, slot + 1);
    sourceCombo.setComponentID ("expandedModSource");
    sourceCombo.setTitle ("Modulation source");
    sourceCombo.onChange = [this]
    {
        // Ids are slot + 1, so id 0, with nothing selected, is ignored.
        if (sourceCombo.getSelectedId() >= 1)
            selectSource (sourceCombo.getSelectedId() - 1);
    };

    shapeCombo.setComponentID ("expandedShape");
    shapeCombo.setTextWhenNothingSelected ("Load shape...");
    for (int shape = 0; shape < kBasicShapeCount; ++shape)
        shapeCombo.addItem (motionShapeNames[static_cast<size_t> (shape)], shape + 1);
    shapeCombo.onChange = [this] { shapeChosen(); };

    stepCombo.setComponentID ("expandedStep");
    stepCombo.onChange = [this] { stepChosen(); };

    // Item ids 1 to 5 follow the list order, matching the snapItem numbers that snapCycleTime
    // takes.
    snapCombo.addItemList ({ "Snap off", "1/4 cycle", "1/8 cycle", "1/16 cycle", "1/32 cycle" }, 1);
    snapCombo.setSelectedId (1, juce::dontSendNotification);
    snapCombo.setTooltip ("Snap point time to a fraction of the LFO cycle. Tempo sets the cycle's musical duration.");

    starterCombo.setComponentID ("modulationStarter");
    starterCombo.setTextWhenNothingSelected ("Starter library...");
    starterCombo.onChange = [this]
    {
        if (const int id = starterCombo.getSelectedId(); id > 0)
        {
            // Back to no selection, so the same starter can be chosen twice in a row.
            starterCombo.setSelectedId (0, juce::dontSendNotification);
            applyStarter (id);
        }
    };

    convertButton.setComponentID ("convertModulationMode");
    convertButton.onClick = [this] { toggleContourMode(); };
    deletePointButton.setComponentID ("deleteBreakpoint");
    deletePointButton.onClick = [this] { deleteSelectedPoint(); };
    saveButton.setComponentID ("saveModulationPreset");
    saveButton.onClick = [this] { openPresetDialog (true); };
    loadButton.setComponentID ("loadModulationPreset");
    loadButton.onClick = [this] { openPresetDialog (false); };

    for (int field = 0; field < kPointFields; ++field)
    {
        auto& slider = pointSliders[static_cast<size_t> (field)];
        slider.setComponentID ("breakpointNumeric" + juce::String (field));
        configureFieldSlider (slider, field == 0 ? 0.0 : -1.0, kPointDecimals);
        slider.setTooltip (kPointTooltips[field]);
        slider.setTitle (kPointTooltips[field]);
        const juce::String prefix (kPointPrefixes[field]);
        // Shown as, for example, "V 0.2500": the field prefix and four decimals.
        slider.textFromValueFunction = [prefix] (double value) { return prefix + juce::String (value, kPointDecimals); };
        slider.valueFromTextFunction = [] (const juce::String& text)
        {
            // Leading T, V, C and spaces are stripped, so "V 0.25" and "0.25" both read as 0.25.
            return text.trimCharactersAtStart ("TVC ").getDoubleValue();
        };
        slider.updateText();
        // A slider drag is one edit, opened when the drag starts and committed when it ends.
        slider.onDragStart = [this] { beginEdit(); };
        slider.onDragEnd = [this] { commitEdit(); };
        slider.onValueChange = [this, field] { applyNumericPointEdit (field); };
    }

    curveCombo.addItem ("Curve", 1);
    curveCombo.addItem ("Step / hold", kStepCurveItem);
    curveCombo.setTitle ("Curve of the outgoing segment");
    curveCombo.onChange = [this] { curveChosen(); };

    doneButton.setComponentID ("closeModulation");
    doneButton.onClick = [this]
    {
        // An edit still open is committed before the workshop closes.
        commitEdit();
        close();
    };
    undoButton.setComponentID ("modulationUndo");
    undoButton.onClick = [this] { undo(); };
    redoButton.setComponentID ("modulationRedo");
    redoButton.onClick = [this] { redo(); };

    for (int i = 0; i < kWorkshopToolCount; ++i)
    {
        toolButtons[static_cast<size_t> (i)].setComponentID ("modulationTool" + juce::String (i));
        toolButtons[static_cast<size_t> (i)].onClick = [this, i] { applyTool (i); };
    }

    styleLabel (titleLabel, kTitleFontHeight, true, palette::text);
    styleLabel (descriptionLabel, kSmallFontHeight, false, palette::textDim);
    descriptionLabel.setJustificationType (juce::Justification::topLeft);
    styleLabel (connectionsHeader, kHeaderFontHeight, true, palette::accent4);
    styleLabel (stepValueCaption, kSmallFontHeight, true, palette::textDim);
    stepValueCaption.setText ("STEP VALUE", juce::dontSendNotification);

    stepValueSlider.setComponentID ("expandedStepValue");
    configureFieldSlider (stepValueSlider, -1.0, kStepDecimals);
    stepValueSlider.setTitle ("Step value");
    stepValueSlider.onDragStart = [this] { beginEdit(); };
    stepValueSlider.onDragEnd = [this] { commitEdit(); };
    stepValueSlider.onValueChange = [this] { stepValueChanged(); };

    connectionsViewport.setViewedComponent (&connectionsContent, false);
    connectionsViewport.setScrollBarsShown (true, false);

    // Tool buttons and point sliders are added just below; connection rows go into the viewport's
    // content, not into the workshop itself.
    for (auto* child : std::initializer_list<juce::Component*> {
             graph.get(), &sourceCombo, &shapeCombo, &stepCombo, &doneButton, &undoButton, &redoButton,
             &titleLabel, &descriptionLabel, &connectionsHeader, &connectionsViewport, &stepValueSlider, &stepValueCaption,
             &convertButton, &deletePointButton, &snapCombo, &curveCombo, &saveButton, &loadButton, &starterCombo })
        addAndMakeVisible (child);
    for (auto& button : toolButtons)
        addAndMakeVisible (button);
    for (auto& slider : pointSliders)
        addAndMakeVisible (slider);

    for (int route = 0; route < kRouteRows; ++route)
    {
        auto& row = connectionRows[static_cast<size_t> (route)];
        // One row per route. refreshRows shows only the rows whose route source is the edited
        // source.
        row = std::make_unique<WorkshopConnection> (processor, route);
        connectionsContent.addAndMakeVisible (*row);
    }

    // A committed edit repaints the graph. A change that transactions applies also refreshes the
    // connection rows, which repaints too.
    transactions.onCommitted = [this] { repaintGraph(); };
    transactions.onApplied = [this] { refreshConnections(); };

    // The controls are built for the clamped initial source before the timer's first tick.
    selectSource (clampWorkshopSlot (initialSource));
    startTimerHz (kRefreshHz);
}

ModulationWorkshop::~ModulationWorkshop()
{
    // The timer is stopped first so no tick runs during destruction; then any open edit is
    // committed.
    stopTimer();
    commitEdit();
}

void ModulationWorkshop::timerCallback()
{
    // The graph is repainted when what it shows moved: the source's settings, drawing or
    // contour, an open edit, the selection or the playing state.
    const bool sourceMoved = followProcessor();
    const auto live = readGraphLiveState();
    // Repaints only when followProcessor reports movement or the live state differs from the one
    // last shown.
    if (sourceMoved || live != shownLiveState)
    {
        shownLiveState = live;
        repaintGraph();
    }
}

void ModulationWorkshop::selectSource (int slot)
{
    // Open edits and row amount edits are closed while the old source is still selected.
    commitEdit();
    for (auto& row : connectionRows)
        row->endAmountEdit();

    editedSource = clampWorkshopSlot (slot);
    sourceCombo.setSelectedId (editedSource + 1, juce::dontSendNotification);
    setTitle (workshopSources[static_cast<size_t> (editedSource)].name);

    transactions.setSource (editedSource);
    rebuildControls();
    refreshConnections();
}

void ModulationWorkshop::refreshConnections()
{
    followProcessor();
    shownLiveState = readGraphLiveState();
    repaintGraph();
}

bool ModulationWorkshop::followProcessor()
{
    // A shape revision that differs from the one the open edit knows means the shape changed
    // elsewhere. The edit is committed, and the drag, paint lane and last painted index are reset,
    // so the mouse gesture stops editing.
    if (transactions.isOpen() && processor.shapeRevision.load() != transactions.getKnownRevision())
    {
        commitEdit();
        dragTarget = -1;
        paintLane = -1;
        lastPaintIndex = -1;
    }

    // An open edit repaints as it goes; outside changes during it are shown as before.
    bool moved = transactions.isOpen();
    // With no edit open, syncHistory answers whether the source moved, and the point controls are
    // brought up to date.
    if (! transactions.isOpen())
    {
        moved = syncHistory();
        updateBreakpointControls();
    }

    undoButton.setEnabled (transactions.canUndo());
    redoButton.setEnabled (transactions.canRedo());

    if (editedSource == kWorkshopSequencerSlot)
        refreshSequencerStep();

    // The first control row is disabled while the LFO's clock parameter reads as a tempo clock.
    if (isLfoSlot (editedSource) && ! controls.empty())
    {
        const auto clock = processor.rawParameterValues[static_cast<size_t> (lfoClockParameter (editedSource))]->load();
        controls.front()->setEnabled (! kest::dsp::isTempoClock (clock));
    }

    refreshRows();
    return moved;
}

ModulationWorkshop::GraphLiveState ModulationWorkshop::readGraphLiveState() const
{
    // The LFO output is indexed by the clamped source, so any source past the LFOs reads the last
    // LFO's output.
    const std::atomic<float>* outputs[] = { &processor.lfo1Value, &processor.lfo2Value, &processor.lfo3Value };
    return { editedSource,
             selectedPoint,
             selectedStep,
             processor.activeVoiceCount.load() > 0,
             processor.sequencerStep.load(),
             processor.slotPositions[static_cast<size_t> (editedSource)].load(),
             outputs[std::clamp (editedSource, 0, kWorkshopLfoCount - 1)]->load() };
}

bool ModulationWorkshop::GraphLiveState::operator== (const GraphLiveState& other) const noexcept
{
    // Floats are compared exactly, so any movement of the play position or the LFO output counts
    // as a change and causes a repaint.
    return source == other.source && selectedPoint == other.selectedPoint && selectedStep == other.selectedStep
           && playing == other.playing && playingStep == other.playingStep
           && kest::dsp::exactlyEquals (position, other.position) && kest::dsp::exactlyEquals (lfoOutput, other.lfoOutput);
}

void ModulationWorkshop::refreshSequencerStep()
{
    const auto stepsValue = processor.rawParameterValues[param::seqSteps]->load();
    // Truncated and clamped, so a value of 0 shows 1 step and a value of 40 shows 32.
    const int steps = std::clamp (kest::dsp::truncateToInteger (stepsValue), 1, kMaxSequencerSteps);

    // A selection beyond the step count is pulled back to the last step, but only while no edit is
    // open. The controls are then rebuilt for that step.
    if (selectedStep >= steps && ! transactions.isOpen())
    {
        selectedStep = steps - 1;
        rebuildControls();
    }

    // stepChosen and stepValueChanged return early while this is set; the setter restores the flag
    // when the method ends.
    const juce::ScopedValueSetter<bool> updating (updatingControls, true);
    // The menu is rebuilt only when the count changed, with ids 1 to steps, so the selection
    // survives ticks.
    if (stepCombo.getNumItems() != steps)
    {
        stepCombo.clear (juce::dontSendNotification);
        for (int step = 1; step <= steps; ++step)
            stepCombo.addItem ("Step " + juce::String (step), step);
    }
    stepCombo.setSelectedId (selectedStep + 1, juce::dontSendNotification);

    // The slider follows the processor's table only when no edit is open, so an ongoing drag is
    // not overwritten.
    if (! transactions.isOpen())
        if (const auto table = processor.loadShapeTable (kWorkshopSequencerSlot))
            stepValueSlider.setValue ((*table)[static_cast<size_t> (selectedStep)], juce::dontSendNotification);
}

void ModulationWorkshop::refreshRows()
{
    // A route source of 0 or below matches no route, so every row is hidden.
    const int routeSource = workshopSources[static_cast<size_t> (editedSource)].routeSource;
    int y = 0;

    for (int route = 0; route < kRouteRows; ++route)
    {
        auto& row = *connectionRows[static_cast<size_t> (route)];
        const auto source = processor.rawParameterValues[static_cast<size_t> (routeFieldParameter (route, RouteField::source))]->load();

        // The route's source parameter is truncated and compared with the edited source's route
        // number.
        if (routeSource > 0 && kest::dsp::truncateToInteger (source) == routeSource)
        {
            row.setVisible (true);
            row.refresh();
            row.setBounds (0, y, kRowWidth, kRowHeight);
            y += kRowPitch;
        }
        else
        {
            // A row that is being hidden first ends any amount edit it has open.
            row.endAmountEdit();
            row.setVisible (false);
        }
    }

    // Three shown rows give a content height of 3 × 68 = 204; with none shown the height stays at
    // 1.
    connectionsContent.setSize (kContentWidth, std::max (y, 1));

    if (editedSource == kWorkshopAmpEnvelopeSlot)
        connectionsHeader.setText ("Amplitude controls the voice", juce::dontSendNotification);
    else
        connectionsHeader.setText (y > 0 ? "CONNECTED KNOBS" : "NO CONNECTIONS YET", juce::dontSendNotification);
}

void ModulationWorkshop::rebuildControls()
{
    // The starter list is rebuilt for each source with ids 1 to kWorkshopStarterCount, which
    // applyStarter receives.
    starterCombo.clear (juce::dontSendNotification);
    const auto starters = getStarterNames (editedSource);
    for (int i = 0; i < kWorkshopStarterCount; ++i)
        starterCombo.addItem (starters[static_cast<size_t> (i)], i + 1);

    // Clearing the list destroys the previous source's control components before the new ones are
    // made.
    controls.clear();

    const bool sequencer = editedSource == kWorkshopSequencerSlot;
    shapeCombo.setVisible (hasShapeTable (editedSource));
    stepCombo.setVisible (sequencer);
    stepValueSlider.setVisible (sequencer);
    stepValueCaption.setVisible (sequencer);

    titleLabel.setText (workshopSources[static_cast<size_t> (editedSource)].title, juce::dontSendNotification);

    // For the sequencer, the rows depend on the selected step, which is why stepChosen rebuilds
    // them.
    for (const auto& row : getWorkshopControlRows (editedSource, selectedStep))
        addControl (row.parameter, row.caption, row.choices);

    const auto texts = getToolTexts (editedSource);
    for (int i = 0; i < kWorkshopToolCount; ++i)
    {
        auto& button = toolButtons[static_cast<size_t> (i)];
        button.setButtonText (texts[static_cast<size_t> (i)]);
        // A tool with empty text has no button on this source.
        button.setVisible (! texts[static_cast<size_t> (i)].isEmpty());
    }

    descriptionLabel.setText (getSourceDescription (editedSource), juce::dontSendNotification);

    updateBreakpointControls();
    // Laid out again, because the set of visible controls may have changed.
    resized();
}

void ModulationWorkshop::addControl (int parameter, const juce::String& caption, const juce::StringArray& choiceNames)
{
    auto control = std::make_unique<WorkshopControl> (processor, parameter, caption, choiceNames);
    control->onEditStart = [this] { beginEdit(); };
    control->onEditEnd = [this] { commitEdit(); };
    // Each control reports its changes through setSetting with the parameter captured when it was
    // added.
    control->onSettingChanged = [this, parameter] (float value) { setSetting (parameter, value); };
    addAndMakeVisible (*control);
    controls.push_back (std::move (control));
}

void ModulationWorkshop::undo()
{
    transactions.undo();
}

void ModulationWorkshop::redo()
{
    transactions.redo();
}

void ModulationWorkshop::shapeChosen()
{
    const int shape = shapeCombo.getSelectedId() - 1;
    // An id of 0, with nothing selected, gives -1 and does nothing.
    if (shape < 0)
        return;

    beginEdit();
    ShapeTable drawing {};
    for (int i = 0; i < kShapeTableSize; ++i)
        drawing[static_cast<size_t> (i)] = basicShape (shape, (double) i / kShapeTableSize, true);
    setDrawing (drawing);
    commitEdit();

    // The menu is set back to "Load shape..." so the same shape can be chosen again.
    shapeCombo.setSelectedId (0, juce::dontSendNotification);
}

void ModulationWorkshop::stepChosen()
{
    // Ignored while refreshSequencerStep is rebuilding the menu.
    if (updatingControls)
        return;

    commitEdit();
    // An id of 0 selects step 0.
    selectedStep = std::max (0, stepCombo.getSelectedId() - 1);
    rebuildControls();
}

void ModulationWorkshop::stepValueChanged()
{
    // Changes that arrive with no edit open, or during a refresh, are ignored; a drag opens the
    // edit through onDragStart.
    if (updatingControls || ! transactions.isOpen())
        return;

    const auto table = processor.loadShapeTable (kWorkshopSequencerSlot);
    if (table == nullptr)
        return;

    auto steps = *table;
    // The selected step is clamped into the table before it is written.
    steps[static_cast<size_t> (std::clamp (selectedStep, 0, kShapeTableSize - 1))] = (float) stepValueSlider.getValue();
    setDrawing (steps);
}

bool ModulationWorkshop::inBreakpointMode() const
{
    return isLfoSlot (editedSource) && processor.readLfoBreakpoints (editedSource).enabled;
}

void ModulationWorkshop::deleteSelectedPoint()
{
    if (! isLfoSlot (editedSource))
        return;

    beginEdit();
    auto contour = processor.readLfoBreakpoints (editedSource);
    // The count is clamped into kMinPoints..kMaxPoints so removeContourPoint works on a valid
    // count.
    const int count = std::clamp (contour.count, kest::Breakpoints::kMinPoints, kest::Breakpoints::kMaxPoints);

    // The first and the last point hold the cycle's ends and are never removed.
    contour.count = count;
    removeContourPoint (contour, selectedPoint);
    // The selection is kept in range after a removal. With points 0..4 and point 3 removed, the
    // count becomes 4 and selection 3 now names the last point. Selecting the first or the last
    // point removes nothing.
    selectedPoint = std::clamp (selectedPoint, 0, contour.count - 1);
    setBreakpoints (contour);
    commitEdit();
    updateBreakpointControls();
}

void ModulationWorkshop::curveChosen()
{
    if (updatingControls || ! isLfoSlot (editedSource))
        return;

    beginEdit();
    auto contour = processor.readLfoBreakpoints (editedSource);

    // The contour may have lost points elsewhere since the selection was last brought in range;
    // a write past its count would land in a slot that must stay zero.
    if (selectedPoint >= 0 && selectedPoint < contour.count)
    {
        auto& point = contour.points[selectedPoint];
        // Step/hold writes kHoldCurve; the other item writes the curve slider's current value.
        point.curve = curveCombo.getSelectedId() == kStepCurveItem ? kest::Breakpoints::kHoldCurve
                                                                    : (float) pointSliders[2].getValue();
        setBreakpoints (contour);
    }

    commitEdit();
}

bool ModulationWorkshop::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Plain means no Shift, Ctrl or Alt is held.
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();

    // Delete is taken only in breakpoint mode; otherwise the key is passed on.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && plain && inBreakpointMode())
    {
        deleteSelectedPoint();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey && plain)
    {
        commitEdit();
        close();
        return true;
    }

    if (mods.isCtrlDown())
    {
        // Uppercased so Ctrl+z and Ctrl+Z match alike. Ctrl+Shift+Z and Ctrl+Y redo, and Ctrl+Z
        // undoes.
        const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
        if (letter == 'Z')
        {
            if (mods.isShiftDown())
                redo();
            else
                undo();
            return true;
        }

        if (letter == 'Y')
        {
            redo();
            return true;
        }
    }

    // Every other key is left to the parent components.
    return false;
}

std::unique_ptr<juce::ComponentTraverser> ModulationWorkshop::createKeyboardFocusTraverser()
{
    // Built each time a traverser is requested, so it holds the current source's controls and the
    // current rows. The children of each control and row keep their own child order.
    std::vector<juce::Component*> order { &sourceCombo, &shapeCombo, &stepCombo };
    for (auto& control : controls)
        for (auto* child : control->getChildren())
            order.push_back (child);
    order.push_back (&stepValueSlider);
    order.insert (order.end(), { &convertButton, &snapCombo, &deletePointButton });
    for (auto& slider : pointSliders)
        order.push_back (&slider);
    order.push_back (&curveCombo);
    for (auto& row : connectionRows)
        for (auto* child : row->getChildren())
            order.push_back (child);
    order.insert (order.end(), { &saveButton, &loadButton, &starterCombo });
    for (auto& button : toolButtons)
        order.push_back (&button);
    order.insert (order.end(), { &undoButton, &redoButton, &doneButton });
    return std::make_unique<WorkshopFocusOrder> (std::move (order));
}
