#pragma once

#include "editor/TabFocusOutline.h"
#include "editor/controls/Canvas.h"
#include "editor/controls/MidiComboBox.h"
#include "editor/controls/ParameterControl.h"
#include "editor/library/FavoritesStore.h"
#include "editor/library/LibraryEntry.h"
#include "editor/library/LibraryFilter.h"
#include "editor/library/PatchFiles.h"
#include "editor/library/PatchIdentity.h"
#include "editor/library/UserPresetLibrary.h"
#include "editor/look/Look.h"
#include "editor/monitor/OutputMeter.h"
#include "editor/monitor/SpectrumView.h"
#include "editor/panels/FilterFxPanel.h"
#include "editor/panels/ReesePanel.h"
#include "editor/panels/SettingsOverlay.h"
#include "editor/panels/UserSavePanel.h"
#include "editor/theme/ThemeObserver.h"
#include "engine/processor/KestProcessor.h"
#include "sounddesign/CableJack.h"
#include "sounddesign/CableLayer.h"
#include "sounddesign/envelope/EnvelopeView.h"
#include "sounddesign/morph/MorphPanel.h"
#include "sounddesign/wave/WaveView.h"
#include "sounddesign/wavetable/DrawingOverlay.h"
#include "sounddesign/wavetable/WavetableImport.h"
#include "sounddesign/workshop/ModulationWorkshop.h"
#include "sounddesign/routing/PickedRoute.h"
#include "sounddesign/routing/RouteAmountPanel.h"
#include "sounddesign/routing/WireGeometry.h"
#include "engine/routing/RouteFields.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// The instrument's editor: one canvas of 1380 x 940 that carries every control, panel and
// overlay, scaled as a whole into the host's window. It coordinates; the views, panels and
// controls are classes of their own. Message thread only.
class KestEditor final : public juce::AudioProcessorEditor,
                         public ui::ThemeObserver,
                         private juce::Timer,
                         public juce::ListBoxModel
{
public:
    static constexpr int kRefreshHz = 24;
    static constexpr int kJackCount = 16;
    static constexpr int kShapeMenuCount = 3;
    static constexpr int kRouteCount = 12;
    // From here on the parameters live on the filter and effects page.
    static constexpr int kFirstFilterFxParameter = 288;

    // Empty files select the per-user defaults for the favourites file and the preset folder.
    KestEditor (KestProcessor& processor, juce::File favouritesFile, juce::File userPresetFolder);
    ~KestEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void themeChanged() override;

    // The library list: one row per visible entry.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::String getNameForRow (int row) override;

private:
    friend struct KestEditorTestAccess;

    // Construction, in order (KestEditor.cpp).
    void addViewsAndLibraryColumn();
    void setUpLibraryControls();
    void setUpLabels();
    void setUpOscillatorButtons();
    void setUpSelectors();
    void createParameterControls();
    void setUpModulationControls();
    void setUpKeyboard();
    void setUpPanels();
    void setUpShapeMenus();
    void setUpCablesAndRouting();
    void setAccessibleTitles();

    // The control factory (KestEditorControls.cpp).
    void createChoiceBox (int index);
    void createParameterControl (int index);
    void bindRouteSource (ui::MidiComboBox& box, int index);
    void createRouteRows();
    void moveControlsIntoPanels();
    int routeTargetMenuParameter (int route) const;

    // The MIDI-learn menu of a parameter's control (KestEditorMidiLearn.cpp).
    void showMidiLearnMenu (int parameterIndex, juce::Component* control);
    void handleMidiLearnMenuResult (int parameterIndex, const std::vector<PickedRoute>& routes, int result);

    // The right-hand oscillator panel's choice of B to F, "+" and "-" (KestEditorOscillators.cpp).
    void setUpOscillatorSelector();
    bool extraOscillatorEnabled (int oscillator) const;
    void refreshOscillatorSelector();
    void selectOscillator (int oscillator);
    void addExtraOscillator();
    void removeExtraOscillator();

    // Reactions of the editor's own selectors (KestEditorReactions.cpp).
    void selectMotionSource (int motionSource);
    void selectModEnvelope (int envelope);
    void selectRoutePage (int page);
    void toggleInteractionPage();
    void toggleWarped (juce::TextButton& button, WaveView& view);
    void showStatus (const juce::String& text);

    // The library column: entries, choices and the filtered list (KestEditorLibrary.cpp).
    void setUpLibraryList();
    void fillCategoryChoice();
    void rebuildCategoryList();
    void rebuildPresetList();
    LibraryFilter currentFilter() const;
    void toggleFavorite (const LibraryEntry& entry, bool add);
    void followStores();

    // Loading entries and the current sound's identity (KestEditorSoundIdentity.cpp).
    void setUpCurrentSound();
    void loadLibraryEntry (int position);
    void stepPreset (int step);
    void loadRandomPreset();
    void identifyPatch();
    juce::String patchIdentity() const;
    void markCleanState();
    void updatePatchTitle();
    void takeSoundAsClean();
    void reportSoundEdit (const juce::String& text);
    void followNewSound();
    void followIdentityChange();
    void followEdits (bool changed);

    // A/B comparison; the slots live in the processor (KestEditorCompare.cpp).
    void setUpCompare();
    void resetCompareSlots();
    void storeActiveCompareSlot();
    void selectCompareSlot (int slot);
    void updateCompareButtons();
    void copyCompareAToB();

    // The wave views' shape menus and undo buttons (KestEditorWaveViews.cpp).
    void setUpWaveViews();
    void enableWaveUndoButtons();

    // The "Import" buttons: a file dialog, then the chosen file into the oscillator; an empty
    // file is a cancelled dialog (KestEditorWaveViews.cpp).
    void importWavetable (int oscillator);
    void handleWavetableFileChosen (const juce::File& chosen, int oscillator, int frameSize);
    // Samples per frame as "importFrameSizeBox" chooses them.
    int importFrameSize() const;

    // Patch files and user presets (KestEditorUserSounds.cpp).
    void setUpUserSounds();
    void choosePatchFile (bool save);
    void handlePatchFileChosen (const juce::File& chosen, bool save, const UserPresetRecord& identity);
    void showUserSavePanel();
    void storeUserVariation();

    // The canvas's own drawing (KestEditorCanvas.cpp).
    void paintCanvas (juce::Graphics& g);
    // The visible and total entries of the library, as the canvas shows them.
    juce::String presetCountText() const;

    // Layout (KestEditorLayout.cpp).
    void scaleCanvas();
    void placeFixedComponents();
    void placeParameterControls();
    void placeJacks();
    void placeRouteRows();
    juce::String jackSourceName (int jack) const;
    void refreshJackTitles();

    // Panels and overlays: which opener closes, hides or deletes which (KestEditorOverlays.cpp).
    void setUpOverlayOpeners();
    void closeOverlays();
    void openModulationWorkshop (int slot);
    void openDrawingOverlay (WaveView& view);
    void openMorphPanel (WaveView& view);
    void openSettings();
    void showReesePanel();
    void showFilterFxPanel();
    void deleteMorphPanel();
    void hideAll (std::initializer_list<juce::Component*> panels);
    void bringOverlayToFront (juce::Component& overlay, bool giveFocus);
    void returnFocusTo (juce::Component& opener);
    juce::Component& workshopOpener (int slot);

    // Routing views: target boxes and routing buttons, cables, wires and the amount panel
    // (sounddesign/routing/KestEditorRouting*.cpp).
    void setUpRouteTargets();
    void setUpRoutingReactions();
    void applyRouteTargetChoice (int route);
    void syncRouteTargets();
    void refreshRoutingButtons();
    void stepRoutingHistory (bool redo);
    void toggleRouteMute (int route);
    void followRouting();
    float routeValue (int route, RouteField field) const;
    int routeDestination (int route) const;
    int jackSource (int jack) const;
    // The control of a destination while it is on show; a cable's target must also be enabled.
    const ParameterControl* shownControl (int parameter) const;
    const ParameterControl* destinationControl (int parameter) const;
    juce::Rectangle<float> canvasBoundsOf (const juce::Component& component) const;
    void handleCableGesture (int jack, const juce::MouseEvent& e, int kind);
    int modulatableControlAt (juce::Point<float> p) const;
    void drawPendingWire (juce::Graphics& g, juce::Point<float> end, float alpha, float width) const;
    void paintCableDrag (juce::Graphics& g) const;
    bool wireGeometry (int route, WireGeometry& out) const;
    void paintWires (juce::Graphics& g);
    int wireAt (juce::Point<float> p) const;
    void handleWireMouse (const juce::MouseEvent& e, int kind);
    void showWireMenu (int route);
    void handleWireMenuResult (const PickedRoute& picked, int result);
    void setWireSourceFilter (int source);
    void wiringToggled();
    bool draggedRouteStillValid() const;
    void endRouteAmountGesture();
    void showRouteAmountPanel (int route);
    // The text of a wire's label: route number and source, the depth while selected, the mute.
    juce::String wireLabel (int route) const;
    juce::String describeVisibleWires() const;

    // [message thread] The refresh tick and its steps (KestEditorTick.cpp).
    void timerCallback() override;
    void refreshVoiceModeText();
    void followInterfaceScale();
    void announceLearnedController();
    void repaintLiveViews();
    bool refreshParameterControls (int learnTarget);
    void enableClockedRateDials();

    KestProcessor& processor;
    ui::Look look;
    int appliedThemeKey = 0;
    ui::Canvas canvas;
    std::unique_ptr<SpectrumView> spectrumView;
    std::unique_ptr<OutputMeter> outputMeter;
    WaveView waveA, waveB, lfoDraw;
    EnvelopeView ampEnvelopeView, modEnvelopeView;
    // One control per parameter: a dial for a continuous one, a choice box for a stepped one.
    std::array<std::unique_ptr<ParameterControl>, kNumParameters> parameterControls;
    std::array<std::unique_ptr<ui::MidiComboBox>, kNumParameters> choiceBoxes;
    // After the controls, so they let go of the boxes before the boxes go.
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> customAttachments;
    juce::TextEditor presetSearch;
    juce::ComboBox presetTag;
    juce::TextButton favoritesOnly { "Favorites" }, randomPreset { "Random" };
    juce::TextButton compareA { "A" }, compareB { "B" }, copyAtoB { "A>B" };
    juce::ComboBox presetCategory;
    juce::ComboBox importFrameSizeBox;
    juce::ComboBox lfoSelect, routePage, envSelect;
    std::array<juce::ComboBox, kShapeMenuCount> shapeChoices;
    juce::ComboBox oscillatorSelect;
    juce::TextButton addOscillator { "+" }, removeOscillator { "-" };
    // Bit i: oscillator C + i was enabled when the selector was last rebuilt; -1 until the first.
    int enabledOscillatorBits = -1;
    std::array<ui::MidiComboBox, kRouteCount> routeTargets;
    // Set while the route boxes are rewritten from the parameters, so those selections do not
    // act as the user's.
    bool syncingRouteTargets = false;
    juce::TextButton interactions;
    bool showInteractionPage = false;
    int selectedMotionSource = 0;
    int routePageIndex = 0;
    int selectedModEnvelope = 0;
    std::array<CableJack, kJackCount> cableJacks;
    // The sources the jacks' titles name; -1 before the first naming.
    std::array<int, kJackCount> titledJackSources = [] { std::array<int, kJackCount> none; none.fill (-1); return none; }();
    CableLayer wireOverlay;
    juce::TextButton showWiring { "Show wiring" };
    juce::ComboBox wireSourceFilter;
    juce::TextButton routingUndo { "Undo" }, routingRedo { "Redo" };
    std::array<juce::TextButton, kRouteCount> routeMutes;
    // The amount panel, made at its first opening and kept.
    std::unique_ptr<RouteAmountPanel> routeAmountPopup;
    // The cable being dragged from a jack: its source (0 for none), the destination under its
    // end, where it started, where it is and where the press was, in canvas coordinates.
    int cableDragSource = 0;
    int highlightedTarget = -1;
    juce::Point<float> cableDragStart, cableDragEnd, cablePressPoint;
    // The selected wire and what its route was when it was picked.
    int selectedRoute = -1;
    int draggedRouteSource = 0;
    int draggedRouteTarget = -1;
    int draggedRouteRevision = 0;
    int hoveredTarget = -1;
    float depthDragStartY = 0.0f;
    float depthDragStartValue = 0.0f;
    // The depth parameter whose host gesture a wire drag holds open; null when none is open.
    juce::RangedAudioParameter* depthGestureParameter = nullptr;
    juce::ListBox presetBrowser { "Preset library", this };
    juce::Label patchTitle, patchCategoryLabel, statusMessage;
    juce::Label emptyListLabel;
    juce::TextButton previousPreset { "<" }, nextPreset { ">" };
    juce::TextButton savePatch { "Save patch" }, openPatch { "Open patch" };
    juce::TextButton importA { "Import" }, importB { "Import" };
    juce::TextButton undoA { "Undo" }, undoB { "Undo" }, undoLfo { "Undo" };
    juce::TextButton warpedA { "Warped" }, warpedB { "Warped" };
    juce::TextButton expandA { "Expand" }, expandB { "Expand" }, expandLfo { "Expand" }, expandMod { "Expand" }, expandAmp { "Expand" };
    juce::TextButton filterFxButton { "FILTER + FX" }, settingsButton { "Settings" };
    juce::TextButton morphA { "Morph..." }, morphB { "Morph..." }, reeseButton { "Reese..." };
    juce::MidiKeyboardComponent keyboard;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<ReesePanel> reesePanel;
    std::unique_ptr<FilterFxPanel> filterFxPanel;
    std::unique_ptr<SettingsOverlay> settingsOverlay;
    // Overlays that exist only while open; each is deleted before the views it shows.
    std::unique_ptr<DrawingOverlay> drawingOverlay;
    std::unique_ptr<ModulationWorkshop> modulationWorkshop;
    std::unique_ptr<MorphPanel> morphPanel;
    // Where the wave view that the wavetable editor shows sat among the canvas's children, so it
    // goes back beneath the panels and the wire layer, not above them.
    int drawingViewOrder = -1;
    std::vector<LibraryEntry> libraryEntries;
    std::vector<int> visibleEntries;
    UserPresetLibrary userPresetLibrary;
    FavoritesStore favoritesStore;
    // The built-in and factory entries at the front of libraryEntries; the user's follow.
    int factoryEntryCount = 0;
    // The sound identity, shape revision and parameter values when the current sound last
    // counted as unchanged.
    juce::String cleanIdentity;
    PatchIdentityProperties cleanIdentityProperties;
    // Ticks since the stores on disk were last re-read.
    int refreshTicks = 0;
    // Set while the list re-selects the current row, which must not load it again.
    bool rebuildingList = false;
    bool edited = false;
    // The library position of the current sound, -1 when it has none.
    int currentEntry = 0;
    int cleanRevision = 0;
    std::array<float, kNumParameters> cleanValues {};
    // The title and the category line: the current sound's.
    juce::String currentName, currentCategory;
    std::unique_ptr<UserSavePanel> userSavePanel;
    // The running file dialog; a new request replaces it.
    std::unique_ptr<juce::FileChooser> fileChooser;
    // Asks before a patch replaces a file the dialog did not ask about; tests answer it themselves.
    ReplaceQuestion askBeforeReplacing = askInAlertWindow;
    TabFocusOutline tabFocusOutline { canvas };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestEditor)
};
