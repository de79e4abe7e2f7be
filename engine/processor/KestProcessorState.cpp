#include "engine/processor/KestProcessor.h"

#include "engine/state/StateReader.h"
#include "engine/state/StateWriter.h"

static_assert (kest::kStateContours == KestProcessor::kNumContours);
static_assert (kest::kStateBanks == KestProcessor::kNumOscillators);

namespace
{
// The parameter tree state passes a restored value through the normalised range and back,
// which can move it by a few ulps, and it ignores a change within a rounding step of the
// current value; either way the engine would play something slightly different from what
// was saved. A value that the parameter can hold (inside its range and on its step) is put
// into the value cell exactly; the host's normalised view of it is already within that
// rounding step.
void settleExactValue (juce::RangedAudioParameter& parameter, std::atomic<float>& cell, float value)
{
    if (! juce::exactlyEqual (parameter.getNormalisableRange().snapToLegalValue (value), value))
        return;

    if (! juce::exactlyEqual (cell.load(), value))
        cell.store (value);
}
} // namespace

// [host thread or message thread] Takes no processor lock: each slot and mailbox is read
// whole by itself, so a publication running meanwhile may be caught between two of them.
void KestProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    kest::StateSnapshot snapshot;
    snapshot.tree = parameterState.copyState();
    snapshot.maxPolyphony = maxPolyphony.load();
    snapshot.pitchBendRange = pitchBendRange.load();
    snapshot.uiScale = uiScale.load();

    for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
    {
        snapshot.midiMapping[p] = midiMapping[p].load();
        snapshot.parameterValues[p] = rawParameterValues[p]->load();
    }

    for (int k = 0; k < kNumContours; ++k)
        snapshot.contours[static_cast<size_t> (k)] = readLfoBreakpoints (k);

    for (int i = 0; i < kNumOscillators; ++i)
        snapshot.banks[static_cast<size_t> (i)] = loadBank (i);

    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        snapshot.tables[static_cast<size_t> (slot)] = loadShapeTable (slot);

    writeStateBytes (snapshot, destination);
}

void KestProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes, true);
}

// [message thread]
void KestProcessor::getPatchState (juce::MemoryBlock& destination)
{
    getStateInformation (destination);
    removePerProjectSettings (destination);
}

// [message thread]
void KestProcessor::setPatchState (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes, false);
}

// Everything is read and checked before anything changes; then each publication takes the
// shape lock by itself, so a block or another writer may run between two of them.
void KestProcessor::restoreState (const void* data, int sizeInBytes, bool applySettings)
{
    auto plan = readStateBytes (data, sizeInBytes);

    if (! plan.has_value())
        return;

    for (int k = 0; k < kNumContours; ++k)
        setLfoBreakpoints (k, plan->contours[static_cast<size_t> (k)]);

    parameterState.replaceState (plan->tree);

    for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
        settleExactValue (*parameterObjects[p], *rawParameterValues[p], plan->parameterValues[p]);

    if (applySettings)
    {
        uiScale.exchange (plan->uiScale);
        maxPolyphony.exchange (plan->maxPolyphony);
        pitchBendRange.exchange (plan->pitchBendRange);
        midiLearnTarget.exchange (-1);

        for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
            midiMapping[p].exchange (plan->midiMapping[p]);
    }

    for (int i = 0; i < kNumOscillators; ++i)
        setBank (i, std::move (plan->banks[static_cast<size_t> (i)]));

    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        setShapeTable (plan->tables[static_cast<size_t> (slot)].data(), slot);

    presetLoadCounter.fetch_add (1);
}

// [message thread]
void KestProcessor::clearMidiMappings()
{
    for (auto& mapping : midiMapping)
        mapping.exchange (-1);

    midiLearnTarget.exchange (-1);
}
