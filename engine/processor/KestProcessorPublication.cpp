/*
 * Publishes wavetable banks, shape tables and LFO breakpoint contours from other threads to the
 * audio thread. Each setter validates its index, takes shapeLock, swaps the owning shared_ptr with
 * an atomic store and puts a raw pointer into a live slot for the block to read. It then hands the
 * replaced object, tagged with the current blockEpoch, to sweepRetired together with
 * blocksInFlight, and bumps shapeRevision, which processBlock compares to start engine crossfades.
 * Readers use atomic loads without the lock.
 */
#include "engine/processor/KestProcessor.h"

// The LFO 1 slot has its own member; any other slot maps one lower into otherShapeTables, so slot
// 1 reads its first entry.
std::shared_ptr<const ShapeTable>& KestProcessor::shapeTableSlot (int slot) noexcept
{
    return slot == lfo1TableSlot ? lfo1ShapeTable : otherShapeTables[static_cast<size_t> (slot - 1)];
}

const std::shared_ptr<const ShapeTable>& KestProcessor::shapeTableSlot (int slot) const noexcept
{
    return slot == lfo1TableSlot ? lfo1ShapeTable : otherShapeTables[static_cast<size_t> (slot - 1)];
}

std::shared_ptr<const kest::Bank> KestProcessor::loadBank (int oscillator) const
{
    // The index is not checked here, so callers must pass 0 to kNumOscillators - 1.
    return std::atomic_load (&banks[static_cast<size_t> (oscillator)]);
}

std::shared_ptr<const ShapeTable> KestProcessor::loadShapeTable (int slot) const
{
    return std::atomic_load (&shapeTableSlot (slot));
}

void KestProcessor::setBank (int oscillator, std::shared_ptr<const kest::Bank> bank)
{
    // An index past the slots would write beyond them; callers keep to 0-5, so this only
    // guards against a caller's fault.
    jassert (oscillator >= 0 && oscillator < kNumOscillators && bank != nullptr);
    if (oscillator < 0 || oscillator >= kNumOscillators || bank == nullptr)
        return;

    const juce::ScopedLock lock (shapeLock);
    auto& slot = banks[static_cast<size_t> (oscillator)];
    // The old owner is loaded before the store, so the bank stays alive in retiredBanks after the
    // slot stops owning it.
    auto old = std::atomic_load (&slot);
    std::atomic_store (&slot, bank);
    // The raw pointer stays valid only while a shared_ptr to the bank is held, either in the slot
    // or in the retired list.
    liveBanks[static_cast<size_t> (oscillator)].exchange (bank.get());

    if (old != nullptr)
        retiredBanks.push_back ({ std::move (old), blockEpoch.load() });

    sweepRetired (retiredBanks, blockEpoch, blocksInFlight);
    shapeRevision.fetch_add (1);
}

void KestProcessor::setShapeTable (const float* values, int slot)
{
    jassert (slot >= 0 && slot < numShapeTableSlots && values != nullptr);
    if (slot < 0 || slot >= numShapeTableSlots || values == nullptr)
        return;

    const juce::ScopedLock lock (shapeLock);
    auto table = std::make_shared<ShapeTable>();
    std::copy_n (values, kShapeTableSize, table->begin());
    std::shared_ptr<const ShapeTable> published = std::move (table);

    auto& owner = shapeTableSlot (slot);
    auto old = std::atomic_load (&owner);
    std::atomic_store (&owner, published);
    // The copy's data is published rather than values, so the caller's array may be freed as soon
    // as this returns.
    liveShapeTables[static_cast<size_t> (slot)].exchange (published->data());

    if (old != nullptr)
        retiredShapeTables.push_back ({ std::move (old), blockEpoch.load() });

    sweepRetired (retiredShapeTables, blockEpoch, blocksInFlight);
    shapeRevision.fetch_add (1);
}

void KestProcessor::setLfoBreakpoints (int lfo, const kest::Breakpoints& contour)
{
    // The unsigned cast turns a negative index into a large one, so a single comparison rejects
    // both ends.
    if (static_cast<unsigned> (lfo) >= static_cast<unsigned> (kNumContours))
        return;
    if (! validateBreakpoints (contour))
        return;

    const juce::ScopedLock lock (shapeLock);
    contourMailboxes[static_cast<size_t> (lfo)].publish (contour);
    shapeRevision.fetch_add (1);
}

kest::Breakpoints KestProcessor::readLfoBreakpoints (int lfo) const
{
    // Unlike the setter, this does no bounds check on lfo.
    return contourMailboxes[static_cast<size_t> (lfo)].readRetrying();
}

juce::String KestProcessor::importWavetableFromAudioFile (int oscillator, const juce::File& file, int samplesPerFrame)
{
    auto result = ::importWavetableFromAudioFile (file, samplesPerFrame);
    // The bank is installed only when the import reports no error; the error text is returned
    // either way.
    if (result.error.isEmpty())
        setBank (oscillator, std::move (result.bank));
    return result.error;
}
