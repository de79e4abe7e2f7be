/*
 * Tests the settings overlay against a live processor, with the home folder and theme state
 * wrapped in scoped fixtures. The fixture lays the page out at 1380 by 940 and records each close
 * request and each scale choice. Helpers find children by component ID, pick combo items with a
 * synchronous notification, and click buttons by pumping the message loop. Most tests change
 * processor fields, call refreshSettings, and then read the controls back. The rest drive a
 * control and check what reached the processor, the host, the theme file or the clipboard.
 */
#include "editor/panels/SettingsOverlay.h"
#include "editor/panels/SettingsTexts.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"
#include "library/FactoryPresets.h"
#include "support/ScopedHomeRedirect.h"
#include "support/gui/ComponentLookup.h"
#include "support/gui/ScopedThemeReset.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using Box = juce::Rectangle<int>;

// Counts the host notifications of a changed project that carry no parameter change.
struct HostNotifications final : juce::AudioProcessorListener
{
    // Parameter changes are ignored. Only a change flagged as non-parameter state, with no
    // parameter-info or program change, is counted, so a settings choice shows up as exactly one
    // count.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged && ! details.parameterInfoChanged && ! details.programChanged)
            ++count;
    }
    int count = 0;
};

class SettingsOverlayTest : public ::testing::Test
{
protected:
    SettingsOverlayTest()
    {
        // Setting the bounds triggers the layout. Every expected rectangle in
        // FourteenControlsAtTheirPlaces assumes this 1380 by 940 size.
        page.setBounds (0, 0, 1380, 940);
        page.onClose = [this] { ++closes; };
        page.onScaleChosen = [this] (int percent) { chosenScales.add (percent); };
    }

    template <typename T = juce::Component>
    T& child (const juce::String& id)
    {
        // A missing ID throws with the ID in the message, so the test fails with a readable error
        // instead of dereferencing null.
        if (auto* found = findComponentById<T> (page, id))
            return *found;
        throw std::runtime_error ("no component " + id.toStdString());
    }

    juce::ComboBox& box (const juce::String& id) { return child<juce::ComboBox> (id); }
    juce::Button& button (const juce::String& id) { return child<juce::Button> (id); }

    // The synchronous notification runs the combo's change handler before the next expectation.
    // That is what separates a user choice from a refresh, which the tests expect to call no
    // handler.
    static void choose (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }

    // A button's click as the user makes it; the framework delivers it as a posted message.
    static void click (juce::Button& b)
    {
        b.triggerClick();
        // The 20 ms dispatch loop delivers the posted click. Without it, the button's handler has
        // not run by the time the test checks its effect.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    juce::StringArray itemTexts (const juce::String& id)
    {
        juce::StringArray texts;
        auto& b = box (id);
        for (int i = 0; i < b.getNumItems(); ++i)
            texts.add (b.getItemText (i));
        return texts;
    }

    // Declaration order builds these two guards before the processor and page, and destroys them
    // after. Whatever the page writes, such as the theme file read in
    // ThemeAndAccentAreAppliedAndRemembered, therefore happens inside their scope.
    const ScopedHomeRedirect home;
    const ScopedThemeReset themeReset;
    KestProcessor processor;
    // The page holds the processor passed to it, so it is declared after the processor and
    // destroyed first.
    SettingsOverlay page { processor };
    int closes = 0;
    juce::Array<int> chosenScales;
};
} // namespace

