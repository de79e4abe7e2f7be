/*
 * Builds the settings page and keeps it in step with the processor. The constructor fills the
 * choice boxes, wires the buttons and labels, sets a fixed Tab order and starts a timer. On each
 * tick while the page is visible, refreshSettings copies the processor's atomics into the controls
 * without notifications. It rebuilds the MIDI assignment list only when the mappings changed, and
 * repaints only when the painted text lines changed. User choices flow the other way: each handler
 * checks the selected ID, then writes a processor atomic or the theme, and polyphony and pitch
 * bend also tell the host. Mapping buttons edit the processor's MIDI map and refresh the page at
 * once.
 */
#include "editor/panels/SettingsOverlay.h"

#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/panels/PanelCaption.h"
#include "editor/panels/SettingsTexts.h"
#include "editor/theme/ThemeFile.h"
#include "editor/theme/ThemeState.h"
#include "editor/theme/ThemeTables.h"
#include "engine/ParameterTable.h"
#include "library/FactoryPreset.h"
#include "library/FactoryPresets.h"

#include <algorithm>
#include <array>

namespace
{
// Dims the editor behind the page without hiding it.
constexpr float kSettingsDimmingAlpha = 0.72f;
// Used for both status labels.
constexpr float kLabelFontHeight = 12.0f;

// The frame spans x 300 to 1080 and y 90 to 850. The rules are inset to 326 and 1056 to match the
// caption column.
const juce::Rectangle<int> kSettingsFrame { 300, 90, 780, 760 };

constexpr int kRuleLeft = 326;
constexpr int kRuleRight = 1056;
// Each rule sits 11 or 12 pixels above a section heading: 186 above INTERFACE at 198, 276 above
// AUDIO / PERFORMANCE at 287, 440 above MIDI CONTROLLER at 452, and 628 above AUDIO INFORMATION at
// 640.
constexpr std::array<int, 4> kRuleY { 186, 276, 440, 628 };

const std::array<PanelCaption, 15> kSettingsCaptions { {
    { "SETTINGS", { 326, 109, 580, 32 }, 22.0f, true, &ThemePalette::text },
    { "INTERFACE", { 326, 198, 340, 22 }, 12.0f, true, &ThemePalette::accent1 },
    { "Interface size", { 326, 229, 110, 26 }, 14.0f, false, &ThemePalette::text },
    { "Theme", { 560, 229, 62, 26 }, 14.0f, false, &ThemePalette::text },
    { "Colours", { 824, 229, 88, 26 }, 14.0f, false, &ThemePalette::text },
    { "AUDIO / PERFORMANCE", { 326, 287, 540, 23 }, 12.0f, true, &ThemePalette::accent2 },
    { "Maximum polyphony", { 326, 316, 400, 28 }, 14.0f, false, &ThemePalette::text },
    { "Pitch-bend range", { 326, 354, 400, 28 }, 14.0f, false, &ThemePalette::text },
    { "Lower polyphony reduces CPU for dense chords.", { 510, 393, 540, 23 }, 12.0f, false, &ThemePalette::textDim },
    { "Mono modes still play one note. Lowering the limit can cut held notes.", { 326, 418, 730, 18 }, 11.0f, false, &ThemePalette::textDim },
    { "MIDI CONTROLLER", { 326, 452, 450, 23 }, 12.0f, true, &ThemePalette::accent4 },
    { "AUDIO INFORMATION", { 326, 640, 700, 23 }, 12.0f, true, &ThemePalette::accent2 },
    { "Audio device and buffer size are set in your DAW or standalone audio settings.", { 326, 762, 730, 22 }, 12.0f, false, &ThemePalette::textDim },
    { "Performance choices, MIDI maps and size stay with this project, not sound presets.", { 326, 795, 730, 22 }, 12.0f, false, &ThemePalette::textDim },
    { "Close or press Esc to return to the instrument.", { 326, 821, 730, 20 }, 11.0f, false, &ThemePalette::textDim },
} };

// These lines carry live text, so paint() draws them itself instead of listing them as captions.
const juce::Rectangle<int> kVersionLine { 326, 148, 690, 24 };
const juce::Rectangle<int> kAssignmentLine { 326, 479, 730, 23 };
const juce::Rectangle<int> kEngineLine { 326, 669, 730, 24 };
const juce::Rectangle<int> kFactoryLine { 326, 728, 730, 24 };

// Adjacent string literals join at compile time into one constant.
constexpr auto kVersionText = JucePlugin_Name " " JucePlugin_VersionString " / " JucePlugin_Manufacturer;

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height, juce::Colour colour)
{
    drawUiText (g, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), height, colour, false);
}

