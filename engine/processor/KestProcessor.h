#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/ShapeTable.h"
#include "engine/processor/ContourMailbox.h"
#include "engine/fx/FxChain.h"
#include "engine/processor/RetiredEntry.h"
#include "engine/voice/SynthEngine.h"
#include "engine/voice/UnisonSet.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The instrument's audio processor: owns the parameters, the engines, the effect chain and the
// shape data handed to the audio thread, and publishes what the editor displays.
class KestProcessor final : public juce::AudioProcessor
{
public:
    static constexpr int kNumOscillators = 6;
    static constexpr int kNumContours = 3;
    static constexpr int kScopeCapacity = 16384;
    static constexpr int kLatencySamples = 32;

    KestProcessor();
    ~KestProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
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

    // Publication of shape data. [message thread, or a host thread restoring a state]
    void setBank (int oscillator, std::shared_ptr<const kest::Bank> bank);
    void setShapeTable (const float* values, int slot);
    void setLfoBreakpoints (int lfo, const kest::Breakpoints& contour);
    kest::Breakpoints readLfoBreakpoints (int lfo) const;

    std::shared_ptr<const kest::Bank> loadBank (int oscillator) const;
    std::shared_ptr<const ShapeTable> loadShapeTable (int slot) const;

    juce::AudioProcessorValueTreeState parameterState;
    SynthEngine mainEngine;

    std::atomic<bool> scopeEnabled { false };
    juce::AbstractFifo scopeFifo { kScopeCapacity };
    std::array<std::atomic<float>, 2> peakLevel {};
    std::atomic<std::int32_t> clipFlags { 0 };
    std::array<std::unique_ptr<float[]>, 2> scopeBuffer;

    std::atomic<std::int32_t> presetLoadCounter { 0 };
    std::array<juce::MemoryBlock, 2> compareSlots;
    std::array<bool, 2> compareEdited { false, false };
    std::int32_t compareActiveSlot = 1;
    std::int32_t comparePresetLoadCounter = -1;

    juce::MidiKeyboardState keyboardState;

    std::array<std::atomic<float>*, kNumParameters> rawParameterValues {};

    std::array<std::shared_ptr<const kest::Bank>, kNumOscillators> banks;
    std::shared_ptr<const ShapeTable> lfo1ShapeTable;
    std::array<std::shared_ptr<const ShapeTable>, numShapeTableSlots - 1> otherShapeTables;

    std::atomic<float> lfo2Value { 0.0f }, lfo3Value { 0.0f }, sequencerValue { 0.0f };
    std::array<ContourMailbox, kNumContours> contourMailboxes;
    std::array<std::atomic<float>, 7> slotPositions {};
    std::atomic<std::int32_t> sequencerStep { 0 };
    std::atomic<float> lfo1Value { 0.0f };
    std::atomic<float> modEnvelope1Level { 0.0f }, modEnvelope2Level { 0.0f };
    std::array<std::atomic<float>, kNumParameters> modulationOffsets {};
    std::atomic<std::int32_t> shapeRevision { 0 };
    std::atomic<std::int32_t> lastLearnedParameter { -1 };
    std::atomic<std::int32_t> uiScale { 100 };
    std::atomic<std::int32_t> maxPolyphony { 8 };
    std::atomic<std::int32_t> pitchBendRange { 2 };
    std::atomic<double> runningSampleRate { 0.0 };
    std::atomic<float> cpuLoadPercent { 0.0f };
    std::atomic<std::int32_t> activeVoiceCount { 0 };
    std::atomic<std::int32_t> lastBlockSize { 0 };

    std::atomic<bool> resetRequested { false };
    UnisonSet unisonEngines;
    FxChain fxChain;

    std::array<std::atomic<bool>, 2> tailActive {};
    std::array<float, kNumParameters> parameterSnapshot {};
    std::array<std::atomic<std::int32_t>, kNumParameters> midiMapping {};
    std::array<juce::RangedAudioParameter*, kNumParameters> parameterObjects {};
    std::atomic<std::int32_t> midiLearnTarget { -1 };

    juce::CriticalSection shapeLock;
    std::atomic<std::int32_t> blocksInFlight { 0 };
    std::atomic<std::uint64_t> blockEpoch { 0 };
    std::array<std::atomic<const kest::Bank*>, kNumOscillators> liveBanks {};
    std::array<std::atomic<const float*>, numShapeTableSlots> liveShapeTables {};
    std::int32_t seenShapeRevision = 0;
    std::int32_t seenPresetLoadCounter = 0;
    std::vector<RetiredEntry> retiredBanks;
    std::vector<RetiredEntry> retiredShapeTables;

private:
    std::shared_ptr<const ShapeTable>& shapeTableSlot (int slot) noexcept;
    const std::shared_ptr<const ShapeTable>& shapeTableSlot (int slot) const noexcept;
    void publishDefaultContour (int lfo);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestProcessor)
};

// Defined by the editor layer, so that the engine never includes the editor's headers.
juce::AudioProcessorEditor* createKestEditor (KestProcessor& processor);