TEST_F (SettingsOverlayTest, FourteenControlsAtTheirPlaces)
{
    struct Case
    {
        const char* id;
        Box bounds;
    };
    const Case cases[] {
        { "closeSettings", { 968, 110, 88, 30 } },       { "settingsScale", { 440, 226, 100, 32 } },
        { "settingsTheme", { 626, 226, 180, 32 } },      { "settingsAccent", { 914, 226, 142, 32 } },
        { "settingsPolyphony", { 846, 315, 210, 30 } },  { "settingsPitchBend", { 846, 353, 210, 30 } },
        { "settingsPanic", { 326, 392, 172, 28 } },      { "settingsMappings", { 326, 509, 500, 34 } },
        { "removeMapping", { 838, 509, 218, 34 } },      { "cancelLearning", { 326, 556, 180, 32 } },
        { "clearMappings", { 518, 556, 180, 32 } },      { "copySystemInfo", { 872, 638, 184, 28 } },
        { "settingsAudioStatus", { 322, 698, 734, 26 } },
    };
    EXPECT_EQ (page.getComponentID(), "settingsPanel");
    EXPECT_TRUE (page.getWantsKeyboardFocus());
    // The table below names thirteen children. The fourteenth is the learn status label, which
    // LearnStatusAndCancel reaches by child index 13.
    EXPECT_EQ (page.getNumChildComponents(), 14);
    for (auto* c : page.getChildren())
        EXPECT_TRUE (c->isVisible()) << c->getComponentID();
    for (const auto& c : cases)
        EXPECT_EQ (child (c.id).getBounds(), c.bounds) << c.id;

    EXPECT_EQ (button ("settingsPanic").getButtonText(), "Panic / stop notes");
    EXPECT_EQ (button ("removeMapping").getButtonText(), "Remove selected");
    EXPECT_EQ (button ("clearMappings").getButtonText(), "Clear MIDI mappings");
    EXPECT_EQ (button ("cancelLearning").getButtonText(), "Cancel MIDI Learn");
    EXPECT_EQ (button ("copySystemInfo").getTooltip(),
               "Copy version, build, host detection, OS and audio details for a bug report. Nothing is sent or saved.");
    EXPECT_TRUE (box ("settingsTheme").getTooltip().startsWith ("Appearance only."));
}

TEST_F (SettingsOverlayTest, ChoiceListsAndTheirStartingSelections)
{
    EXPECT_EQ (itemTexts ("settingsPolyphony"), juce::StringArray ({ "1 note", "2 notes", "4 notes", "8 notes" }));
    EXPECT_EQ (itemTexts ("settingsScale"), juce::StringArray ({ "70%", "85%", "100%", "115%", "125%" }));
    const auto bends = itemTexts ("settingsPitchBend");
    ASSERT_EQ (bends.size(), 24);
    EXPECT_EQ (bends[0], "+/- 1 semitone");
    EXPECT_EQ (bends[23], "+/- 24 semitones");
    // Item IDs are the values themselves: the 24th pitch-bend item has ID 24 and the fourth
    // polyphony item has ID 8. The same holds for the scale percentages.
    EXPECT_EQ (box ("settingsPitchBend").getItemId (23), 24);
    EXPECT_EQ (box ("settingsPolyphony").getItemId (3), 8);
    EXPECT_EQ (itemTexts ("settingsTheme").size(), 8);
    EXPECT_EQ (itemTexts ("settingsAccent").size(), 6);

    EXPECT_EQ (box ("settingsPolyphony").getSelectedId(), 8);
    EXPECT_EQ (box ("settingsPitchBend").getSelectedId(), 2);
    EXPECT_EQ (box ("settingsScale").getSelectedId(), 100);
    // The theme and accent IDs are list index plus one, so ID 1 is theme index 0. A selected ID of
    // 0 always means nothing is selected.
    EXPECT_EQ (box ("settingsTheme").getSelectedId(), 1);
    EXPECT_EQ (box ("settingsMappings").getSelectedId(), 0);
    EXPECT_EQ (box ("settingsMappings").getTextWhenNothingSelected(), "No MIDI assignments");
    EXPECT_FALSE (button ("removeMapping").isEnabled());
    EXPECT_FALSE (button ("clearMappings").isEnabled());
    EXPECT_FALSE (button ("cancelLearning").isEnabled());
}

TEST_F (SettingsOverlayTest, ACustomSizeShowsAsTextAndAChosenSizeAsksTheEditor)
{
    // 92 is not one of 70, 85, 100, 115 or 125. The combo therefore selects nothing (ID 0) and
    // shows the value as custom text.
    processor.uiScale = 92;
    page.refreshSettings();
    EXPECT_EQ (box ("settingsScale").getSelectedId(), 0);
    EXPECT_EQ (box ("settingsScale").getText(), "92% (custom)");
    EXPECT_TRUE (chosenScales.isEmpty()) << "a refresh is no choice";

    choose (box ("settingsScale"), 100);
    EXPECT_EQ (chosenScales, juce::Array<int> ({ 100 }));

    processor.uiScale = 115;
    page.refreshSettings();
    EXPECT_EQ (box ("settingsScale").getSelectedId(), 115);
    // Selecting 115 through a refresh must not call onScaleChosen, so the list still holds only
    // the single 100 chosen by hand.
    EXPECT_EQ (chosenScales.size(), 1);
}