// Counts the factory preset list plus the built-in programs.
int factoryPresetCount()
{
    return static_cast<int> (getFactoryPresets().size()) + kNumBuiltInPrograms;
}
} // namespace

SettingsOverlay::SettingsOverlay (KestProcessor& owner) : processor (owner)
{
    setComponentID ("settingsPanel");
    setTitle ("Settings");
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // The controls are filled before refreshSettings below reads and selects their items.
    setUpChoices();
    setUpButtons();
    setUpLabels();

    // Tab follows the page from top to bottom, left to right, and stays on the page.
    int order = 0;
    // Focus order runs 1 to 12 over the interactive controls only. The two status labels are left
    // out, so Tab skips them.
    for (auto* control : std::initializer_list<juce::Component*> {
             &closeButton, &scaleBox, &themeBox, &accentBox, &polyphonyBox, &pitchBendBox, &panicButton, &mappingsBox,
             &removeButton, &cancelLearnButton, &clearButton, &systemInfoButton })
        control->setExplicitFocusOrder (++order);

    for (auto* child : std::initializer_list<juce::Component*> {
             &scaleBox, &mappingsBox, &polyphonyBox, &pitchBendBox, &themeBox, &accentBox, &panicButton,
             &systemInfoButton, &audioStatus, &closeButton, &removeButton, &clearButton, &cancelLearnButton, &learnStatus })
        addAndMakeVisible (child);

    // The first refresh shows current values at once instead of after the first tick.
    refreshSettings();
    startTimerHz (kRefreshHz);
}

SettingsOverlay::~SettingsOverlay()
{
    stopTimer();
}

void SettingsOverlay::setUpChoices()
{
    scaleBox.setComponentID ("settingsScale");
    scaleBox.setTitle ("Interface size");
    // A scale item's ID is the percentage itself, which scaleChosen hands on unchanged.
    for (const int percent : settings::kScaleChoices)
        scaleBox.addItem (settings::scaleItemText (percent), percent);
    scaleBox.onChange = [this] { scaleChosen(); };

    mappingsBox.setComponentID ("settingsMappings");
    mappingsBox.setTitle ("MIDI assignments");
    mappingsBox.setTextWhenNothingSelected ("No MIDI assignments");
    // An ID of 0 means no assignment is selected, so Remove stays disabled.
    mappingsBox.onChange = [this] { removeButton.setEnabled (mappingsBox.getSelectedId() != 0); };

    polyphonyBox.setComponentID ("settingsPolyphony");
    polyphonyBox.setTitle ("Maximum polyphony");
    for (const int notes : settings::kPolyphonyChoices)
        polyphonyBox.addItem (settings::polyphonyItemText (notes), notes);
    polyphonyBox.setTooltip ("Maximum played notes in Poly mode. Fewer notes reduce worst-case CPU use. Lowering this can cut existing notes. Mono modes remain one note.");
    polyphonyBox.onChange = [this] { polyphonyChosen(); };

    pitchBendBox.setComponentID ("settingsPitchBend");
    pitchBendBox.setTitle ("Pitch-bend range");
    // A pitch-bend item's ID is its range in semitones.
    for (int semitones = settings::kLowestPitchBend; semitones <= settings::kHighestPitchBend; ++semitones)
        pitchBendBox.addItem (settings::pitchBendItemText (semitones), semitones);
    pitchBendBox.setTooltip ("Pitch-wheel range in semitones for every oscillator and MIDI channel. Changing this while the wheel is held retunes the note immediately.");
    pitchBendBox.onChange = [this] { pitchBendChosen(); };

    themeBox.setComponentID ("settingsTheme");
    themeBox.setTitle ("Theme");
    // Item IDs are the index plus one, because 0 means nothing selected. themeChosen and
    // accentChosen subtract the one again.
    for (int theme = 0; theme < kThemeCount; ++theme)
        themeBox.addItem (themeNames[static_cast<size_t> (theme)].name, theme + 1);
    themeBox.setTooltip ("Appearance only. Remembered across sessions for Korvane windows; sound presets are unaffected.");
    themeBox.onChange = [this] { themeChosen(); };

    accentBox.setComponentID ("settingsAccent");
    accentBox.setTitle ("Colours");
    for (int accent = 0; accent < kAccentSetCount; ++accent)
        accentBox.addItem (accentNames[static_cast<size_t> (accent)].name, accent + 1);
    accentBox.setTooltip ("Colours for oscillator waves, envelopes, LFOs, routing and controls. Choose independently of the background; Monochrome keeps neutral accents.");
    accentBox.onChange = [this] { accentChosen(); };
}

