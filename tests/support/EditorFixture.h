#pragma once

#include "editor/KestEditor.h"
#include "editor/MidiLearnMenu.h"
#include "support/gui/ComponentLookup.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The editor's parts that carry no component ID, for tests.
struct KestEditorTestAccess
{
    static juce::TextButton& previousPreset (KestEditor& e) { return e.previousPreset; }
    static juce::TextButton& nextPreset (KestEditor& e) { return e.nextPreset; }
    static juce::TextButton& importA (KestEditor& e) { return e.importA; }
    static juce::TextButton& importB (KestEditor& e) { return e.importB; }
    static juce::TextButton& undoA (KestEditor& e) { return e.undoA; }
    static juce::TextButton& undoB (KestEditor& e) { return e.undoB; }
    static juce::TextButton& undoLfo (KestEditor& e) { return e.undoLfo; }
    static juce::TextButton& warpedA (KestEditor& e) { return e.warpedA; }
    static juce::TextButton& warpedB (KestEditor& e) { return e.warpedB; }
    static juce::ComboBox& importFrameSizeBox (KestEditor& e) { return e.importFrameSizeBox; }
    static juce::MidiKeyboardComponent& keyboard (KestEditor& e) { return e.keyboard; }
    static ui::Canvas& canvas (KestEditor& e) { return e.canvas; }
    static const TabFocusOutline& tabFocusOutline (KestEditor& e) { return e.tabFocusOutline; }

    // The route boxes' rewrite in progress, as the routing views' refresh sets it.
    static void setSyncingRouteTargets (KestEditor& e, bool syncing) { e.syncingRouteTargets = syncing; }

    // A choice from a parameter's MIDI-learn menu, without showing the menu.
    static void chooseMidiLearnMenuItem (KestEditor& e, int parameterIndex, int item) { e.handleMidiLearnMenuResult (parameterIndex, {}, item); }
    static void chooseMidiLearnMenuItem (KestEditor& e, const MidiLearnMenu& menu, int item)
    {
        e.handleMidiLearnMenuResult (menu.parameterIndex, menu.routes, item);
    }

    // The parameter whose MIDI-learn menu a right click on route r's target box opens.
    static int routeTargetMenuParameter (KestEditor& e, int route) { return e.routeTargetMenuParameter (route); }

    // One run of the refresh timer's tick, without waiting for the timer.
    static void tick (KestEditor& e) { e.timerCallback(); }

    // The overlays that exist only while open, or nullptr.
    static DrawingOverlay* drawingOverlay (KestEditor& e) { return e.drawingOverlay.get(); }
    static ModulationWorkshop* modulationWorkshop (KestEditor& e) { return e.modulationWorkshop.get(); }
    static MorphPanel* morphPanel (KestEditor& e) { return e.morphPanel.get(); }

    // Patch files and the save panel, without the file dialog.
    static void patchFileChosen (KestEditor& e, const juce::File& chosen, bool save, const UserPresetRecord& identity)
    {
        e.handlePatchFileChosen (chosen, save, identity);
    }
    static void wavetableFileChosen (KestEditor& e, const juce::File& chosen, int oscillator, int frameSize)
    {
        e.handleWavetableFileChosen (chosen, oscillator, frameSize);
    }
    static int importFrameSize (KestEditor& e) { return e.importFrameSize(); }
    static void setReplaceQuestion (KestEditor& e, ReplaceQuestion ask) { e.askBeforeReplacing = std::move (ask); }
    static UserSavePanel* userSavePanel (KestEditor& e) { return e.userSavePanel.get(); }
    static void setCurrentName (KestEditor& e, const juce::String& name) { e.currentName = name; }

    // The library column.
    static juce::Label& emptyListLabel (KestEditor& e) { return e.emptyListLabel; }
    static int currentEntry (KestEditor& e) { return e.currentEntry; }
    static bool edited (KestEditor& e) { return e.edited; }
    static const std::vector<int>& visibleEntries (KestEditor& e) { return e.visibleEntries; }
    static const std::vector<LibraryEntry>& libraryEntries (KestEditor& e) { return e.libraryEntries; }
    static juce::String presetCountText (KestEditor& e) { return e.presetCountText(); }

    // The routing views, driven as the mouse and the menus would.
    static void cableGesture (KestEditor& e, int jack, const juce::MouseEvent& event, int kind) { e.handleCableGesture (jack, event, kind); }
    static int modulatableControlAt (KestEditor& e, juce::Point<float> p) { return e.modulatableControlAt (p); }
    static WaveView& waveB (KestEditor& e) { return e.waveB; }
    static int wireAt (KestEditor& e, juce::Point<float> p) { return e.wireAt (p); }
    static bool wireGeometry (KestEditor& e, int route, WireGeometry& out) { return e.wireGeometry (route, out); }
    static juce::String wireLabel (KestEditor& e, int route) { return e.wireLabel (route); }
    static void wireMouse (KestEditor& e, const juce::MouseEvent& event, int kind) { e.handleWireMouse (event, kind); }
    static int selectedRoute (KestEditor& e) { return e.selectedRoute; }
    static PickedRoute pickedRoute (KestEditor& e)
    {
        return { e.selectedRoute, e.draggedRouteSource, e.draggedRouteTarget, e.draggedRouteRevision, false };
    }
    static void wireMenuResult (KestEditor& e, const PickedRoute& picked, int result) { e.handleWireMenuResult (picked, result); }
    static void showRouteAmountPanel (KestEditor& e, int route) { e.showRouteAmountPanel (route); }
    static RouteAmountPanel* routeAmountPanel (KestEditor& e) { return e.routeAmountPopup.get(); }
    static juce::String wireDescription (KestEditor& e) { return e.describeVisibleWires(); }
};

// An editor on a real processor, with HOME pointing at a fresh folder (so the theme file and the
// per-user stores are the test's own) and a favourites file and user-preset folder of its own
// passed to the editor. The theme starts as at process start and is reset again afterwards.
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture()
        : favouritesFile (home.folder().getChildFile ("test-favorites.txt")),
          userPresetFolder (home.folder().getChildFile ("Test User Presets"))
    {
        userPresetFolder.createDirectory();
    }

    ~EditorFixture() override { editor.reset(); }

    KestEditor& openEditor()
    {
        editor = std::make_unique<KestEditor> (processor, favouritesFile, userPresetFolder);
        return *editor;
    }

    void closeEditor() { editor.reset(); }

    void tick() { KestEditorTestAccess::tick (*editor); }

    // The editor's outermost component with the ID that is a T; a missing one ends the test
    // with an exception that names it.
    template <typename T = juce::Component>
    T& component (const juce::String& id)
    {
        if (auto* found = findComponentById<T> (*editor, id))
            return *found;
        throw std::runtime_error ("no component " + id.toStdString());
    }

    // The theme file in the redirected home.
    juce::File themeFile() const;

    const ScopedHomeRedirect home;
    const ScopedThemeReset themeReset;
    juce::File favouritesFile;
    juce::File userPresetFolder;
    KestProcessor processor;
    std::unique_ptr<KestEditor> editor;
};
