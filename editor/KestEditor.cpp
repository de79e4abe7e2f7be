/*
 * Builds the plugin editor on the processor it belongs to. The constructor runs a fixed chain of
 * setUp helpers that add children to the canvas component and give them IDs, tooltips, items and
 * callbacks. It then sizes the window from the processor's stored interface scale and starts the
 * refresh timer. The canvas hands its painting and keyboard focus order back to the editor through
 * callbacks. The destructor keeps the compare slot when no sound has been loaded since comparing
 * began, closes any pending route edit, clears the MIDI learn target and detaches the browser
 * model and the look.
 */
#include "editor/KestEditor.h"

#include "editor/EditorLayout.h"
#include "editor/ReadingOrderTraverser.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/routing/ModulationSource.h"
#include "sounddesign/ShapeNames.h"

namespace
{
// Hover delay in milliseconds before tooltipWindow shows a tip.
constexpr int kTooltipDelayMs = 700;
// Item ID 3 is "1024 samples" in the frame-size list built in setUpOscillatorButtons, whose IDs
// start at 1.
constexpr int kDefaultImportFrameSizeItem = 3;

// The on-screen keyboard: playable range, first key shown, key width.
constexpr int kLowestKey = 24;
constexpr int kHighestKey = 108;
constexpr int kLowestVisibleKey = 36;
constexpr float kKeyWidth = 20.0f;
// Keyboard colours in ARGB; the pressed and hover overlays use the palette accent instead.
constexpr juce::uint32 kWhiteNoteColour = 0xffdddddd;
constexpr juce::uint32 kBlackNoteColour = 0xff222222;
constexpr juce::uint32 kKeyLabelColour = 0xff555555;
constexpr float kMouseOverAlpha = 0.3f;

// Tooltips shared by several controls of the same kind.
constexpr auto kShapeTooltip = "Load a shape into the selected frame or motion source. Drawing and Undo remain available. Expand for frame editing and redo.";
constexpr auto kMorphTooltip = "Draw two endpoints, build a morph and animate it.";
constexpr auto kWarpedTooltip = "Switch between the source waveform and local warped preview. Drawing edits the raw frame.";
constexpr auto kJackTooltip = "Click or right-click to show this source's wires. Drag a modulation cable to a highlighted sound control or oscillator waveform. Set depth in the revealed matrix row. Choose Off in that row to disconnect.";

// The ID is always set; the tooltip only on components that implement SettableTooltipClient, and
// any other component gets none.
void setIdAndTooltip (juce::Component& component, const juce::String& id, const juce::String& tooltip)
{
    component.setComponentID (id);
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component))
        client->setTooltip (tooltip);
}

// Item IDs start at 1, so a box's selected ID minus one is the zero-based index the selector
// callbacks pass on.
void addItems (juce::ComboBox& box, const juce::StringArray& items)
{
    box.addItemList (items, 1);
}
} // namespace