void SettingsOverlay::setUpButtons()
{
    panicButton.setComponentID ("settingsPanic");
    panicButton.setTooltip ("Stop this instance's notes, sustain and queued MIDI for one audio block. Reset pitch wheel, mod wheel and pressure; preserve patch and MIDI assignments.");
    panicButton.onClick = [this] { panic(); };

    systemInfoButton.setComponentID ("copySystemInfo");
    systemInfoButton.setTooltip ("Copy version, build, host detection, OS and audio details for a bug report. Nothing is sent or saved.");
    systemInfoButton.onClick = [this] { copySystemInfo(); };

    closeButton.setComponentID ("closeSettings");
    closeButton.onClick = [this] { close(); };

    removeButton.setComponentID ("removeMapping");
    removeButton.onClick = [this] { removeSelectedMapping(); };

    clearButton.setComponentID ("clearMappings");
    clearButton.onClick = [this] { clearMappings(); };

    cancelLearnButton.setComponentID ("cancelLearning");
    cancelLearnButton.onClick = [this] { cancelLearning(); };
}

void SettingsOverlay::setUpLabels()
{
    audioStatus.setComponentID ("settingsAudioStatus");
    audioStatus.setTitle ("Audio status");
    audioStatus.setTooltip ("Smoothed processing time for this plugin as a percentage of one audio block's available time. 100% means the block deadline. Not total system CPU; includes scheduling delays. Active notes include release tails.");
    learnStatus.setTitle ("MIDI learn status");

    for (auto* label : { &audioStatus, &learnStatus })
    {
        label->setFont (makeUiFont (kLabelFontHeight, false));
        label->setJustificationType (juce::Justification::centredLeft);
    }
    // These are starting colours. refreshSettings recolours both labels on every refresh.
    audioStatus.setColour (juce::Label::textColourId, palette::text);
    learnStatus.setColour (juce::Label::textColourId, palette::textDim);
}

void SettingsOverlay::resized()
{
    // Bounds are fixed page coordinates that line up with the captions. For example, the scale box
    // at 440 sits just right of "Interface size", which ends at 436.
    closeButton.setBounds (968, 110, 88, 30);
    scaleBox.setBounds (440, 226, 100, 32);
    themeBox.setBounds (626, 226, 180, 32);
    accentBox.setBounds (914, 226, 142, 32);
    polyphonyBox.setBounds (846, 315, 210, 30);
    pitchBendBox.setBounds (846, 353, 210, 30);
    panicButton.setBounds (326, 392, 172, 28);
    mappingsBox.setBounds (326, 509, 500, 34);
    removeButton.setBounds (838, 509, 218, 34);
    cancelLearnButton.setBounds (326, 556, 180, 32);
    clearButton.setBounds (518, 556, 180, 32);
    learnStatus.setBounds (322, 594, 734, 26);
    systemInfoButton.setBounds (872, 638, 184, 28);
    audioStatus.setBounds (322, 698, 734, 26);
}

void SettingsOverlay::timerCallback()
{
    // The timer keeps running while the page is hidden, but a hidden page does no work on its
    // ticks.
    if (isVisible())
        refreshSettings();
}

