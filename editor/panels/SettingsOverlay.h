#pragma once

#include "engine/processor/KestProcessor.h"

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The settings page over the whole canvas: interface size, theme and accent, maximum polyphony
// and pitch-bend range, panic, the MIDI controller assignments with removal and the learn state,
// a live line of processing load, the audio engine's rate and latency, and the system report for
// bug reports. The editor makes it on the first opening, then only shows and hides it, so it
// lives as long as the editor. While visible it follows the processor four times a second.
// [message thread]
class SettingsOverlay : public juce::Component,
                        public OverlayPage,
                        public juce::Timer
{
public:
    static constexpr int kRefreshHz = 4;

    explicit SettingsOverlay (KestProcessor& processor);
    ~SettingsOverlay() override;

    // Brings every control up to date with the processor, without change notifications.
    void refreshSettings();

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Refreshes while the page is visible; hidden, it does nothing.
    void timerCallback() override;
    // Set by the editor: resizes it to an interface size in percent.
    std::function<void (int percent)> onScaleChosen;

private:
    void setUpChoices();
    void setUpButtons();
    void setUpLabels();
    void refreshMappingList();

    void polyphonyChosen();
    void pitchBendChosen();
    void scaleChosen();
    void themeChosen();
    void accentChosen();
    void panic();
    void copySystemInfo();
    void removeSelectedMapping();
    void clearMappings();
    void cancelLearning();
    void notifyHostOfSettingsChange();

    KestProcessor& processor;
    juce::ComboBox scaleBox, mappingsBox, polyphonyBox, pitchBendBox, themeBox, accentBox;
    juce::TextButton panicButton { "Panic / stop notes" }, systemInfoButton { "Copy System Info" };
    juce::Label audioStatus;
    juce::TextButton closeButton { "Close" }, removeButton { "Remove selected" };
    juce::TextButton clearButton { "Clear MIDI mappings" }, cancelLearnButton { "Cancel MIDI Learn" };
    juce::Label learnStatus;
    // One entry per assigned parameter as last listed: the list is rebuilt only when this
    // changes, so a selection survives the refreshes.
    struct MappingEntry
    {
        int parameter;
        int mapping; // channel times 128 plus the controller number
        bool operator== (const MappingEntry&) const = default;
    };
    std::vector<MappingEntry> mappingCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
