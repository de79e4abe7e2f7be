#pragma once

#include "sounddesign/wave/WaveView.h"

#include "editor/look/OverlayPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The wavetable editor over the whole canvas: one oscillator's wave view shown large inside
// itself while it is open, with the frame operations, the shape menu, morph insertion and the
// view's undo and redo around it. The editor creates it for a view and deletes it when it asks
// to close; the overlay never deletes itself and never deletes the view, whose histories outlive
// it. A 12 Hz refresh keeps the controls in step with changes made elsewhere. [message thread]
class DrawingOverlay : public juce::Component,
                       public OverlayPage,
                       private juce::Timer
{
public:
    static constexpr int kRefreshHz = 12;
    static constexpr int kMaxBlends = 14;

    explicit DrawingOverlay (WaveView& view);
    ~DrawingOverlay() override;

    WaveView& getView() const noexcept { return view; }

    // Enablement and the frame menu brought up to date with the view's bank and history; runs
    // on every refresh tick and after every action.
    void refreshWorkshopControls();

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void timerCallback() override;

    void shapeChosen();
    void frameChosen();
    // Runs an edit of the view, then refreshes.
    void act (const std::function<void()>& edit);

    WaveView& view;
    juce::TextButton doneButton { "Done" }, undoButton { "Undo" }, redoButton { "Redo" };
    juce::TextButton addButton { "Add sine" }, duplicateButton { "Duplicate" }, deleteButton { "Delete" };
    juce::TextButton insertButton { "Insert morph" };
    juce::ComboBox shapeMenu, frameMenu, blendCountMenu, styleMenu;
    juce::ToggleButton matchToggle { "Match frame RMS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