void SettingsOverlay::refreshSettings()
{
    // No notifications are sent, so refreshing from the processor never triggers the onChange
    // handlers that would write back to it or notify the host.
    themeBox.setSelectedId (currentThemeIndex + 1, juce::dontSendNotification);
    accentBox.setSelectedId (currentAccentIndex + 1, juce::dontSendNotification);
    polyphonyBox.setSelectedId (processor.maxPolyphony.load(), juce::dontSendNotification);
    pitchBendBox.setSelectedId (processor.pitchBendRange.load(), juce::dontSendNotification);

    const float load = processor.cpuLoadPercent.load();
    audioStatus.setText (settings::audioStatusText (load, processor.activeVoiceCount.load(), processor.lastBlockSize.load()),
                         juce::dontSendNotification);
    // The load figure turns the accent colour when settings::isOverloaded reports it.
    audioStatus.setColour (juce::Label::textColourId, settings::isOverloaded (load) ? palette::accent1 : palette::text);

    const int scale = processor.uiScale.load();
    // A scale not among the choices shows custom text instead of a selected item, for example the
    // text customScaleText gives for 137.
    if (std::find (settings::kScaleChoices.begin(), settings::kScaleChoices.end(), scale) != settings::kScaleChoices.end())
        scaleBox.setSelectedId (scale, juce::dontSendNotification);
    else
        scaleBox.setText (settings::customScaleText (scale), juce::dontSendNotification);

    refreshMappingList();

    const int learnTarget = processor.midiLearnTarget.load();
    // Button states are recomputed after the list rebuild, so they match the list as it now
    // stands.
    removeButton.setEnabled (mappingsBox.getSelectedId() != 0);
    clearButton.setEnabled (! mappingCache.empty());
    cancelLearnButton.setEnabled (learnTarget >= 0);
    learnStatus.setText (settings::learnStatusText (learnTarget), juce::dontSendNotification);
    learnStatus.setColour (juce::Label::textColourId, palette::textDim);

    // The painted lines, for assistive technology too; the page covers the whole canvas, so it
    // is drawn again only when one of them changed.
    const auto painted = settings::assignmentCountText (static_cast<int> (mappingCache.size())) + ". "
                         + settings::engineLineText (processor.runningSampleRate.load(), processor.getLatencySamples()) + ". "
                         + settings::factoryLineText (factoryPresetCount()) + ".";
    if (painted != getDescription())
    {
        setDescription (painted);
        repaint();
    }
}

void SettingsOverlay::refreshMappingList()
{
    // Collects parameter and MIDI mapping pairs in parameter order, skipping parameters whose
    // mapping is negative.
    std::vector<MappingEntry> entries;
    for (int p = 0; p < kNumParameters; ++p)
        if (const int mapping = processor.midiMapping[static_cast<size_t> (p)].load(); mapping >= 0)
            entries.push_back ({ p, mapping });

    // An unchanged list leaves the box alone, so the user's selection is not disturbed on every
    // tick.
    if (entries == mappingCache)
        return;

    const int selected = mappingsBox.getSelectedId();
    mappingsBox.clear (juce::dontSendNotification);
    for (const auto& entry : entries)
        mappingsBox.addItem (settings::mappingItemText (parameterTable[static_cast<size_t> (entry.parameter)].name, entry.mapping),
                             entry.parameter + 1);

    // The previous selection is kept if that parameter is still mapped; otherwise the first entry
    // is selected. An empty list leaves nothing selected, so the box shows "No MIDI assignments".
    if (selected != 0 && mappingsBox.indexOfItemId (selected) >= 0)
        mappingsBox.setSelectedId (selected, juce::dontSendNotification);
    else if (mappingsBox.getNumItems() > 0)
        mappingsBox.setSelectedItemIndex (0, juce::dontSendNotification);

    // The cache changes last; paint and the Clear button read its size.
    mappingCache = std::move (entries);
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    paintOverlayBackdrop (g, kSettingsFrame, kSettingsDimmingAlpha);
    drawPanelCaptions (g, kSettingsCaptions);

    // Only the version line is constant. The other three are computed again on every paint.
    drawLine (g, kVersionText, kVersionLine, 12.0f, palette::textDim);
    drawLine (g, settings::assignmentCountText (static_cast<int> (mappingCache.size())), kAssignmentLine, 12.0f, palette::textDim);
    drawLine (g, settings::engineLineText (processor.runningSampleRate.load(), processor.getLatencySamples()), kEngineLine, 13.0f,
              palette::text);
    drawLine (g, settings::factoryLineText (factoryPresetCount()), kFactoryLine, 13.0f, palette::text);

    g.setColour (palette::outline);
    for (const int y : kRuleY)
        g.drawHorizontalLine (y, (float) kRuleLeft, (float) kRuleRight);
}

