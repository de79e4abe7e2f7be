#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/voice/UnisonMix.h"
#include "engine/dsp/TempoClock.h"

#include <algorithm>
#include <cmath>

// Everything in this file runs on the audio thread.

namespace
{
constexpr double kMinTempo = 1.0;
constexpr double kMaxTempo = 999.0;
constexpr int kControllerStatusLow = 0xB0;
constexpr int kChannelModeControllers = 120;
constexpr int kControllersPerChannel = 128;
constexpr float kControllerMaximum = 127.0f;
constexpr float kMonoMix = 0.5f;

// Note, controller, pressure and pitch-bend messages take at most three bytes.
constexpr int kChannelMessageBytes = 3;
// A stored event's sample position and byte count ahead of its bytes.
constexpr std::size_t kStoredEventHeaderBytes = sizeof (juce::int32) + sizeof (juce::uint16);

bool isLongMessage (const juce::MidiMessageMetadata& m) noexcept { return m.numBytes > kChannelMessageBytes; }

// Appends stored events, each its header and then its bytes as the buffer's iterator steps over
// them, to a buffer whose storage is reserved for them. The events come from a time-ordered
// buffer and follow those already there, so the order holds without searching for a place.
void appendStoredEvents (juce::MidiBuffer& to, const juce::uint8* from, const juce::uint8* end) noexcept
{
    to.data.addArray (from, static_cast<int> (end - from));
}

} // namespace

void KestProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const ShapePublisher::Block bracket (shapes);
    const auto startTicks = juce::Time::getHighResolutionTicks();
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    buffer.clear();

    auto& events = withoutLongMessages (midi);
    mergeKeyboardEvents (events, numSamples);

    takeParameterSnapshot();
    const std::span<const float, kNumParameters> snapshot (parameterSnapshot);

    if (const auto loads = presetLoadCounter.load(); loads != seenPresetLoadCounter)
    {
        fxChain.reset();
        seenPresetLoadCounter = loads;
    }

    if (const auto revision = shapeRevision.load(); revision != seenShapeRevision)
    {
        mainEngine.startCrossfade();
        for (auto& copy : unisonEngines.copies)
            copy.startCrossfade();
        seenShapeRevision = revision;
    }

    for (int lfo = 0; lfo < kNumContours; ++lfo)
        shapes.tryReadContour (lfo, mainEngine.contours[lfo]);

    std::copy_n (shapes.liveShapeTable (sequencerTableSlot), kShapeTableSize, mainEngine.seqSteps);
    const auto* bankA = shapes.liveBank (0);
    const auto* bankB = shapes.liveBank (1);
    for (int extra = 0; extra < SynthEngine::kExtraOscillators; ++extra)
        mainEngine.extraBanks[extra] = shapes.liveBank (2 + extra);
    for (int lfo = 0; lfo < SynthEngine::kLfoCount; ++lfo)
        std::copy_n (shapes.liveShapeTable (lfo), kShapeTableSize, mainEngine.lfoTables[lfo]);

    readHostPosition();

    mainEngine.setVoiceLimits (maxPolyphony.load(), pitchBendRange.load());
    syncUnisonEngines (unisonEngines, mainEngine, snapshot);

    if (resetRequested.exchange (false))
    {
        keyboardState.reset();
        events.clear();
        std::copy (std::begin (unisonEngines.lastOutput), std::end (unisonEngines.lastOutput), std::begin (unisonEngines.fadeFrom));
        unisonEngines.fadeRemaining = unisonEngines.fadeLength;
        mainEngine.reset();
        for (auto& copy : unisonEngines.copies)
            copy.reset();
        fxChain.reset();
    }

    auto event = events.cbegin();
    const auto lastEvent = events.cend();
    auto* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;

    // Between two rendered samples with no event and no skipped silence between them, only
    // the engines' own render touches their parameters.
    auto engineWrites = SynthEngine::OutsideWrites::possible;

    for (int s = 0; s < numSamples; ++s)
    {
        for (; event != lastEvent && (*event).samplePosition <= s; ++event)
        {
            if (isLongMessage (*event))
                continue;

            engineWrites = SynthEngine::OutsideWrites::possible;
            takeUnisonModulation (unisonEngines, mainEngine);

            const auto message = (*event).getMessage();
            applyControllerLearnAndMapping (message);
            syncUnisonEngines (unisonEngines, mainEngine, snapshot);

            mainEngine.handleMidiMessage (message);
            for (int k = 1; k < unisonEngines.activeCount; ++k)
                unisonEngines.copies[k - 1].handleMidiMessage (message);
        }

        // Until the next event, silence with nothing left to fade is written as it stands: the
        // buffer already holds its zeros, and the engines only move their clocks on.
        if (const int quietEnd = event != lastEvent ? std::min ((*event).samplePosition, numSamples) : numSamples;
            quietEnd > s && skipSilence (quietEnd - s))
        {
            s = quietEnd - 1;
            engineWrites = SynthEngine::OutsideWrites::possible;
            continue;
        }

        const auto mixed = renderUnison (unisonEngines, mainEngine, bankA, bankB, parameterSnapshot[param::unisonSpread], engineWrites);
        engineWrites = SynthEngine::OutsideWrites::none;
        const std::span<const float, kNumParameters> modulated (mainEngine.modulatedValues);
        const auto out = fxChain.processSample (mixed.left, mixed.right, modulated, mainEngine.tempo);

        if (numChannels == 1)
        {
            left[s] = (out.left + out.right) * kMonoMix;
        }
        else
        {
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.getWritePointer (channel)[s] = (channel % 2 == 0) ? out.left : out.right;
        }
    }

    // Between blocks the copies stand on their own, for prepareToPlay, a reset and the next
    // block's parameters alike.
    takeUnisonModulation (unisonEngines, mainEngine);

    tailActive[0].exchange (fxChain.delayTail());
    tailActive[1].exchange (fxChain.reverbTail());

    if (scopeEnabled.load() && numChannels > 0)
        publishMeterAndScope (buffer);

    publishEngineValues (mainEngine);

    midi.clear();
    shortMessages.clear();
    int sounding = 0;
    for (const auto& voice : mainEngine.voices)
        sounding += voice.isIdle() ? 0 : 1;
    const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    publishBlockFigures (numSamples, sounding, mainEngine.sampleRate, elapsed);
}

