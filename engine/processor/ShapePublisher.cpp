/*
 * Publishes banks, shape tables and LFO contours for the audio thread. Each setter checks its
 * index and input and takes the lock. It then stores the new shared pointer atomically and mirrors
 * its raw pointer in the live array that blocks read. The replaced object is queued with the
 * current block epoch and the retire list is swept. Contours go through one mailbox per LFO
 * instead of pointers. Every setter ends by moving the shared revision by one.
 */
#include "engine/processor/ShapePublisher.h"

#include <algorithm>

void ShapePublisher::setBank (int oscillator, std::shared_ptr<const kest::Bank> bank)
{
    // An index past the slots would write beyond them; callers keep to 0-5, so this only
    // guards against a caller's fault.
    jassert (oscillator >= 0 && oscillator < kBanks && bank != nullptr);
    if (oscillator < 0 || oscillator >= kBanks || bank == nullptr)
        return;

    const juce::ScopedLock held (lock);
    auto& slot = banks[static_cast<size_t> (oscillator)];
    // The old pointer keeps the replaced bank alive in the retire list. It is tagged with the
    // epoch at the swap, so it is released once no block runs or a block finishes after the swap.
    auto old = std::atomic_load (&slot);
    std::atomic_store (&slot, bank);
    liveBanks[static_cast<size_t> (oscillator)].exchange (bank.get());

    if (old != nullptr)
        retiredBanks.push_back ({ std::move (old), blockEpoch.load() });

    sweepRetired (retiredBanks, blockEpoch, blocksInFlight);
    shapeRevision.fetch_add (1);
}

void ShapePublisher::setShapeTable (const float* values, int slot)
{
    jassert (slot >= 0 && slot < numShapeTableSlots && values != nullptr);
    if (slot < 0 || slot >= numShapeTableSlots || values == nullptr)
        return;

    const juce::ScopedLock held (lock);
    auto table = std::make_shared<ShapeTable>();
    // Copies kShapeTableSize floats, so values must hold at least that many.
    std::copy_n (values, kShapeTableSize, table->begin());
    std::shared_ptr<const ShapeTable> published = std::move (table);

    auto& owner = tableSlot (slot);
    auto old = std::atomic_load (&owner);
    std::atomic_store (&owner, published);
    liveShapeTables[static_cast<size_t> (slot)].exchange (published->data());

    if (old != nullptr)
        retiredShapeTables.push_back ({ std::move (old), blockEpoch.load() });

    sweepRetired (retiredShapeTables, blockEpoch, blocksInFlight);
    shapeRevision.fetch_add (1);
}

void ShapePublisher::setContour (int lfo, const kest::Breakpoints& contour)
{
    // The unsigned cast turns a negative lfo into a large value, so one comparison rejects both
    // ends.
    if (static_cast<unsigned> (lfo) >= static_cast<unsigned> (kContours))
        return;
    if (! validateBreakpoints (contour))
        return;

    const juce::ScopedLock held (lock);
    contourMailboxes[static_cast<size_t> (lfo)].publish (contour);
    shapeRevision.fetch_add (1);
}

std::shared_ptr<const kest::Bank> ShapePublisher::loadBank (int oscillator) const
{
    // No range check is made here, so oscillator must lie between 0 and kBanks - 1.
    return std::atomic_load (&banks[static_cast<size_t> (oscillator)]);
}

std::shared_ptr<const ShapeTable> ShapePublisher::loadShapeTable (int slot) const
{
    return std::atomic_load (&shapeTables[static_cast<size_t> (slot)]);
}

kest::Breakpoints ShapePublisher::readContour (int lfo) const
{
    return contourMailboxes[static_cast<size_t> (lfo)].readRetrying();
}