bool SettingsOverlay::keyPressed (const juce::KeyPress& key)
{
    return closeOnEscape (key);
}

void SettingsOverlay::notifyHostOfSettingsChange()
{
    // Not a parameter, but part of the project: the host should mark the project as changed.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}.withNonParameterStateChanged (true));
}

void SettingsOverlay::polyphonyChosen()
{
    const int notes = polyphonyBox.getSelectedId();
    // An ID outside the choices, such as 0 when nothing is selected, is ignored, and nothing is
    // written or reported to the host.
    if (std::find (settings::kPolyphonyChoices.begin(), settings::kPolyphonyChoices.end(), notes) == settings::kPolyphonyChoices.end())
        return;

    processor.maxPolyphony.exchange (notes);
    notifyHostOfSettingsChange();
}

void SettingsOverlay::pitchBendChosen()
{
    const int semitones = pitchBendBox.getSelectedId();
    // Out-of-range IDs, including 0 for no selection, are ignored.
    if (semitones < settings::kLowestPitchBend || semitones > settings::kHighestPitchBend)
        return;

    processor.pitchBendRange.exchange (semitones);
    notifyHostOfSettingsChange();
}

void SettingsOverlay::scaleChosen()
{
    const int percent = scaleBox.getSelectedId();
    // An ID below the first choice, such as 0 while custom text is shown, is ignored. The page
    // never stores the scale itself; it passes the value to onScaleChosen when that is set.
    if (percent >= settings::kScaleChoices.front() && onScaleChosen != nullptr)
        onScaleChosen (percent);
}

void SettingsOverlay::themeChosen()
{
    // Keeps the current accent and stores the new theme index. The repaint is needed because the
    // page's colours are read from the palette at paint time.
    saveUiTheme (themeBox.getSelectedId() - 1, currentAccentIndex, true);
    repaint();
}

void SettingsOverlay::accentChosen()
{
    // Keeps the current theme and stores the new accent index.
    saveUiTheme (currentThemeIndex, accentBox.getSelectedId() - 1, true);
    repaint();
}

void SettingsOverlay::panic()
{
    // Clears the keyboard state here on the message thread and raises a flag for the processor to
    // act on; the reset itself is done wherever resetRequested is read.
    processor.keyboardState.reset();
    processor.resetRequested.exchange (true);
}

void SettingsOverlay::copySystemInfo()
{
    juce::SystemClipboard::copyTextToClipboard (processor.getSystemInfoText());
    // Nothing on this page sets the button text back.
    systemInfoButton.setButtonText ("Copied");
}

void SettingsOverlay::removeSelectedMapping()
{
    // Item ID minus one gives the parameter index. With nothing selected the result is -1, the
    // range check skips the removal, and the page still refreshes.
    const int p = mappingsBox.getSelectedId() - 1;
    if (p >= 0 && p < kNumParameters)
    {
        processor.midiMapping[static_cast<size_t> (p)].exchange (-1);
        // Only this learn is cancelled: one the audio thread has just finished, or another
        // parameter's, stays as it is.
        int target = p;
        // For example, with p = 5 a learn target of 5 becomes -1, while a target of 7 stays 7.
        processor.midiLearnTarget.compare_exchange_strong (target, -1);
    }
    // Refreshes at once instead of waiting for the next tick.
    refreshSettings();
}

void SettingsOverlay::clearMappings()
{
    processor.clearMidiMappings();
    refreshSettings();
}

void SettingsOverlay::cancelLearning()
{
    // Unlike removing one assignment, this cancels whichever learn is pending.
    processor.midiLearnTarget.exchange (-1);
    refreshSettings();
}