// waveA and waveB are bound to oscillators 0 and 1, and lfoDraw to the first motion source;
// appliedThemeKey records the theme in force at construction.
KestEditor::KestEditor (KestProcessor& owner, juce::File favourites, juce::File userPresets)
    : AudioProcessorEditor (owner),
      processor (owner),
      appliedThemeKey (currentThemeKey()),
      waveA (owner, 0),
      waveB (owner, 1),
      lfoDraw (owner, WaveView::kFirstMotionSource),
      ampEnvelopeView (owner, EnvelopeView::kAmpEnvelope, palette::accent1),
      modEnvelopeView (owner, EnvelopeView::kModEnvelope1, palette::accent3),
      keyboard (owner.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      tooltipWindow (this, kTooltipDelayMs),
      userPresetLibrary (userPresets),
      favoritesStore (favourites)
{
    // The look, constructed before every view, has read the theme file: the palette and the key
    // above are the user's.
    const int storedScale = processor.uiScale.load();

    // Set on the editor, so every child added below inherits this look unless it sets its own.
    setLookAndFeel (&look);

    waveA.setComponentID ("waveA");
    waveB.setComponentID ("waveB");
    lfoDraw.setComponentID ("lfoDraw");
    ampEnvelopeView.setComponentID ("ampEnvelopeView");
    modEnvelopeView.setComponentID ("modEnvelopeView");
    addAndMakeVisible (canvas);
    // The canvas is a keyboard focus container whose traverser orders its children through
    // ReadingOrderTraverser.
    canvas.setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    canvas.onCreateFocusTraverser = [this] { return std::make_unique<ReadingOrderTraverser> (canvas); };
    canvas.addAndMakeVisible (settingsButton);
    setIdAndTooltip (settingsButton, "settingsButton", "Polyphony, pitch-bend range, Panic, processing load, interface size and MIDI assignments");
    canvas.onPaint = [this] (juce::Graphics& g) { paintCanvas (g); };

    // The helpers run in this fixed order. setUpPanels ends with moveControlsIntoPanels and
    // setUpOscillatorSelector, both of which run after createParameterControls here.
    addViewsAndLibraryColumn();
    setUpLibraryList();
    setUpLibraryControls();
    setUpLabels();
    setUpOscillatorButtons();
    setUpSelectors();
    createParameterControls();
    setUpModulationControls();
    setUpKeyboard();
    setUpPanels();
    setUpOverlayOpeners();
    setUpCurrentSound();
    setUpCompare();
    setUpUserSounds();
    setUpShapeMenus();
    setUpWaveViews();
    setUpCablesAndRouting();
    setAccessibleTitles();

    // Nothing has been drawn yet, so there is nothing to undo; the refresh tick enables them.
    for (auto* undo : { &undoA, &undoB, &undoLfo })
        undo->setEnabled (false);

    // The limits run from the 70 to the 125 percent sizes, 966 x 658 to 1725 x 1175; the first
    // size comes from the scale read from the processor above.
    setResizable (true, true);
    const auto smallest = layout::editorSizeForScale (layout::kMinimumScalePercent);
    const auto largest = layout::editorSizeForScale (layout::kMaximumScalePercent);
    setResizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    const auto size = layout::editorSizeForScale (storedScale);
    setSize (size.x, size.y);

    // The check keeps the editor from being registered twice as a theme observer.
    if (! themeObservers.contains (this))
        themeObservers.add (this);
    // The timer drives the periodic refresh, including enabling the undo buttons disabled above.
    startTimerHz (kRefreshHz);
}

KestEditor::~KestEditor()
{
    // The next editor goes on comparing where this one stops, unless a sound was loaded since.
    if (processor.presetLoadCounter.load() == processor.comparePresetLoadCounter)
        storeActiveCompareSlot();

    // Teardown order: leave the theme observers, end any open route-amount gesture, commit the
    // route edit, clear MIDI learn with -1 and stop the timer before members are destroyed.
    themeObservers.remove (this);
    endRouteAmountGesture();
    processor.commitRouteEdit();
    processor.midiLearnTarget.store (-1);
    stopTimer();
    // The browser's model is detached so the list box no longer calls into it once the editor's
    // members go.
    presetBrowser.setModel (nullptr);
    // JUCE requires a LookAndFeel to be released by its components before it is destroyed, and the
    // look is a member of this editor.
    setLookAndFeel (nullptr);
}

// Every view and library column control goes onto the canvas, not the editor, so the canvas
// transform and focus order apply to them.
void KestEditor::addViewsAndLibraryColumn()
{
    for (auto* component : std::initializer_list<juce::Component*> {
             &waveA, &waveB, &lfoDraw, &ampEnvelopeView, &modEnvelopeView, &presetSearch, &presetCategory,
             &importFrameSizeBox, &presetBrowser, &patchTitle, &patchCategoryLabel, &statusMessage, &emptyListLabel,
             &previousPreset, &nextPreset, &savePatch, &openPatch, &importA, &importB, &undoA, &undoB, &undoLfo,
             &warpedA, &warpedB, &keyboard, &morphA, &morphB, &expandA, &expandB, &expandLfo, &lfoSelect,
             &routePage, &envSelect })
        canvas.addAndMakeVisible (component);

    presetCategory.setComponentID ("presetCategory");
    presetSearch.setComponentID ("presetSearch");
    presetBrowser.setComponentID ("presetBrowser");
}

void KestEditor::setUpLibraryControls()
{
    canvas.addAndMakeVisible (presetTag);
    setIdAndTooltip (presetTag, "presetTag", "Filter by sound type, combined with category, search and Favorites.");

    for (auto* button : { &favoritesOnly, &randomPreset, &compareA, &compareB, &copyAtoB })
        canvas.addAndMakeVisible (button);
    setIdAndTooltip (favoritesOnly, "favoritesOnly", "Show starred presets within the current filters.");
    setIdAndTooltip (randomPreset, "randomPreset", "Load a random matching preset; avoids repeating the current sound when possible.");
    setIdAndTooltip (compareA, "compareA", "Compare A: starts as the loaded sound. Edits in each slot are retained.");
    setIdAndTooltip (compareB, "compareB", "Compare B: working copy. Loading another preset resets both slots.");
    setIdAndTooltip (copyAtoB, "copyAtoB", "Replace B with A, then select B. This overwrites the previous B comparison.");
    // The Favorites button stays latched, acting as a filter switch rather than a one-shot action.
    favoritesOnly.setClickingTogglesState (true);

    presetSearch.setTextToShowWhenEmpty ("Search presets...", palette::textDim);
    presetSearch.setFont (makeUiFont (13.0f, false));
}

void KestEditor::setUpLabels()
{
    // Browser rows are 45 high with no outline; the empty-list label shows centred text when no
    // preset matches.
    presetBrowser.setRowHeight (45);
    presetBrowser.setOutlineThickness (0);

    emptyListLabel.setText ("No matching presets", juce::dontSendNotification);
    emptyListLabel.setFont (makeUiFont (12.0f, false));
    emptyListLabel.setColour (juce::Label::textColourId, palette::textDim);
    emptyListLabel.setJustificationType (juce::Justification::centred);

    patchTitle.setComponentID ("patchTitle");
    patchCategoryLabel.setComponentID ("patchCategoryLabel");
    statusMessage.setComponentID ("statusMessage");
    patchTitle.setFont (makeUiFont (22.0f, true));
    patchTitle.setColour (juce::Label::textColourId, palette::text);
    patchCategoryLabel.setFont (makeUiFont (10.0f, true));
    patchCategoryLabel.setColour (juce::Label::textColourId, palette::textDim);
    statusMessage.setFont (makeUiFont (11.0f, false));
    statusMessage.setColour (juce::Label::textColourId, palette::textDim);
    // The starting status text, replaced by reportSoundEdit messages from the drawing views.
    statusMessage.setText ("Draw a waveform. Shape it. Make it move.", juce::dontSendNotification);
}

void KestEditor::setUpOscillatorButtons()
{
    previousPreset.setTooltip ("Previous preset in the filtered library");
    nextPreset.setTooltip ("Next preset in the filtered library");
    savePatch.setComponentID ("savePatch");
    openPatch.setComponentID ("openPatch");
    setIdAndTooltip (morphA, "morphA", kMorphTooltip);
    setIdAndTooltip (morphB, "morphB", kMorphTooltip);
    expandA.setComponentID ("expandA");
    expandB.setComponentID ("expandB");
    expandLfo.setComponentID ("expandLfo");
    canvas.addAndMakeVisible (expandMod);
    canvas.addAndMakeVisible (expandAmp);
    expandMod.setComponentID ("expandMod");
    expandAmp.setComponentID ("expandAmp");

    // Both warped previews start switched on; each click flips the state and passes the button and
    // its view to toggleWarped.
    for (auto* button : { &warpedA, &warpedB })
    {
        button->setClickingTogglesState (true);
        button->setToggleState (true, juce::dontSendNotification);
        button->setTooltip (kWarpedTooltip);
    }
    warpedB.setColour (juce::TextButton::textColourOnId, palette::accent2);
    warpedA.onClick = [this] { toggleWarped (warpedA, waveA); };
    warpedB.onClick = [this] { toggleWarped (warpedB, waveB); };

    addItems (importFrameSizeBox, { "256 samples", "512 samples", "1024 samples", "2048 samples" });
    // The async notification delivers the default selection to any change listener after
    // construction rather than during it.
    importFrameSizeBox.setSelectedId (kDefaultImportFrameSizeItem, juce::sendNotificationAsync);
    importFrameSizeBox.setTooltip ("Samples per frame for WAV/AIFF imports");

    // One status handler is shared by the three drawing views, so their messages all end up in
    // reportSoundEdit.
    const auto status = [this] (const juce::String& text) { reportSoundEdit (text); };
    waveA.onMessage = status;
    waveB.onMessage = status;
    lfoDraw.onMessage = status;
}

void KestEditor::setUpSelectors()
{
    lfoSelect.setComponentID ("lfoSelect");
    addItems (lfoSelect, { "LFO 1", "LFO 2", "LFO 3", "Sequencer" });
    // Each selector's initial choice is set without a notification, so its callback never fires
    // during construction.
    lfoSelect.setSelectedId (1, juce::dontSendNotification);
    lfoSelect.setTooltip ("Select an independent drawable LFO. Each retriggers with the note.");
    // ID 4, "Sequencer", becomes motion source 3, matching the sequencer value the layout uses.
    lfoSelect.onChange = [this] { selectMotionSource (lfoSelect.getSelectedId() - 1); };

    routePage.setComponentID ("routePage");
    addItems (routePage, { "Routes 1 - 4", "Routes 5 - 8", "Routes 9 - 12" });
    routePage.setSelectedId (1, juce::dontSendNotification);
    routePage.onChange = [this] { selectRoutePage (routePage.getSelectedId() - 1); };

    envSelect.setComponentID ("envSelect");
    addItems (envSelect, { "MOD ENVELOPE 1", "MOD ENVELOPE 2" });
    envSelect.setSelectedId (1, juce::dontSendNotification);
    envSelect.onChange = [this] { selectModEnvelope (envSelect.getSelectedId() - 1); };
}

void KestEditor::setUpModulationControls()
{
    canvas.addAndMakeVisible (interactions);
    setIdAndTooltip (interactions, "interactions",
                     "Choose independent C-F sources for A and B. Removed sources fade out; routes resume when re-added. No feedback loops.");
    interactions.setButtonText ("C-F > A/B...");
    interactions.onClick = [this] { toggleInteractionPage(); };

    spectrumView = std::make_unique<SpectrumView> (processor);
    canvas.addAndMakeVisible (*spectrumView);
    // Expanding or collapsing the spectrum view reruns resized so the canvas layout follows.
    spectrumView->onExpandedChange = [this] { resized(); };
    outputMeter = std::make_unique<OutputMeter> (processor);
    canvas.addAndMakeVisible (*outputMeter);
}

void KestEditor::setUpKeyboard()
{
    keyboard.setAvailableRange (kLowestKey, kHighestKey);
    keyboard.setLowestVisibleKey (kLowestVisibleKey);
    keyboard.setKeyWidth (kKeyWidth);
    keyboard.setScrollButtonsVisible (true);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (kWhiteNoteColour));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (kBlackNoteColour));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, palette::accent1);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, palette::accent1.withAlpha (kMouseOverAlpha));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (kKeyLabelColour));
}

