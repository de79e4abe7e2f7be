/*
 * Checks the oscillator selector: its combo box listing B plus whichever of C to F are switched
 * on, the "+" and "-" buttons, the oscillator that wave view B shows, and the status line. Each
 * test sets the four enable parameters through setValueNotifyingHost, as automation would. It then
 * calls tick() and reads the components by ID. Host gestures are captured with HostEventRecorder
 * and compared with a begin, set, end triple. Item IDs follow letter order, from B as 2 up to F as
 * 6, and wave view B reports the item ID minus one.
 */
#include "editor/KestEditor.h"
#include "engine/ParameterIds.h"
#include "support/EditorFixture.h"
#include "support/HostEventRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Event = HostEventRecorder::Event;

// Order matters here: enableOnly pairs index i with the letter 'C' + i, so index 0 is C and index
// 3 is F.
constexpr std::array<int, 4> enables { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled };

class OscillatorSelector : public EditorFixture
{
protected:
    // Switches oscillators C to F as automation would, each letter in the text on.
    void enableOnly (const juce::String& letters)
    {
        for (size_t i = 0; i < enables.size(); ++i)
        {
            auto* parameter = processor.parameterObjects[static_cast<size_t> (enables[i])];
            // For "CE", i = 0 finds 'C' and writes 1, i = 1 misses 'D' and writes 0, i = 2 writes
            // E on and i = 3 writes F off. Every slot is written, so any letter left out is
            // switched off.
            parameter->setValueNotifyingHost (letters.containsChar (static_cast<juce::juce_wchar> ('C' + i)) ? 1.0f : 0.0f);
        }
    }

    juce::ComboBox& selector() { return component<juce::ComboBox> ("oscillatorSelect"); }
    juce::Button& plus() { return component<juce::Button> ("addOscillator"); }
    juce::Button& minus() { return component<juce::Button> ("removeOscillator"); }
    int shown() { return component<WaveView> ("waveB").getSourceIndex(); }
    juce::String status() { return component<juce::Label> ("statusMessage").getText(); }

    // Keeps the text and the ID of every item in list order, so one comparison catches both a
    // wrong label and a wrong ID.
    std::vector<std::pair<juce::String, int>> items()
    {
        std::vector<std::pair<juce::String, int>> result;
        for (int i = 0; i < selector().getNumItems(); ++i)
            result.emplace_back (selector().getItemText (i), selector().getItemId (i));
        return result;
    }

    // The begin and end events carry 0.0f; only the middle set event carries the new value.
    static std::vector<Event> oneGesture (int parameter, float value)
    {
        return { { HostEventRecorder::begin, parameter, 0.0f }, { HostEventRecorder::set, parameter, value }, { HostEventRecorder::end, parameter, 0.0f } };
    }
};
} // namespace

TEST_F (OscillatorSelector, ListsBAndTheEnabledExtrasAndOffersAFreeSlot)
{
    struct Case
    {
        const char* enabled;
        std::vector<std::pair<juce::String, int>> items;
        bool canAdd;
    };
    // "+" is offered while any of C to F is off; only "CDEF" fills every slot and disables it.
    const Case cases[] {
        { "", { { "OSC B", 2 } }, true },
        { "CE", { { "OSC B", 2 }, { "OSC C", 3 }, { "OSC E", 5 } }, true },
        { "F", { { "OSC B", 2 }, { "OSC F", 6 } }, true },
        { "CDEF", { { "OSC B", 2 }, { "OSC C", 3 }, { "OSC D", 4 }, { "OSC E", 5 }, { "OSC F", 6 } }, false },
    };

    openEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enabled);
        enableOnly (c.enabled);
        tick();
        EXPECT_EQ (items(), c.items);
        EXPECT_EQ (plus().isEnabled(), c.canAdd);
        // Enabling extras never moves the selection off B, and "-" stays disabled while B is
        // selected.
        EXPECT_EQ (selector().getSelectedId(), 2);
        EXPECT_FALSE (minus().isEnabled());
    }

    // An editor opened on a sound with extras lists them from the start.
    closeEditor();
    // The enable is set while the editor is closed, so the list has to be built when the editor
    // opens, not from a later change.
    enableOnly ("D");
    openEditor();
    EXPECT_EQ (items(), (std::vector<std::pair<juce::String, int>> { { "OSC B", 2 }, { "OSC D", 4 } }));
}

