#pragma once

#include "engine/processor/KestProcessor.h"
#include "sounddesign/wave/MorphFrameGenerator.h"
#include "sounddesign/wave/WaveEditHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// Shows, and lets the user draw, the single cycle of one sound source: an oscillator's current
// wavetable frame (source 0 to 5, A to F) or a motion source's 32-point shape (-1 to -3 the
// LFOs, -4 the sequencer steps).
//
// The view owns no sound data: every paint reads the processor's current bank or table, and
// every edit copies it, changes the copy and publishes it whole, once, as one undoable step.
// A stroke stays inside the view until the button is released. Drawing is a mouse gesture; the
// keyboard reaches the same edits through the shape menus and undo buttons beside the view, so
// the view itself takes no keyboard focus. [message thread]
//
// WaveView.cpp paints, WaveViewDrawing.cpp draws with the mouse, WaveViewEdits.cpp keeps the
// histories and the frame operations.
class WaveView : public juce::Component
{
public:
    static constexpr int kFirstMotionSource = -1;
    static constexpr int kSequencerSource = -4;
    static constexpr int kHistoryCount = 6;

    // The fixed note the warped preview is band-limited for, at a rate high enough that only the
    // sync ratio lowers the band limit.
    static constexpr double kPreviewFrequency = 110.0;
    static constexpr double kPreviewSampleRate = 192000.0;

    WaveView (KestProcessor& processor, int sourceIndex);
    ~WaveView() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Points the view at another source and repaints it. A stroke begun on the old source is
    // cancelled at its release.
    void setSourceIndex (int newSourceIndex);
    int getSourceIndex() const noexcept { return sourceIndex; }
    KestProcessor& getProcessor() const noexcept { return processor; }
    bool showsMotionSource() const noexcept { return sourceIndex < 0; }

    // The bounds inset by 12 on the sides, 27 at the top (labels) and 19 (oscillator, scan bar)
    // or 13 (motion source, value dot) at the bottom.
    juce::Rectangle<float> getPlotArea() const;

    // The two label texts as the next paint shows them.
    juce::String getLeftLabel() const;
    juce::String getRightLabel() const;
    bool isStrokeInProgress() const noexcept { return isDrawing; }

    // The name screen readers announce, "Oscillator A waveform" or "LFO 1 shape"; the
    // description follows the labels.
    static juce::String accessibleTitleFor (int sourceIndex);
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Histories, one per source (WaveViewEdits.cpp).
    WaveEditSnapshot captureWaveEdit() const;
    bool historyStillValid() const;
    void pushWaveEdit();
    void finishWaveEdit (const juce::String& message);
    void restoreWaveEdit (const WaveEditSnapshot& snapshot);
    void undoWaveEdit();
    void redoWaveEdit();
    bool canUndoWaveEdit() const;
    bool canRedoWaveEdit() const;

    // Frames of an oscillator's bank; 0 frames and frame 0 for a motion source.
    int getFrameCount() const;
    int selectedFrameIndex() const;
    // Moves the oscillator's scan onto the frame, as one host gesture.
    void selectFrame (int frame);
    // Records an undo point, finishes and publishes the bank, selects the frame and reports.
    void commitBank (std::shared_ptr<kest::Bank> bank, int frame, const juce::String& message);

    // Each changes the source as one undoable edit and answers whether it did.
    bool loadShapeIntoSource (int shape);
    bool appendFrame (bool duplicate);
    bool removeSelectedFrame();
    bool insertMorphFrames (int count, int style, bool matchRms);
    bool buildMorphFrames (int startFrame, int endFrame, ConstMorphFrame startWave, ConstMorphFrame endWave, int blends,
                           int style, bool matchRms);

    // Shaped sound of an oscillator rather than its raw frame; the editor's Warped/Raw toggle.
    bool showWarped = true;

    // The status line: tells the user what an edit did.
    std::function<void (const juce::String&)> onMessage;

private:
    struct PaintSource;

    enum class CurveMode
    {
        raw,
        shaped
    };

    // Painting (WaveView.cpp).
    PaintSource takePaintSource() const;
    juce::String leftLabelFor (const PaintSource& source) const;
    juce::String rightLabelFor (const PaintSource& source) const;
    juce::Path buildWavePath (const PaintSource& source, CurveMode mode) const;
    float curveValue (const PaintSource& source, CurveMode mode, double t) const;
    void paintMarker (juce::Graphics& g, const PaintSource& source, juce::Colour colour) const;
    void describeLabels (const juce::String& left, const juce::String& right);

    // Drawing (WaveViewDrawing.cpp).
    void drawAt (juce::Point<float> position);
    bool strokeSourceChanged() const;
    void publishStroke();
    void sendMessage (const juce::String& message);

    // Processor reads shared by the parts.
    float parameterValue (int index) const;
    bool contourDrivesLfo (int source) const;
    int motionPointCount (int source) const;
    WaveEditHistory& currentHistory();
    const WaveEditHistory& currentHistory() const;

    KestProcessor& processor;
    int sourceIndex;

    int drawFrame = 0;
    int lastDrawIndex = -1;
    int drawSourceIndex = 0;
    bool isDrawing = false;
    std::array<float, kest::Bank::kFrameSize> drawBuffer {};
    ShapeTable drawTable {};
    std::shared_ptr<const kest::Bank> drawSourceBank;
    std::shared_ptr<const ShapeTable> drawSourceTable;

    std::array<WaveEditHistory, kHistoryCount> histories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};