// The two panels start hidden (addChildComponent) while their buttons are visible. The
// filter/effects panel sits inside the canvas below the top bar, and the Reese panel covers the
// whole canvas.
void KestEditor::setUpPanels()
{
    filterFxPanel = std::make_unique<FilterFxPanel> (processor);
    canvas.addChildComponent (*filterFxPanel);
    filterFxPanel->setBounds (230, 65, 1134, 770);
    canvas.addAndMakeVisible (filterFxButton);
    filterFxButton.setComponentID ("filterFxButton");

    reesePanel = std::make_unique<ReesePanel>();
    canvas.addChildComponent (*reesePanel);
    reesePanel->setComponentID ("reesePanel");
    reesePanel->setBounds (0, 0, layout::kCanvasWidth, layout::kCanvasHeight);
    canvas.addAndMakeVisible (reeseButton);
    reeseButton.setComponentID ("reeseButton");

    // Runs only after both panels exist, since it moves controls into them.
    moveControlsIntoPanels();
    setUpOscillatorSelector();
}

void KestEditor::setUpShapeMenus()
{
    for (int i = 0; i < kShapeMenuCount; ++i)
    {
        auto& menu = shapeChoices[static_cast<size_t> (i)];
        canvas.addAndMakeVisible (menu);
        setIdAndTooltip (menu, "shapeChoice" + juce::String (i), kShapeTooltip);
        // Only the third menu, the motion source shape, passes true to getShapeNames; the
        // oscillator A and B menus pass false.
        addItems (menu, getShapeNames (i == 2));
        menu.setTextWhenNothingSelected ("Shape...");
    }
}

