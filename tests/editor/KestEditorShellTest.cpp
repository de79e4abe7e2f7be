/*
 * Checks the editor shell as a whole: window size against the stored interface scale, component
 * IDs and their bounds, starting captions and selections, and relayout after selector changes. It
 * also covers theme painting, the on-screen keyboard reaching the engine, cleanup on close,
 * accessibility titles and keyboard focus order. Bounds are in the coordinates of the 1380 by 940
 * canvas, which the editor scales and centres with a transform. Tests that need a peer, for
 * keyboard events, focus or accessibility, add the editor to the desktop first.
 */
#include "editor/EditorLayout.h"
#include "editor/KestEditor.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "engine/routing/ModulationSource.h"
#include "support/AllocationCounter.h"
#include "support/gui/ComponentLookup.h"
#include "support/gui/ComponentSnapshot.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Box = juce::Rectangle<int>;

// Every ID the shell gives its components (the route targets and mute buttons come with the
// parameter controls).
juce::StringArray shellIds()
{
    juce::StringArray ids { "settingsButton", "savePatch", "openPatch", "presetCategory", "presetTag",
                            "favoritesOnly", "randomPreset", "presetSearch", "presetBrowser", "compareA",
                            "compareB", "copyAtoB", "morphA", "morphB", "expandA", "expandB", "expandLfo",
                            "expandMod", "expandAmp", "lfoSelect", "envSelect", "routePage", "interactions",
                            "filterFxButton", "reeseButton", "oscillatorSelect", "addOscillator",
                            "removeOscillator", "routingUndo", "routingRedo", "wireOverlay", "showWiring",
                            "wireSourceFilter", "waveA", "waveB", "lfoDraw", "patchTitle",
                            "patchCategoryLabel", "statusMessage", "filterFxPanel", "reesePanel",
                            "closeReese", "spectrumView", "outputMeter" };
    // Adds shapeChoice0 to 2 and cableSource0 to 15 to the fixed list.
    for (int i = 0; i < 3; ++i)
        ids.add ("shapeChoice" + juce::String (i));
    for (int i = 0; i < 16; ++i)
        ids.add ("cableSource" + juce::String (i));
    return ids;
}

void chooseItem (juce::ComboBox& box, int itemId)
{
    // A synchronous notification makes the box's change handler run before this returns, so any
    // relayout is done when the test reads bounds.
    box.setSelectedId (itemId, juce::sendNotificationSync);
}

juce::AccessibilityHandler* handlerOf (juce::Component& component)
{
    return component.getAccessibilityHandler();
}

// A left-button press on the keyboard at a point of its own.
void pressKey (juce::MidiKeyboardComponent& keyboard, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    // Builds a press by hand: left button down, the point used both as position and as mouse-down
    // position, one click, not dragged. The keyboard is both the event component and the
    // originator.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, &keyboard, &keyboard, now, at, now, 1, false);
    // mouseDown is called directly rather than through the peer, so no real mouse input is needed.
    keyboard.mouseDown (press);
}
} // namespace

using EditorShell = EditorFixture;

TEST_F (EditorShell, OpensAtTheStoredInterfaceSize)
{
    struct Case
    {
        int scale, width, height;
    };
    // Size is the canvas size times the scale percentage, so 70 gives 966 by 658 and 125 gives
    // 1725 by 1175. The stored scale keeps its value.
    for (const auto& c : { Case { 70, 966, 658 }, Case { 100, 1380, 940 }, Case { 125, 1725, 1175 } })
    {
        processor.uiScale = c.scale;
        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.width) << c.scale;
        EXPECT_EQ (e.getHeight(), c.height) << c.scale;
        EXPECT_EQ (processor.uiScale.load(), c.scale);
        closeEditor();
    }
}