bool KestProcessor::skipSilence (int samples) noexcept
{
    const std::span<const float, kNumParameters> unmodulated (mainEngine.currentValues);

    if (! silentPathAllowed || ! fxChain.passesThrough (unmodulated)
        || ! skipUnisonSilence (unisonEngines, mainEngine, parameterSnapshot[param::unisonSpread], samples))
        return false;

    silentSamplesSkipped += static_cast<std::uint64_t> (samples);
    return true;
}

void KestProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const ShapePublisher::Block bracket (shapes);
    buffer.clear();
    auto& events = withoutLongMessages (midi);
    mergeKeyboardEvents (events, buffer.getNumSamples());

    for (const auto metadata : events)
    {
        if (isLongMessage (metadata))
            continue;

        const auto message = metadata.getMessage();
        mainEngine.handleMidiMessage (message);
        for (int k = 1; k < unisonEngines.activeCount; ++k)
            unisonEngines.copies[k - 1].handleMidiMessage (message);
    }
    midi.clear();
    shortMessages.clear();
}

juce::MidiBuffer& KestProcessor::withoutLongMessages (juce::MidiBuffer& midi) noexcept
{
    // Nothing here plays a system-exclusive message, and reading one as a message copies it
    // to the heap. A block that carries one continues on a copy of its other events, in
    // storage reserved beforehand with as much again left for the on-screen keyboard's events.
    // When those other events would not fit, the block keeps the host's buffer and the
    // long messages are stepped over unread; the on-screen keys then wait for the next block,
    // since merging them reads every event of the buffer.
    //
    // One walk over the events: the channel messages between two long ones lie side by side in
    // the host's buffer, already in time order, so each such run is copied whole when the long
    // message that ends it is reached, and the last run after the walk.
    longMessagesKept = false;
    shortMessages.clear();

    constexpr auto kCopyLimit = static_cast<std::size_t> (kShortMessageBytes / 2);
    const juce::uint8* runStart = midi.data.begin();
    std::size_t shortBytes = 0;
    bool sawLongMessage = false;

    for (const auto m : midi)
    {
        if (! isLongMessage (m))
        {
            shortBytes += static_cast<std::size_t> (m.numBytes) + kStoredEventHeaderBytes;
            continue;
        }

        sawLongMessage = true;
        if (shortBytes <= kCopyLimit)
            appendStoredEvents (shortMessages, runStart, m.data - kStoredEventHeaderBytes);
        runStart = m.data + m.numBytes;
    }

    if (! sawLongMessage)
        return midi;

    if (shortBytes > kCopyLimit)
    {
        longMessagesKept = true;
        return midi;
    }

    appendStoredEvents (shortMessages, runStart, midi.data.end());
    return shortMessages;
}