TEST_F (OscillatorSelector, RemovingAndAddingAreOneHostGestureAndRefillTheFirstFreeSlot)
{
    openEditor();
    enableOnly ("CDEF");
    tick();
    // ID 5 is E, which wave view B shows as source 4.
    selector().setSelectedId (5, juce::sendNotificationSync);
    ASSERT_EQ (shown(), 4);
    EXPECT_TRUE (minus().isEnabled());

    HostEventRecorder host (processor);
    minus().onClick();
    // Removing E writes eEnabled as 0 inside one begin/end gesture and falls back to B (ID 2,
    // source 1). It leaves four items: B, C, D and F.
    EXPECT_EQ (host.events, oneGesture (param::eEnabled, 0.0f));
    EXPECT_EQ (shown(), 1);
    EXPECT_EQ (selector().getSelectedId(), 2);
    EXPECT_EQ (selector().getNumItems(), 4);
    EXPECT_TRUE (plus().isEnabled());
    EXPECT_FALSE (minus().isEnabled());
    EXPECT_EQ (status(), "Oscillator removed. + restores the first available slot with its settings.");

    host.events.clear();
    plus().onClick();
    // E is the only free slot, so "+" brings it back and selects it (ID 5). With all four extras
    // on again, "+" disables itself.
    EXPECT_EQ (host.events, oneGesture (param::eEnabled, 1.0f));
    EXPECT_EQ (shown(), 4);
    EXPECT_EQ (selector().getSelectedId(), 5);
    EXPECT_FALSE (plus().isEnabled());
    EXPECT_EQ (status(), "Oscillator E added. Choose Shape, tune or draw its wave.");

    // With every slot in use "+" has nothing to add.
    host.events.clear();
    plus().onClick();
    EXPECT_TRUE (host.events.empty());
}

TEST_F (OscillatorSelector, MinusWhileBIsShownDoesNothing)
{
    openEditor();
    enableOnly ("C");
    tick();
    ASSERT_EQ (shown(), 1);
    EXPECT_FALSE (minus().isEnabled());

    HostEventRecorder host (processor);
    const auto before = status();
    minus().onClick();
    // The click is ignored outright: no gesture, no status change, and the list still holds B and
    // C.
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (status(), before);
    EXPECT_EQ (selector().getNumItems(), 2);
}

TEST_F (OscillatorSelector, AnOscillatorSwitchedOffElsewhereFallsBackToBAndClosesItsWavetableEditor)
{
    auto& e = openEditor();
    enableOnly ("D");
    tick();
    // ID 4 is D, shown as source 3.
    selector().setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (shown(), 3);

    component<juce::Button> ("expandB").onClick();
    ASSERT_NE (KestEditorTestAccess::drawingOverlay (e), nullptr);

    // Choosing the oscillator on show again leaves its editor open.
    selector().setSelectedId (2, juce::dontSendNotification);
    selector().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_NE (KestEditorTestAccess::drawingOverlay (e), nullptr);
    tick();
    EXPECT_NE (KestEditorTestAccess::drawingOverlay (e), nullptr);

    // D is switched off through its parameter, not through "-".
    processor.parameterObjects[param::dEnabled]->setValueNotifyingHost (0.0f);
    tick();
    EXPECT_EQ (shown(), 1);
    EXPECT_EQ (selector().getSelectedId(), 2);
    EXPECT_EQ (selector().getText(), "OSC B");
    EXPECT_EQ (KestEditorTestAccess::drawingOverlay (e), nullptr);
    // The wave view is back on the canvas, beneath the panels.
    EXPECT_EQ (component<WaveView> ("waveB").getParentComponent(), &KestEditorTestAccess::canvas (e));
}

TEST_F (OscillatorSelector, ChoosingAnotherOscillatorClosesTheMorphPanelButChoosingTheSameKeepsIt)
{
    auto& e = openEditor();
    enableOnly ("C");
    tick();

    component<juce::Button> ("morphB").onClick();
    ASSERT_NE (KestEditorTestAccess::morphPanel (e), nullptr);
    // Same silent-then-notified reselect as above, so the change names the oscillator already
    // shown.
    selector().setSelectedId (3, juce::dontSendNotification);
    selector().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_NE (KestEditorTestAccess::morphPanel (e), nullptr);

    // C is a different oscillator, so the morph panel is deleted and wave view B moves to source
    // 2.
    selector().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (shown(), 2);
    EXPECT_EQ (KestEditorTestAccess::morphPanel (e), nullptr);
}

TEST_F (OscillatorSelector, TheRightPanelShowsTheChosenOscillatorsControls)
{
    openEditor();
    enableOnly ("C");
    tick();
    EXPECT_TRUE (component ("bScan").isVisible());
    EXPECT_FALSE (component ("cScan").isVisible());

    selector().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_FALSE (component ("bScan").isVisible());
    EXPECT_TRUE (component ("cScan").isVisible());
    // C's controls take the exact place of B's rather than a layout of their own.
    EXPECT_EQ (component ("cScan").getBounds(), component ("bScan").getBounds());
}