TEST_F (EditorShell, ResizingStoresTheScaleAndCentresTheCanvas)
{
    auto& e = openEditor();
    auto& canvas = KestEditorTestAccess::canvas (e);

    e.setSize (1725, 1175);
    // 1725 by 1175 is 125% on both axes, so 125 is stored and the canvas transform scales by 1.25.
    EXPECT_EQ (processor.uiScale.load(), 125);
    EXPECT_NEAR (canvas.getTransform().mat00, 1.25f, 1e-6f);

    e.setSize (966, 658);
    EXPECT_EQ (processor.uiScale.load(), 70);

    e.setSize (1600, 940);
    // 1600 by 940 fits at 100% by height. The spare 220 px of width is split, shifting the canvas
    // by 110 px, while its own bounds keep the canvas size.
    EXPECT_EQ (processor.uiScale.load(), 100);
    EXPECT_EQ (canvas.getTransform(), juce::AffineTransform::translation (110.0f, 0.0f));
    EXPECT_EQ (canvas.getBounds(), Box (0, 0, 1380, 940));

    // No size, no scale: neither the stored scale nor the canvas's transform moves.
    processor.uiScale = 90;
    e.setSize (0, 0);
    EXPECT_EQ (processor.uiScale.load(), 90);
    EXPECT_EQ (canvas.getTransform(), juce::AffineTransform::translation (110.0f, 0.0f));
}

TEST_F (EditorShell, EveryComponentIdIsFoundOnceAtItsPlace)
{
    auto& e = openEditor();
    // findComponentsById returns every match, so a duplicate fails the check as surely as an
    // absence.
    for (const auto& id : shellIds())
        EXPECT_EQ (findComponentsById (e, id).size(), 1u) << id;

    EXPECT_EQ (component ("settingsButton").getBounds(), Box (1000, 20, 107, 30));
    EXPECT_EQ (component ("presetBrowser").getBounds(), Box (9, 270, 198, 575));
    EXPECT_EQ (component ("wireOverlay").getBounds(), Box (0, 0, 1380, 940));
    EXPECT_EQ (component ("cableSource0").getBounds(), Box (1188, 491, 24, 24));
    EXPECT_EQ (component ("spectrumView").getBounds(), Box (1238, 873, 126, 51));
    EXPECT_EQ (KestEditorTestAccess::keyboard (e).getBounds(), Box (230, 873, 882, 51));

    auto& filterFx = component ("filterFxPanel");
    EXPECT_FALSE (filterFx.isVisible());
    // The filter+fx page exists from the start but is hidden, and it sits to the right of the
    // library column.
    EXPECT_EQ (filterFx.getBounds(), Box (230, 65, 1134, 770));

    auto& reese = component ("reesePanel");
    EXPECT_FALSE (reese.isVisible());
    EXPECT_EQ (reese.getBounds(), Box (0, 0, 1380, 940));
    auto& done = component<juce::Button> ("closeReese");
    EXPECT_EQ (done.getParentComponent(), &reese);
    // Reese's Done button is a child of the Reese page, not of the canvas.
    EXPECT_EQ (done.getBounds(), Box (852, 298, 88, 30));

    component<juce::Button> ("reeseButton").triggerClick();
    // triggerClick posts the click; the loop lets it run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (reese.isVisible());
    done.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (reese.isVisible());

    component<juce::Button> ("filterFxButton").triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (filterFx.isVisible());
    // Escape hides the filter+fx page synchronously, unlike the posted button clicks.
    EXPECT_TRUE (filterFx.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (filterFx.isVisible());
}

TEST_F (EditorShell, CaptionsTooltipsAndStartingSelections)
{
    auto& e = openEditor();
    EXPECT_EQ (component<juce::Button> ("settingsButton").getButtonText(), "Settings");
    EXPECT_EQ (component<juce::Button> ("interactions").getButtonText(), "C-F > A/B...");
    EXPECT_EQ (component<juce::Button> ("copyAtoB").getButtonText(), "A>B");
    EXPECT_EQ (component<juce::Label> ("statusMessage").getText(), "Draw a waveform. Shape it. Make it move.");
    EXPECT_EQ (component<juce::ComboBox> ("lfoSelect").getText(), "LFO 1");
    EXPECT_EQ (component<juce::ComboBox> ("envSelect").getText(), "MOD ENVELOPE 1");
    EXPECT_EQ (component<juce::ComboBox> ("routePage").getText(), "Routes 1 - 4");
    // There are 15 items, and the last one, at index 14, is "Mod envelope 2".
    EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getNumItems(), 15);
    EXPECT_EQ (component<juce::ComboBox> ("wireSourceFilter").getItemText (14), "Mod envelope 2");
    EXPECT_EQ (component<juce::ComboBox> ("shapeChoice0").getItemText (2), "Saw");
    EXPECT_EQ (component<juce::ComboBox> ("shapeChoice2").getItemText (2), "Ramp up");
    // The second shape box shows no text at start.
    EXPECT_EQ (component<juce::ComboBox> ("shapeChoice1").getText(), "");
    EXPECT_EQ (component<juce::Button> ("randomPreset").getTooltip(),
               "Load a random matching preset; avoids repeating the current sound when possible.");
    EXPECT_EQ (KestEditorTestAccess::previousPreset (e).getTooltip(), "Previous preset in the filtered library");

    for (auto* undo : { &KestEditorTestAccess::undoA (e), &KestEditorTestAccess::undoB (e), &KestEditorTestAccess::undoLfo (e) })
        EXPECT_FALSE (undo->isEnabled());

    auto& frameSize = KestEditorTestAccess::importFrameSizeBox (e);
    // Item 3 is "1024 samples".
    EXPECT_EQ (frameSize.getSelectedId(), 3);
    EXPECT_EQ (frameSize.getText(), "1024 samples");

    auto& warped = KestEditorTestAccess::warpedA (e);
    auto& waveA = component<WaveView> ("waveA");
    EXPECT_TRUE (warped.getToggleState());
    warped.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Switching to "Raw" also stops wave view A from showing the warped form.
    EXPECT_EQ (warped.getButtonText(), "Raw");
    EXPECT_FALSE (waveA.showWarped);

    auto& interactions = component<juce::Button> ("interactions");
    interactions.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The button's caption changes when it is toggled.
    EXPECT_EQ (interactions.getButtonText(), "A/B + sources");
}

