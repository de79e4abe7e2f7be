#include "engine/processor/DisplayFeed.h"

#include "engine/voice/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kLoadSmoothingSeconds = 0.3;
constexpr double kPercent = 100.0;

float blockPeak (const float* samples, int count) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto magnitude = std::isfinite (samples[i]) ? std::abs (samples[i]) : 1.0f;
        peak = std::max (peak, magnitude);
    }
    return peak;
}
} // namespace

DisplayFeed::DisplayFeed()
{
    for (auto& channel : scopeBuffer)
    {
        channel = std::make_unique<float[]> (static_cast<size_t> (kScopeCapacity));
        std::fill_n (channel.get(), kScopeCapacity, 0.0f);
    }
}

void DisplayFeed::resetRunningFigures (double sampleRate) noexcept
{
    runningSampleRate.exchange (sampleRate);
    cpuLoadPercent.exchange (0.0f);
    activeVoiceCount.exchange (0);
    lastBlockSize.exchange (0);
}

void DisplayFeed::publishEngineValues (const SynthEngine& engine) noexcept
{
    const float positions[] = { engine.lastLfoPhase[0], engine.lastLfoPhase[1], engine.lastLfoPhase[2],
                                engine.lastSeqPosition, engine.lastModEnvelope1Position,
                                engine.lastModEnvelope2Position, engine.lastAmpEnvelopePosition };
    static_assert (std::size (positions) == kSlotCount);
    for (size_t slot = 0; slot < slotPositions.size(); ++slot)
        slotPositions[slot].store (positions[slot]);

    sequencerStep.exchange (engine.lastSeqStep);
    lfo1Value.exchange (engine.lastLfo1Value);
    modEnvelope1Level.exchange (engine.lastModEnvelope1Value);
    modEnvelope2Level.exchange (engine.lastModEnvelope2Value);
    sequencerValue.exchange (engine.lastSeqValue);
    lfo2Value.exchange (engine.lastLfo2Value);
    lfo3Value.exchange (engine.lastLfo3Value);

    for (size_t i = 0; i < static_cast<size_t> (kNumParameters); ++i)
        modulationOffsets[i].exchange (engine.modulatedValues[i] - engine.currentValues[i]);
}

void DisplayFeed::publishMeterAndScope (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int lastChannel = buffer.getNumChannels() - 1;

    int clipped = 0;
    for (int side = 0; side < 2; ++side)
    {
        const auto peak = blockPeak (buffer.getReadPointer (std::min (side, lastChannel)), numSamples);
        auto& stored = peakLevel[static_cast<size_t> (side)];
        auto current = stored.load();
        while (peak > current && ! stored.compare_exchange_weak (current, peak)) {}
        if (peak >= 1.0f)
            clipped |= 1 << side;
    }
    if (clipped != 0)
        clipFlags.fetch_or (clipped);

    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (std::min (1, lastChannel));
    const auto scope = scopeFifo.write (numSamples);
    auto copyRegion = [&] (int start, int size, int offset)
    {
        std::copy_n (left + offset, size, scopeBuffer[0].get() + start);
        std::copy_n (right + offset, size, scopeBuffer[1].get() + start);
    };
    copyRegion (scope.startIndex1, scope.blockSize1, 0);
    copyRegion (scope.startIndex2, scope.blockSize2, scope.blockSize1);
}

void DisplayFeed::publishBlockFigures (int numSamples, int soundingVoices, double sampleRate, double elapsedSeconds) noexcept
{
    activeVoiceCount.exchange (soundingVoices);
    lastBlockSize.exchange (numSamples);

    if (numSamples <= 0 || sampleRate <= 0.0)
        return;

    const auto load = static_cast<float> (elapsedSeconds * sampleRate / numSamples * kPercent);
    const auto weight = static_cast<float> (std::min (numSamples / (sampleRate * kLoadSmoothingSeconds), 1.0));
    if (std::isfinite (load))
    {
        const auto old = cpuLoadPercent.load();
        cpuLoadPercent.exchange (old + (load - old) * weight);
    }
}