TEST_F (SettingsOverlayTest, PolyphonyAndPitchBendReachTheProcessorAndTellTheHostOnce)
{
    HostNotifications host;
    processor.addListener (&host);

    // Each user choice stores into the processor's atomic and raises exactly one non-parameter
    // host notification. Choosing polyphony 1 and then bend 12 brings the count to 1 and then 2.
    choose (box ("settingsPolyphony"), 1);
    EXPECT_EQ (processor.maxPolyphony.load(), 1);
    EXPECT_EQ (host.count, 1);

    choose (box ("settingsPitchBend"), 12);
    EXPECT_EQ (processor.pitchBendRange.load(), 12);
    EXPECT_EQ (host.count, 2);

    // The page's own refresh is no choice and tells no one.
    processor.maxPolyphony = 4;
    page.refreshSettings();
    EXPECT_EQ (box ("settingsPolyphony").getSelectedId(), 4);
    EXPECT_EQ (host.count, 2);
    processor.removeListener (&host);
}

TEST_F (SettingsOverlayTest, MappingsAreListedCountedAndRemoved)
{
    const int cutoff = findParameterRow ("filter1Cutoff");
    const int gain = findParameterRow ("gain");
    const int aScan = findParameterRow ("aScan");
    // A mapping packs channel times 128 plus the CC number. For example, 16 * 128 + 7 = 2055 is
    // listed as CC 7 on channel 16, and 3 * 128 + 0 is CC 0 on channel 3.
    processor.midiMapping[static_cast<size_t> (cutoff)] = 1 * 128 + 74;
    processor.midiMapping[static_cast<size_t> (gain)] = 16 * 128 + 7;
    processor.midiMapping[static_cast<size_t> (aScan)] = 3 * 128 + 0;
    page.refreshSettings();

    auto& list = box ("settingsMappings");
    ASSERT_EQ (list.getNumItems(), 3);
    // List item IDs are the parameter row plus one, so row 0 does not collide with ID 0, which
    // stands for no selection.
    EXPECT_EQ (list.getItemText (list.indexOfItemId (cutoff + 1)),
               juce::String (parameterTable[static_cast<size_t> (cutoff)].name) + "  /  CC 74  /  ch 1");
    EXPECT_EQ (list.getItemText (list.indexOfItemId (gain + 1)), "Output dB  /  CC 7  /  ch 16");
    EXPECT_EQ (list.getItemId (0), std::min ({ cutoff, gain, aScan }) + 1) << "in parameter order";
    EXPECT_EQ (list.getSelectedItemIndex(), 0);
    EXPECT_TRUE (page.getDescription().startsWith ("3 assignments saved with this project."));
    EXPECT_TRUE (button ("removeMapping").isEnabled());
    EXPECT_TRUE (button ("clearMappings").isEnabled());

    // A mapping learned meanwhile is listed at the next refresh, and the selection stays.
    list.setSelectedId (gain + 1, juce::dontSendNotification);
    // 2 * 128 + 1 = 257 maps the noise parameter to CC 1 on channel 2. The refresh must add it
    // while keeping the hand-set selection on gain.
    processor.midiMapping[static_cast<size_t> (findParameterRow ("noise"))] = 2 * 128 + 1;
    page.refreshSettings();
    EXPECT_EQ (list.getNumItems(), 4);
    EXPECT_EQ (list.getSelectedId(), gain + 1);

    // Removing the selected parameter that is also waiting to learn ends the learn.
    processor.midiLearnTarget = gain;
    click (button ("removeMapping"));
    EXPECT_EQ (processor.midiMapping[static_cast<size_t> (gain)].load(), -1);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    EXPECT_EQ (list.getNumItems(), 3);
    EXPECT_EQ (list.getSelectedItemIndex(), 0) << "the first item when the selected one is gone";

    // Another parameter's learn survives a removal.
    processor.midiLearnTarget = gain;
    list.setSelectedId (cutoff + 1, juce::dontSendNotification);
    click (button ("removeMapping"));
    EXPECT_EQ (processor.midiLearnTarget.load(), gain);
    EXPECT_TRUE (page.getDescription().startsWith ("2 assignments saved with this project."));

    // Clearing resets every mapping slot and the learn target to -1, empties the list and disables
    // both mapping buttons.
    click (button ("clearMappings"));
    for (const auto& mapping : processor.midiMapping)
        ASSERT_EQ (mapping.load(), -1);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    EXPECT_EQ (list.getNumItems(), 0);
    EXPECT_EQ (list.getSelectedId(), 0);
    EXPECT_EQ (list.getTextWhenNothingSelected(), "No MIDI assignments");
    EXPECT_FALSE (button ("clearMappings").isEnabled());
    EXPECT_FALSE (button ("removeMapping").isEnabled());
}