TEST_F (EditorShell, SelectorsLayTheEditorOutAgain)
{
    openEditor();
    auto& lfoDraw = component<WaveView> ("lfoDraw");
    EXPECT_EQ (lfoDraw.getBounds(), Box (966, 560, 202, 101));

    chooseItem (component<juce::ComboBox> ("lfoSelect"), 4);
    // Item 4 widens the LFO view from 202 to 278, gives it source index -4 and renames the first
    // cable jack "Sequencer".
    EXPECT_EQ (lfoDraw.getBounds(), Box (966, 560, 278, 101));
    EXPECT_EQ (lfoDraw.getSourceIndex(), -4);
    EXPECT_EQ (component ("cableSource0").getTitle(), "Sequencer");

    chooseItem (component<juce::ComboBox> ("envSelect"), 2);
    EXPECT_EQ (component ("cableSource1").getTitle(), "Mod envelope 2");

    chooseItem (component<juce::ComboBox> ("routePage"), 2);
    // On route page 2, only jacks 8 to 11 of jacks 4 to 15 are visible; jacks 0 to 3 are not
    // checked.
    for (int jack = 4; jack < 16; ++jack)
        EXPECT_EQ (component ("cableSource" + juce::String (jack)).isVisible(), jack >= 8 && jack <= 11) << jack;
    EXPECT_EQ (component ("cableSource8").getBounds(), Box (244, 741, 24, 24));
    EXPECT_EQ (component ("cableSource11").getBounds(), Box (808, 789, 24, 24));
}

TEST_F (EditorShell, CanvasPaintsTheThemeAndFollowsThemeChanges)
{
    // With no theme file, the editor opens on its default theme.
    ASSERT_FALSE (themeFile().exists());
    auto& first = openEditor();

    const ComponentSnapshot dark (first);
    // A tolerance of 0 demands the exact colour.
    EXPECT_TRUE (dark.pixelIs (10, 880, juce::Colour (0xff11171e), 0));
    EXPECT_TRUE (dark.pixelIs (1372, 470, juce::Colour (0xff0c1015), 0));
    const juce::Colour outline (0xff293440);
    // Accepts the outline colour on the given line or one pixel to either side across it, so a
    // line drawn a pixel off still counts.
    auto outlineNear = [&] (int x, int y, bool vertical)
    {
        for (int d = -1; d <= 1; ++d)
            if (dark.pixelAt (vertical ? x + d : x, vertical ? y : y + d) == outline)
                return true;
        return false;
    };
    for (const int y : { 5, 60, 300, 930 })
        EXPECT_TRUE (outlineNear (215, y, true)) << "y " << y;
    for (const int x : { 5, 220, 700, 1375 })
        EXPECT_TRUE (outlineNear (x, 64, false)) << "x " << x;

    // A second editor on the same processor exists before the theme changes, so both must follow
    // the change.
    KestEditor second (processor, favouritesFile, userPresetFolder);
    saveUiTheme (1, 0, true);
    for (auto* e : { &first, &second })
        EXPECT_TRUE (ComponentSnapshot (*e).pixelIs (10, 880, juce::Colour (0xffeeeeee), 0));
    // Saving the theme also writes the theme file.
    EXPECT_EQ (themeFile().loadFileAsString(), "1 0");

    // The same theme again does nothing: the look keeps a colour set on it since.
    first.getLookAndFeel().setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    // themeChanged with an unchanged theme leaves the look as it is, so the red set by hand
    // survives.
    first.themeChanged();
    EXPECT_EQ (first.getLookAndFeel().findColour (juce::TextButton::buttonColourId), juce::Colours::red);
}

