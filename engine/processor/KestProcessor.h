#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/ShapeTable.h"
#include "engine/processor/SystemInfo.h"
#include "engine/WavetableImport.h"
#include "engine/fx/FxChain.h"
#include "engine/processor/DisplayFeed.h"
#include "engine/processor/RouteHistory.h"
#include "engine/processor/ShapePublisher.h"
#include "engine/routing/RouteEdit.h"
#include "engine/routing/RouteSnapshot.h"
#include "engine/voice/SynthEngine.h"
#include "engine/voice/UnisonSet.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The instrument's audio processor: owns the parameters, the engines and the effect chain; hands
// shape data to the audio thread through its shape publisher, keeps the route undo history in its
// route history, and publishes what the editor displays through the display feed it is built on.
class KestProcessor final : public juce::AudioProcessor,
                             public DisplayFeed,
                             private RouteParameterAccess
{
public:
    static constexpr int kNumOscillators = kest::kOscillatorCount;
    static constexpr int kNumContours = kest::kLfoCount;
    static constexpr int kLatencySamples = 32;
    // Room for a block's channel messages once a system-exclusive one is taken out.
    static constexpr int kShortMessageBytes = 16384;

    KestProcessor();
    ~KestProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    // A host's bypass: silence, but the engines still follow the notes, so no note-off is lost.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Saved state. A caller tells an accepted restore from a refused one by presetLoadCounter
    // (or shapeRevision) having moved. [message thread, or a host thread]
    void getPatchState (juce::MemoryBlock& destination);
    void setPatchState (const void* data, int sizeInBytes);
    void restoreState (const void* data, int sizeInBytes, bool applySettings);
    void clearMidiMappings();

    // Publication of shape data through the shape publisher below. [message thread, or a host
    // thread restoring a state]
    void setBank (int oscillator, std::shared_ptr<const kest::Bank> bank) { shapes.setBank (oscillator, std::move (bank)); }
    void setShapeTable (const float* values, int slot) { shapes.setShapeTable (values, slot); }
    void setLfoBreakpoints (int lfo, const kest::Breakpoints& contour) { shapes.setContour (lfo, contour); }
    kest::Breakpoints readLfoBreakpoints (int lfo) const { return shapes.readContour (lfo); }
    std::shared_ptr<const kest::Bank> loadBank (int oscillator) const { return shapes.loadBank (oscillator); }
    std::shared_ptr<const ShapeTable> loadShapeTable (int slot) const { return shapes.loadShapeTable (slot); }

    // Route operations and the route undo history. [message thread]
    // A route remembered for a later action carries the shapeRevision read when it was picked
    // (its generation); the guarded operations do nothing once the generation or the route's
    // source and destination moved.
    static constexpr int kRouteHistoryLimit = RouteHistory::kLimit;
    static constexpr std::int32_t kAllRoutesUsed = -1;
    static constexpr std::int32_t kRouteRefused = -2;
    std::int32_t connectModulation (std::int32_t source, std::int32_t destination);
    bool routeStillMatches (std::int32_t route, std::int32_t source, std::int32_t destination, std::int32_t generation) const;
    bool removeRouteIfUnchanged (std::int32_t route, std::int32_t source, std::int32_t destination, std::int32_t generation);
    bool setRouteMuteChecked (std::int32_t route, bool mute, std::int32_t source, std::int32_t destination, std::int32_t generation);
    bool setRouteDepthChecked (std::int32_t route, float depth, std::int32_t source, std::int32_t destination, std::int32_t generation);
    void setRouteParameter (std::int32_t index, float value);
    void beginRouteEdit (std::int32_t parameter);
    void commitRouteEdit();
    bool canUndoRouteEdit();
    bool canRedoRouteEdit();
    bool undoRouteEdit();
    bool redoRouteEdit();
    RouteSnapshot captureRouteSnapshot() const;
    bool syncRouteHistory();
    void applyRouteSnapshot (const RouteSnapshot& snapshot);
    void setParameterWithGesture (std::int32_t index, float value);

    // [message thread] Replaces the whole sound with factory program 0 to 447: every parameter
    // (without gestures), the six banks, the four tables, the three contours and the sound's
    // identity. Any other index is ignored. Defined by the library layer, so that the engine
    // never includes the library's headers.
    void loadFactoryPreset (std::int32_t factoryIndex);

    // [message thread] Reads whole frames of the given size from the file's first channel and
    // publishes them as the oscillator's bank; returns the status-line error, empty on success.
    juce::String importWavetableFromAudioFile (int oscillator, const juce::File& file, int samplesPerFrame);

    // [any thread] The report the settings page copies for bug reports.
    juce::String getSystemInfoText() const;

    juce::AudioProcessorValueTreeState parameterState;

    std::atomic<std::int32_t> presetLoadCounter { 0 };
    std::array<juce::MemoryBlock, 2> compareSlots;
    std::array<bool, 2> compareEdited { false, false };
    std::int32_t compareActiveSlot = 1;
    std::int32_t comparePresetLoadCounter = -1;

    juce::MidiKeyboardState keyboardState;

    std::array<std::atomic<float>*, kNumParameters> rawParameterValues {};

    std::atomic<std::int32_t> shapeRevision { 0 };
    std::atomic<std::int32_t> lastLearnedParameter { -1 };
    std::atomic<std::int32_t> uiScale { 100 };
    std::atomic<std::int32_t> maxPolyphony { 8 };
    std::atomic<std::int32_t> pitchBendRange { 2 };

    // The route undo history behind the route operations above. [message thread only]
    RouteHistory routeHistory { *this };

    std::atomic<bool> resetRequested { false };

    std::array<std::atomic<bool>, 2> tailActive {};

    std::array<std::atomic<std::int32_t>, kNumParameters> midiMapping {};
    std::array<juce::RangedAudioParameter*, kNumParameters> parameterObjects {};
    std::atomic<std::int32_t> midiLearnTarget { -1 };

private:
    friend struct KestProcessorProbe;

    // The banks, tables and contours the audio thread reads; each publication moves shapeRevision.
    ShapePublisher shapes { shapeRevision };

    // What the route history reads and writes. [message thread]
    float routeParameterValue (std::int32_t parameter) const override;
    void setRouteParameterWithGesture (std::int32_t parameter, float value) override;
    std::int32_t soundRevision() const override;

    // [audio thread] (also prepareToPlay) Non-finite values become defaults, others are clamped.
    void takeParameterSnapshot() noexcept;
    // [audio thread]
    juce::MidiBuffer& withoutLongMessages (juce::MidiBuffer& midi) noexcept;
    void mergeKeyboardEvents (juce::MidiBuffer& midi, int numSamples);
    void readHostPosition() noexcept;
    void applyControllerLearnAndMapping (const juce::MidiMessage& message) noexcept;
    // [audio thread] Moves engines and effects over the next samples of silence without
    // rendering them, when nothing sounds or fades; answers whether it did.
    bool skipSilence (int samples) noexcept;

    // [audio thread] only, from here on (prepareToPlay sets them up).
    SynthEngine mainEngine;
    UnisonSet unisonEngines;
    FxChain fxChain;
    // The parameter values the block plays: each inside its row's range.
    std::array<float, kNumParameters> parameterSnapshot {};
    std::int32_t seenShapeRevision = 0;
    std::int32_t seenPresetLoadCounter = 0;
    // Output samples of silence passed over without rendering them; cleared, every sample is
    // rendered: a reference for the silent path.
    std::uint64_t silentSamplesSkipped = 0;
    bool silentPathAllowed = true;

    // The block's events without system-exclusive ones, in storage reserved by prepareToPlay.
    juce::MidiBuffer shortMessages;
    // The block plays from the host's buffer with its long messages still in it.
    bool longMessagesKept = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestProcessor)
};

// Defined by the plug-in entry (plugin/), so that the processor never includes the editor's headers.
juce::AudioProcessorEditor* createKestEditor (KestProcessor& processor);