TEST_F (SettingsOverlayTest, LearnStatusAndCancel)
{
    // The status label is reached by child index 13, the last of the fourteen children.
    auto& status = *dynamic_cast<juce::Label*> (page.getChildComponent (13));
    EXPECT_EQ (status.getText(), "Right-click a sound control to learn a new assignment.");

    // While a learn is pending, the status names the target parameter and enables the cancel
    // button.
    processor.midiLearnTarget = findParameterRow ("gain");
    page.refreshSettings();
    EXPECT_EQ (status.getText(), "Waiting for a MIDI CC: Output dB");
    ASSERT_TRUE (button ("cancelLearning").isEnabled());
    click (button ("cancelLearning"));
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    EXPECT_EQ (status.getText(), "Right-click a sound control to learn a new assignment.");
    EXPECT_FALSE (button ("cancelLearning").isEnabled());
}

TEST_F (SettingsOverlayTest, StatusLinesFollowTheProcessor)
{
    auto& status = child<juce::Label> ("settingsAudioStatus");
    // 37.25 is shown with one decimal as 37.2%. At 100.0 the status text turns from the text
    // colour to accent1.
    processor.cpuLoadPercent = 37.25f;
    processor.activeVoiceCount = 3;
    processor.lastBlockSize = 256;
    page.refreshSettings();
    EXPECT_EQ (status.getText(), "Processing load: 37.2%   /   Active notes: 3   /   Block: 256 samples");
    EXPECT_EQ (status.findColour (juce::Label::textColourId), palette::text);

    processor.cpuLoadPercent = 100.0f;
    page.refreshSettings();
    EXPECT_EQ (status.findColour (juce::Label::textColourId), palette::accent1);

    // A sample rate of 0 reads as a stopped engine. Once it is 44100, the description shows the
    // rate with the 32-sample latency.
    EXPECT_TRUE (page.getDescription().contains ("Audio engine is not running."));
    processor.runningSampleRate = 44100.0;
    page.refreshSettings();
    EXPECT_TRUE (page.getDescription().contains ("Sample rate: 44100 Hz   /   Latency: 32 samples.")) << page.getDescription();
    // The same 448-preset line appears in the TEST below, where factoryLineText is given the
    // factory preset count plus 6.
    EXPECT_TRUE (page.getDescription().endsWith ("Up to 6 oscillators / 4x oversampling / 448 factory presets."));
}

TEST_F (SettingsOverlayTest, TheTimerWorksOnlyWhileThePageIsVisible)
{
    // While the page is hidden, timerCallback leaves every control alone: polyphony stays at its
    // initial 8 and the load at 0.0%. Once the page is shown, the same processor values come
    // through.
    page.setVisible (false);
    processor.maxPolyphony = 2;
    processor.cpuLoadPercent = 50.0f;
    page.timerCallback();
    EXPECT_EQ (box ("settingsPolyphony").getSelectedId(), 8);
    EXPECT_TRUE (child<juce::Label> ("settingsAudioStatus").getText().startsWith ("Processing load: 0.0%"));

    page.setVisible (true);
    page.timerCallback();
    EXPECT_EQ (box ("settingsPolyphony").getSelectedId(), 2);
    EXPECT_TRUE (child<juce::Label> ("settingsAudioStatus").getText().startsWith ("Processing load: 50.0%"));
}

TEST_F (SettingsOverlayTest, ThemeAndAccentAreAppliedAndRemembered)
{
    // Theme ID 3 sets theme index 2, and accent ID 5 sets accent index 4. The theme file stores
    // both indices separated by a space, "2 4".
    choose (box ("settingsTheme"), 3);
    EXPECT_EQ (currentThemeIndex, 2);
    choose (box ("settingsAccent"), 5);
    EXPECT_EQ (currentThemeIndex, 2);
    EXPECT_EQ (currentAccentIndex, 4);
    EXPECT_EQ (uiThemeFile().loadFileAsString(), "2 4");
}

TEST_F (SettingsOverlayTest, CopySystemInfoPutsTheReportOnTheClipboard)
{
    // The clipboard is seeded with other text first, so the later match proves the click wrote the
    // processor's report.
    juce::SystemClipboard::copyTextToClipboard ("something else");
    click (button ("copySystemInfo"));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), processor.getSystemInfoText());
    EXPECT_EQ (button ("copySystemInfo").getButtonText(), "Copied");
}