void KestProcessor::mergeKeyboardEvents (juce::MidiBuffer& midi, int numSamples)
{
    // An empty block plays nothing and its MIDI is dropped, so the on-screen keyboard's
    // queued notes wait for the next block; merged here they would be lost, and a lost
    // note-off leaves a voice held.
    if (numSamples > 0 && ! longMessagesKept)
        keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
}

void KestProcessor::takeParameterSnapshot() noexcept
{
    for (size_t i = 0; i < static_cast<size_t> (kNumParameters); ++i)
    {
        const auto& spec = parameterTable[i];
        const auto value = rawParameterValues[i]->load();
        parameterSnapshot[i] = std::isfinite (value) ? juce::jlimit (spec.minValue, spec.maxValue, value)
                                                     : spec.defaultValue;
    }
}

void KestProcessor::readHostPosition() noexcept
{
    mainEngine.tempo = kest::dsp::kDefaultTempo;
    mainEngine.songPositionValid = false;
    mainEngine.transportPlaying = false;

    auto* host = getPlayHead();
    if (host == nullptr)
        return;

    const auto position = host->getPosition();
    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
        mainEngine.tempo = juce::jlimit (kMinTempo, kMaxTempo, *bpm);

    if (const auto quarters = position->getPpqPosition(); quarters.hasValue() && std::isfinite (*quarters))
    {
        mainEngine.songPosition = *quarters;
        mainEngine.songPositionValid = true;
    }

    mainEngine.transportPlaying = position->getIsPlaying();
}

void KestProcessor::applyControllerLearnAndMapping (const juce::MidiMessage& message) noexcept
{
    const auto* raw = message.getRawData();
    if (message.getRawDataSize() < 3 || (raw[0] & 0xF0) != kControllerStatusLow)
        return;

    const int controller = raw[1];
    if (controller >= kChannelModeControllers)
        return;

    const int key = message.getChannel() * kControllersPerChannel + controller;

    if (const auto target = midiLearnTarget.exchange (-1); target >= 0 && target < kNumParameters)
    {
        midiMapping[static_cast<size_t> (target)].exchange (key);
        lastLearnedParameter.exchange (target);
    }

    const auto normalised = static_cast<float> (raw[2]) / kControllerMaximum;
    for (size_t i = 0; i < static_cast<size_t> (kNumParameters); ++i)
    {
        if (midiMapping[i].load() != key)
            continue;

        auto* parameter = parameterObjects[i];
        // The parameter's own conversion snaps stepped values, so the engines play the same
        // whole step the host is told about.
        const auto value = parameter->convertFrom0to1 (normalised);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameterSnapshot[i] = value;
    }
}
