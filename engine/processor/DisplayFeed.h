#pragma once

#include "engine/ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class SynthEngine;

// What the audio thread publishes for the editor to display: the running figures, the
// modulation sources' outputs and positions, each parameter's modulation offset, and the
// output meter and scope. The audio thread is the only writer; the editor reads, and takes
// the meter's peaks and clip flags with an exchange against 0.
class DisplayFeed
{
public:
    static constexpr int kScopeCapacity = 16384;
    static constexpr int kSlotCount = 7;

    DisplayFeed();

    std::atomic<double> runningSampleRate { 0.0 };
    std::atomic<float> cpuLoadPercent { 0.0f };
    std::atomic<std::int32_t> activeVoiceCount { 0 };
    std::atomic<std::int32_t> lastBlockSize { 0 };

    std::atomic<float> lfo1Value { 0.0f }, lfo2Value { 0.0f }, lfo3Value { 0.0f }, sequencerValue { 0.0f };
    std::atomic<float> modEnvelope1Level { 0.0f }, modEnvelope2Level { 0.0f };
    std::atomic<std::int32_t> sequencerStep { 0 };
    std::array<std::atomic<float>, kSlotCount> slotPositions {};
    std::array<std::atomic<float>, kNumParameters> modulationOffsets {};

    // Set and cleared by the output spectrum view; while it is clear the meter and the scope
    // are left alone.
    std::atomic<bool> scopeEnabled { false };
    juce::AbstractFifo scopeFifo { kScopeCapacity };
    std::array<std::atomic<float>, 2> peakLevel {};
    std::atomic<std::int32_t> clipFlags { 0 };
    std::array<std::unique_ptr<float[]>, 2> scopeBuffer;

    // [audio thread, or prepareToPlay and releaseResources] The figures of a processor that
    // starts (at this rate) or stops running.
    void resetRunningFigures (double sampleRate) noexcept;

    // [audio thread] After each block.
    void publishEngineValues (const SynthEngine& engine) noexcept;
    void publishMeterAndScope (const juce::AudioBuffer<float>& buffer) noexcept;
    // The load is the block's processing time against the time its samples last, smoothed
    // over the last blocks.
    void publishBlockFigures (int numSamples, int soundingVoices, double sampleRate, double elapsedSeconds) noexcept;
};