TEST_F (SettingsOverlayTest, EscapeAndCloseAskToHideThePage)
{
    // Escape is consumed and asks to close, while a plain 'q' is not consumed. The close button
    // then makes the second request, so closes is 2.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.keyPressed (juce::KeyPress ('q')));
    click (button ("closeSettings"));
    EXPECT_EQ (closes, 2);

    // With no onClose handler set, Escape is still reported as handled.
    page.onClose = nullptr;
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (SettingsOverlayTest, TabVisitsEveryControlInPageOrderAndStaysOnThePage)
{
    // With an assignment and a pending learn, so that no button is disabled.
    processor.midiMapping[0] = 1 * 128 + 1;
    processor.midiLearnTarget = 0;
    page.refreshSettings();

    EXPECT_TRUE (page.isKeyboardFocusContainer());
    juce::StringArray visited;
    // The traverser also yields grandchildren, such as parts of a combo box. Each one must stay
    // under the page, but only direct children are recorded. The expected twelve IDs leave out the
    // two status labels.
    for (auto* c : page.createKeyboardFocusTraverser()->getAllComponents (&page))
    {
        EXPECT_TRUE (page.isParentOf (c));
        if (c->getParentComponent() == &page)
            visited.add (c->getComponentID());
    }
    EXPECT_EQ (visited, juce::StringArray ({ "closeSettings", "settingsScale", "settingsTheme", "settingsAccent",
                                             "settingsPolyphony", "settingsPitchBend", "settingsPanic", "settingsMappings",
                                             "removeMapping", "cancelLearning", "clearMappings", "copySystemInfo" }))
        << visited.joinIntoString (", ");
}

TEST (SettingsTexts, NumbersAndPluralsAsShown)
{
    // The count text does not switch to the singular for 1.
    EXPECT_EQ (settings::assignmentCountText (1), "1 assignments saved with this project");
    EXPECT_EQ (settings::engineLineText (0.0, 32), "Audio engine is not running");
    EXPECT_EQ (settings::engineLineText (-1.0, 32), "Audio engine is not running");
    EXPECT_EQ (settings::engineLineText (48000.0, 32), "Sample rate: 48000 Hz   /   Latency: 32 samples");
    EXPECT_EQ (settings::engineLineText (192000.0, 32), "Sample rate: 192000 Hz   /   Latency: 32 samples");
    EXPECT_EQ (settings::factoryLineText (static_cast<int> (getFactoryPresets().size()) + 6),
               "Up to 6 oscillators / 4x oversampling / 448 factory presets");
    // 99.96 rounds to 100.0 in the text, yet isOverloaded is false. The colour threshold compares
    // the raw value against 100.
    EXPECT_EQ (settings::audioStatusText (99.96f, 0, 0), "Processing load: 100.0%   /   Active notes: 0   /   Block: 0 samples");
    EXPECT_FALSE (settings::isOverloaded (99.96f)) << "the colour follows the value, not its rounded text";
    EXPECT_TRUE (settings::isOverloaded (100.0f));
}

TEST_F (SettingsOverlayTest, PanicReleasesTheKeyboardAndSilencesTheEngineAfterItsFade)
{
    constexpr int kBlock = 512;
    // 0.003 s * 48000 Hz = 144 samples.
    constexpr int kFadeSamples = 144; // 3 ms at 48 kHz
    processor.prepareToPlay (48000.0, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    processor.keyboardState.noteOn (1, 60, 0.8f);
    // Four blocks of 512 give the held note 2048 samples to produce output before the panic.
    for (int block = 0; block < 4; ++block)
        processor.processBlock (buffer, midi);
    ASSERT_GT (buffer.getMagnitude (0, 0, kBlock), 0.0f);

    // The click releases the keyboard note at once and only raises resetRequested. The audio side
    // acts on the flag in its next block.
    click (button ("settingsPanic"));
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
    EXPECT_TRUE (processor.resetRequested.load());

    // The next block clears the flag, fades out over the first 144 samples, and leaves both
    // channels silent for the remaining 368.
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (processor.resetRequested.load());
    EXPECT_GT (buffer.getMagnitude (0, 0, kFadeSamples), 0.0f) << "a fade, not a click";
    EXPECT_EQ (buffer.getMagnitude (0, kFadeSamples, kBlock - kFadeSamples), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, kFadeSamples, kBlock - kFadeSamples), 0.0f);
    processor.releaseResources();
}
