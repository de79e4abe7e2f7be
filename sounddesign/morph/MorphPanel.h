#pragma once

#include "editor/controls/ThemeSlider.h"
#include "sounddesign/morph/MorphEndpoint.h"
#include "sounddesign/wave/WaveView.h"

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The morph panel over the whole canvas: it builds a morph inside the wavetable of one
// oscillator's wave view, moves the oscillator's position across it and can animate it. The
// editor creates it for a view and deletes it when it asks to close; the panel never deletes
// itself.
//
// The panel holds the bank it was set up for; whenever the oscillator's bank is replaced by
// anything but its own build, it starts over from the current table, so a range chosen on an
// old table is never built into a new one. MorphPanel.cpp builds, lays out and paints the panel;
// MorphPanelAnimation.cpp adds and stops the animation route. [message thread]
class MorphPanel : public juce::Component,
                   public OverlayPage,
                   private juce::Timer
{
public:
    static constexpr int kRefreshHz = 12;
    static constexpr int kMaxCount = 14;

    explicit MorphPanel (WaveView& view);
    ~MorphPanel() override;

    WaveView& getView() const noexcept { return view; }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void refreshFrames();
    void loadEndpointsFromFrames();
    void refreshState();
    bool tableStillCurrent();
    void buildMorph();
    void setParameterWithGesture (int index, float value);

    // The "Animate" and "Stop added route" buttons (MorphPanelAnimation.cpp).
    void startMorphAnimation();
    void stopAddedRoute();

    int getStartFrame() const noexcept { return startFrame; }
    int getEndFrame() const noexcept { return endFrame; }
    int getAddedRoute() const noexcept { return addedRoute; }
    bool hasUnbuiltChanges() const noexcept { return unbuiltChanges; }
    juce::String getMessage() const { return message.getText(); }
    // The warning line under the message, empty while the range and count fit.
    juce::String getWarning() const;

private:
    void timerCallback() override;

    void showMessage (const juce::String& text);
    int frameCount() const;
    int scanParameter() const;
    std::shared_ptr<const kest::Bank> currentBank() const;
    void fillFrameSelectors();
    void startFrameChosen();
    void endFrameChosen();
    void shapeChosen (juce::ComboBox& selector, MorphEndpoint& endpoint);
    void endpointEdited();
    void settingsChanged();
    void positionMoved();
    bool tooManyFrames() const;
    // Forgets the added route once it no longer runs from its LFO to the position.
    void checkAddedRoute();
    bool addedRouteStillOurs() const;

    WaveView& view;
    KestProcessor& processor;

    MorphEndpoint startEndpoint, endEndpoint;
    juce::ComboBox startFrameBox, endFrameBox, startShapeBox, endShapeBox, styleBox, countBox;
    juce::ToggleButton matchRmsToggle { "Match frame RMS" };
    juce::TextButton buildButton { "Build morph" }, animateButton { "Animate" }, stopButton { "Stop added route" },
        doneButton { "Done" }, undoButton { "Undo" }, redoButton { "Redo" };
    ui::ThemeSlider positionSlider;
    juce::Label message;

    std::shared_ptr<const kest::Bank> bankSnapshot;
    int startFrame = 0;
    int endFrame = 1;
    int addedRoute = -1;
    int addedRouteSource = 0;
    bool unbuiltChanges = false;
    // The warning line as last painted.
    juce::String paintedWarning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPanel)
};