TEST_F (EditorShell, KeyboardPressSoundsInTheEngineWithoutAllocating)
{
    constexpr int kBlock = 512;
    // prepareToPlay has to come before any processBlock call.
    processor.prepareToPlay (48000.0, kBlock);
    // The keyboard plays only where it is the topmost component of a window, as in a host.
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    auto& keyboard = KestEditorTestAccess::keyboard (e);

    pressKey (keyboard, keyboard.getRectangleForKey (60).getCentre());
    // The press reached processor.keyboardState as note 60 on channel 1.
    ASSERT_TRUE (processor.keyboardState.isNoteOn (1, 60));

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    // The MIDI buffer's storage is reserved before the counter starts, so that reservation is not
    // counted.
    midi.ensureSize (256);
    std::size_t allocations = 0;
    {
        // The counter covers only the first block, the one that starts the note.
        const kest::test::AllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations = counter.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (processor.activeVoiceCount.load(), 0);
    for (int block = 0; block < 4; ++block)
        processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, kBlock), 0.0f);
    // releaseResources pairs with the earlier prepareToPlay.
    processor.releaseResources();
}

TEST_F (EditorShell, ClosingEndsAPendingMidiLearn)
{
    openEditor();
    processor.midiLearnTarget = 5;
    closeEditor();
    // Closing the editor resets a pending learn target to -1.
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
}

TEST_F (EditorShell, OpenCloseStress)
{
    for (int round = 0; round < 20; ++round)
    {
        auto& e = openEditor();
        // Each round uses a different width, from 1380 to 1399, so layout runs at slightly
        // different scales before tick and close.
        e.setSize (1380 + round, 940);
        tick();
        closeEditor();
    }
    // Every editor made in the loop has left the theme observers.
    EXPECT_TRUE (themeObservers.isEmpty());
}

TEST_F (EditorShell, ViewsAndUncaptionedButtonsHaveAccessibleTitles)
{
    // Accessibility clients reach only components in a window.
    auto& e = openEditor();
    e.addToDesktop (0);
    for (const auto& id : { "waveA", "waveB", "lfoDraw", "cableSource0", "cableSource4", "wireOverlay" })
    {
        auto* handler = handlerOf (component (id));
        ASSERT_NE (handler, nullptr) << id;
        EXPECT_TRUE (handler->getTitle().isNotEmpty()) << id;
    }
    EXPECT_EQ (component ("waveA").getTitle(), "Oscillator A waveform");
    EXPECT_EQ (component ("lfoDraw").getTitle(), "LFO 1 shape");
    EXPECT_EQ (component ("cableSource2").getTitle(), "Macro 1");
    // Reads the first route's source parameter as a raw float and truncates it to an index into
    // modulationSourceNames; jack 4 must carry that name.
    const auto route1Source = static_cast<int> (processor.rawParameterValues[static_cast<size_t> (routeSourceParameters[0])]->load());
    EXPECT_EQ (component ("cableSource4").getTitle(), juce::String (modulationSourceNames[static_cast<size_t> (route1Source)]));

    int envelopes = 0;
    // Only direct children of the canvas are counted, and exactly two envelope views must sit
    // there.
    for (auto* child : KestEditorTestAccess::canvas (e).getChildren())
        if (auto* view = dynamic_cast<EnvelopeView*> (child))
        {
            ++envelopes;
            ASSERT_NE (handlerOf (*view), nullptr);
            EXPECT_TRUE (handlerOf (*view)->getTitle().isNotEmpty());
        }
    EXPECT_EQ (envelopes, 2);

    EXPECT_EQ (KestEditorTestAccess::previousPreset (e).getTitle(), "Previous preset");
    EXPECT_EQ (KestEditorTestAccess::nextPreset (e).getTitle(), "Next preset");
    EXPECT_EQ (KestEditorTestAccess::importA (e).getTitle(), "Import wavetable into oscillator A");
    for (auto* button : { &KestEditorTestAccess::undoA (e), &KestEditorTestAccess::undoLfo (e), &KestEditorTestAccess::warpedB (e) })
        EXPECT_TRUE (button->getTitle().isNotEmpty());

    // The painted canvas is passed over; its controls are not.
    auto* canvasHandler = handlerOf (KestEditorTestAccess::canvas (e));
    ASSERT_NE (canvasHandler, nullptr);
    // An ignored handler hides the canvas itself from accessibility clients, while its children
    // stay reachable.
    EXPECT_TRUE (canvasHandler->isIgnored());
}