void KestEditor::setUpCablesAndRouting()
{
    // Each jack's ID carries its index, from cableSource0 upward.
    for (int i = 0; i < kJackCount; ++i)
    {
        auto& jack = cableJacks[static_cast<size_t> (i)];
        canvas.addAndMakeVisible (jack);
        jack.setComponentID ("cableSource" + juce::String (i));
        jack.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        jack.setTooltip (kJackTooltip);
    }

    canvas.addAndMakeVisible (wireOverlay);
    canvas.addAndMakeVisible (showWiring);
    setIdAndTooltip (showWiring, "showWiring",
                     "Show or hide assigned modulation cables. This changes the view only. Wires follow visible knobs; choose another oscillator to see its connections. Dragging a new cable remains available when hidden.");
    showWiring.setClickingTogglesState (true);
    wireOverlay.setComponentID ("wireOverlay");
    wireOverlay.setTooltip ("Click to select; drag up/down for amount; double-click for an exact amount. Right-click for mute, remove and source filter.");
    wireOverlay.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    canvas.addAndMakeVisible (routingUndo);
    canvas.addAndMakeVisible (routingRedo);
    setIdAndTooltip (routingUndo, "routingUndo", "Undo the last routing edit.");
    setIdAndTooltip (routingRedo, "routingRedo", "Redo the last routing edit.");

    canvas.addAndMakeVisible (wireSourceFilter);
    setIdAndTooltip (wireSourceFilter, "wireSourceFilter", "Show wiring from one source. This changes the view only.");
    wireSourceFilter.addItem ("Wires: all sources", 1);
    // Each source's item ID is its index plus one, so the ID minus one gives the source; these IDs
    // stay clear of the all-sources item only while kFirstRoutableSource is at least 1.
    for (int source = kFirstRoutableSource; source <= kLastRoutableSource; ++source)
        wireSourceFilter.addItem (modulationSourceNames[static_cast<size_t> (source)], source + 1);
    wireSourceFilter.setSelectedId (1, juce::dontSendNotification);

    // Runs last in this helper, after the jacks, overlay, undo buttons and source filter exist.
    setUpRoutingReactions();
}

