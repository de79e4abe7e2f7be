#pragma once

#include "editor/controls/Dial.h"
#include "editor/look/OverlayPage.h"
#include "engine/processor/KestProcessor.h"
#include "sounddesign/workshop/WorkshopConnection.h"
#include "sounddesign/workshop/WorkshopControl.h"
#include "sounddesign/workshop/WorkshopSources.h"
#include "sounddesign/workshop/WorkshopTransactions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The full-canvas overlay that edits one modulation source at a time (an LFO, the sequencer or
// an envelope): its graph, its settings, the routes it feeds, and an undo history of its own.
// The editor opens it over everything, gives it the keyboard focus and deletes it after onClose,
// which Done and Escape ask for once the open edit is committed; it never deletes itself. It changes the sound only through parameter gestures and the
// processor's publication functions, and follows changes made elsewhere 24 times a second.
// [message thread]
class ModulationWorkshop final : public juce::Component,
                                 public OverlayPage,
                                 private juce::Timer
{
public:
    static constexpr int kRefreshHz = 24;
    static constexpr int kRouteRows = 12;
    static constexpr int kPointFields = 3;

    // The plotting area's owner; its painting and mouse editing belong to the workshop.
    class Graph;

    // initialSource is a ModulationSlot, clamped to 0 to 6.
    ModulationWorkshop (KestProcessor& processor, int initialSource);
    ~ModulationWorkshop() override;


    void selectSource (int slot);
    int getEditedSource() const noexcept { return editedSource; }

    // The follow-up of the processor and a repaint of the graph, after a source switch, undo and
    // redo; the timer's tick does the same and repaints only what moved.
    void refreshConnections();

    // The plotting rectangle inside the graph, in the graph's coordinates.
    juce::Rectangle<float> getPlotArea() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    // Edit transactions and the history of the edited source.
    WorkshopSnapshot captureSnapshot() const { return transactions.captureSnapshot(); }
    WorkshopSnapshot capturePresetSnapshot() const { return transactions.capturePresetSnapshot(); }
    void beginEdit() { transactions.beginEdit(); }
    void commitEdit() { transactions.commitEdit(); }
    void setSetting (int parameter, float value) { transactions.setSetting (parameter, value); }
    void setDrawing (const ShapeTable& drawing) { transactions.setDrawing (drawing); }
    void setBreakpoints (const kest::Breakpoints& contour) { transactions.setBreakpoints (contour); }
    bool transactionStillValid() { return transactions.transactionStillValid(); }
    bool syncHistory() { return transactions.syncHistory(); }
    void undo();
    void redo();
    void applySnapshot (const WorkshopSnapshot& snapshot) { transactions.applySnapshot (snapshot); }

    // Drawing and contour of an LFO: "To breakpoints" converts at once; "To drawing..." loses
    // detail and so asks first. The answer counts only while the workshop, its source and the
    // sound are those it asked about.
    void toggleContourMode();
    void convertToDrawing (int answer, int askedRevision, int askedSource);
    void updateBreakpointControls();

    // Shows the convert question and calls back with 1 (Convert) or 0 (Cancel), at once or later.
    using ConvertQuestion = std::function<void (std::function<void (int)> answer)>;
    static void askInAlertWindow (juce::Component& asker, std::function<void (int)> answer);
    ConvertQuestion askToConvert = [this] (std::function<void (int)> answer) { askInAlertWindow (*this, std::move (answer)); };

    // The graph: what it shows of the edited source, and the mouse gestures that edit it, each
    // gesture one transaction. kind is 0 for a press, 1 for a drag and 2 for a release.
    void paintGraph (juce::Graphics& g);
    void handleGraphMouse (const juce::MouseEvent& event, int kind);

    // A change of the selected point's time (0), value (1) or curve (2) field.
    void applyNumericPointEdit (int field);

    // One-click reshaping of the edited source (tool button 0 to 5), and the replacement of it by
    // a ready-made setting (starter 1 to 3); each is one undo step.
    void applyTool (int button);
    void applyStarter (int id);

    // Modulation preset files. What a dialog saves, and the sound it may act on, are fixed when
    // it opens; the answer acts only while the workshop edits that same source and sound.
    struct PresetDialogState
    {
        bool save = false;
        int revision = 0;
        int source = 0;
        juce::ValueTree tree;
        juce::String extension;
    };
    void openPresetDialog (bool save);
    PresetDialogState preparePresetDialog (bool save);
    void handlePresetChooserResult (const juce::File& chosen, const PresetDialogState& state);

    // Validates the preset for the edited source and applies it as one undo step; false, with
    // nothing changed, when it does not fit.
    bool applyPresetTree (const juce::ValueTree& tree);

    // Where the preset dialogs' failures are told; a warning box unless replaced.
    std::function<void (const juce::String& message)> showPresetMessage = [] (const juce::String& message) { showPresetWarning (message); };
    static void showPresetWarning (const juce::String& message);

private:
    friend struct ModulationWorkshopTestAccess;

    void timerCallback() override;

    void rebuildControls();
    void addControl (int parameter, const juce::String& caption, const juce::StringArray& choiceNames);
    void placeControls();
    void refreshSequencerStep();
    void refreshRows();

    // What the graph shows that moves without an edit of the source: the selection, the
    // playhead, the playing step and the LFO's output marker.
    struct GraphLiveState
    {
        int source = -1, selectedPoint = 0, selectedStep = 0;
        bool playing = false;
        int playingStep = 0;
        float position = 0.0f, lfoOutput = 0.0f;

        bool operator== (const GraphLiveState& other) const noexcept;
    };

    // Follows the processor's state; true when the source moved outside this workshop or an
    // edit is open.
    bool followProcessor();
    GraphLiveState readGraphLiveState() const;

    void shapeChosen();
    void stepChosen();
    void stepValueChanged();
    void deleteSelectedPoint();
    void curveChosen();
    bool inBreakpointMode() const;
    void repaintGraph();
    juce::String describeGraph() const;

    void paintSequencerFace (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintContourFace (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintDrawingFace (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintEnvelopeFace (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintPlayhead (juce::Graphics& g, juce::Rectangle<float> plot);

    void editContour (const juce::MouseEvent& event, int kind);
    void paintDrawing (const juce::MouseEvent& event, int kind);
    void paintSequencer (const juce::MouseEvent& event, int kind);
    void dragEnvelope (const juce::MouseEvent& event, int kind);
    void endStroke();
    bool strokeStillValid();
    int sequencerStepCount() const;

    std::unique_ptr<Graph> graph;
    KestProcessor& processor;
    int editedSource = 0;
    int selectedStep = 0;
    GraphLiveState shownLiveState;
    juce::ComboBox sourceCombo, shapeCombo, stepCombo, snapCombo, starterCombo;
    juce::TextButton convertButton { "To breakpoints" }, deletePointButton { "Delete point" };
    juce::TextButton saveButton { "Save..." }, loadButton { "Load..." };
    // Dials laid flat, whose arrow-key steps are edits like drags.
    std::array<ui::Dial, kPointFields> pointSliders;
    juce::ComboBox curveCombo;
    int selectedPoint = 0;
    std::unique_ptr<juce::FileChooser> workshopFileChooser;
    juce::TextButton doneButton { "Done" }, undoButton { "Undo" }, redoButton { "Redo" };
    std::array<juce::TextButton, kWorkshopToolCount> toolButtons;
    juce::Label titleLabel, descriptionLabel, connectionsHeader, stepValueCaption;
    ui::Dial stepValueSlider;
    std::vector<std::unique_ptr<WorkshopControl>> controls;
    juce::Component connectionsContent;
    std::array<std::unique_ptr<WorkshopConnection>, kRouteRows> connectionRows;
    juce::Viewport connectionsViewport;
    WorkshopTransactions transactions { processor };
    bool updatingControls = false;
    // The graph's gesture in progress: the breakpoint or envelope node it moves (-1 none), the
    // sequencer lane chosen at the press, the sample or step painted last and its value, the
    // tie state a tie stroke writes, and the envelope's time span and times at the press.
    int dragTarget = -1;
    int paintLane = -1;
    int lastPaintIndex = -1;
    float lastPaintValue = 0.0f;
    float tiePaintValue = 0.0f;
    double envelopeTimeScale = 1.0;
    std::array<float, 4> pressEnvelope {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationWorkshop)
};