TEST_F (EditorShell, TabVisitsTheTopBarLeftToRight)
{
    auto& e = openEditor();
    auto& canvas = KestEditorTestAccess::canvas (e);
    // Uses the canvas's own traverser, so the order tested is the one the canvas defines.
    auto traverser = canvas.createKeyboardFocusTraverser();
    ASSERT_NE (traverser, nullptr);

    juce::Component* current = &KestEditorTestAccess::previousPreset (e);
    juce::StringArray visited;
    for (int step = 0; step < 9; ++step)
    {
        current = traverser->getNextComponent (current);
        ASSERT_NE (current, nullptr);
        // Next preset has no ID, so its title goes into the list instead.
        visited.add (current->getComponentID().isNotEmpty() ? current->getComponentID() : current->getTitle());
    }
    // Starting from the previous preset button, nine steps visit the top bar in this order.
    EXPECT_EQ (visited.joinIntoString (" "),
               "wireSourceFilter showWiring compareA compareB copyAtoB Next preset settingsButton savePatch openPatch");

    // The library column comes first, the bottom row with the keyboard last.
    const auto all = traverser->getAllComponents (&canvas);
    ASSERT_FALSE (all.empty());
    EXPECT_EQ (all.front()->getComponentID(), "presetCategory");
    const auto position = [&all] (const juce::Component* c) { return std::find (all.begin(), all.end(), c) - all.begin(); };
    const auto keyboard = position (&KestEditorTestAccess::keyboard (e));
    // position returns the list size when find fails, so this check proves the keyboard is in the
    // list.
    EXPECT_LT (keyboard, static_cast<long> (all.size()));
    for (const auto* id : { "openPatch", "expandB", "interactions", "expandAmp", "lfoSelect", "routePage", "filterFxButton" })
        EXPECT_LT (position (&component (id)), keyboard) << id;
    // Oscillator A's controls come before B's, and the amp expand button comes before the envelope
    // selector.
    EXPECT_LT (position (&component ("expandA")), position (&component ("expandB")));
    EXPECT_LT (position (&component ("expandAmp")), position (&component ("envSelect")));
}

TEST_F (EditorShell, TabKeyOutlinesTheFocusedControlAndAClickDoesNot)
{
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    auto& previous = KestEditorTestAccess::previousPreset (e);
    // Focus set by grabKeyboardFocus, not by Tab, so no outline is expected yet.
    previous.grabKeyboardFocus();
    // The 50 ms loop lets the focus-change messages run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_TRUE (previous.hasKeyboardFocus (false));

    const auto& outline = KestEditorTestAccess::tabFocusOutline (e);
    EXPECT_EQ (outline.outlinedComponent(), nullptr);

    // handleKeyPress returns true when the key was used.
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto& wireFilter = component ("wireSourceFilter");
    EXPECT_TRUE (wireFilter.hasKeyboardFocus (false));
    EXPECT_EQ (outline.outlinedComponent(), &wireFilter);

    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Shift+Tab moves focus back to the previous preset button, and the outline follows it.
    EXPECT_EQ (outline.outlinedComponent(), &previous);

    // Focus that a click moves shows no outline.
    component ("compareA").grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (outline.outlinedComponent(), nullptr);
}