// Titles for accessibility clients, used for controls whose visible text or icon does not name
// them.
void KestEditor::setAccessibleTitles()
{
    previousPreset.setTitle ("Previous preset");
    nextPreset.setTitle ("Next preset");
    compareA.setTitle ("Compare slot A");
    compareB.setTitle ("Compare slot B");
    copyAtoB.setTitle ("Copy slot A to slot B");
    importA.setTitle ("Import wavetable into oscillator A");
    importB.setTitle ("Import wavetable into oscillator B");
    undoA.setTitle ("Undo oscillator A drawing");
    undoB.setTitle ("Undo oscillator B drawing");
    undoLfo.setTitle ("Undo motion shape drawing");
    warpedA.setTitle ("Oscillator A warped preview");
    warpedB.setTitle ("Oscillator B warped preview");
    expandA.setTitle ("Expand oscillator A");
    expandB.setTitle ("Expand oscillator B");
    expandLfo.setTitle ("Expand motion source");
    expandMod.setTitle ("Expand modulation envelope");
    expandAmp.setTitle ("Expand amplitude envelope");
    morphA.setTitle ("Morph oscillator A");
    morphB.setTitle ("Morph oscillator B");
    addOscillator.setTitle ("Add oscillator");
    removeOscillator.setTitle ("Remove oscillator");
    oscillatorSelect.setTitle ("Second oscillator");
    shapeChoices[0].setTitle ("Oscillator A shape");
    shapeChoices[1].setTitle ("Oscillator B shape");
    shapeChoices[2].setTitle ("Motion source shape");
    importFrameSizeBox.setTitle ("Import frame size");
    presetCategory.setTitle ("Category");
    presetTag.setTitle ("Sound type");
    presetSearch.setTitle ("Search presets");
    lfoSelect.setTitle ("Motion source");
    envSelect.setTitle ("Modulation envelope");
    routePage.setTitle ("Route page");
    wireSourceFilter.setTitle ("Wire source filter");
    keyboard.setTitle ("On-screen keyboard");
}

