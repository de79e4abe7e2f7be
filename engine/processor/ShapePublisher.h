#pragma once

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/ParameterTable.h"
#include "engine/ShapeTable.h"
#include "engine/processor/ContourMailbox.h"
#include "engine/processor/RetiredEntry.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Hands the oscillators' banks, the LFO and step tables and the LFO contours to the audio
// thread. Writers build a new read-only object and swap its pointer in under the lock; a
// replaced object waits in a retire list until no block can still be reading it, so it is
// never freed on the audio thread. Every publication moves the revision it was given by one.
class ShapePublisher
{
public:
    static constexpr int kBanks = kest::kOscillatorCount;
    static constexpr int kContours = kest::kLfoCount;

    explicit ShapePublisher (std::atomic<std::int32_t>& revision) noexcept : shapeRevision (revision) {}

    // [message thread, or a host thread restoring a state] An index outside the slots, a
    // missing bank or table, or an invalid contour changes nothing.
    void setBank (int oscillator, std::shared_ptr<const kest::Bank> bank);
    void setShapeTable (const float* values, int slot);
    void setContour (int lfo, const kest::Breakpoints& contour);

    // [any thread] The object published now; it stays alive while the caller holds it.
    std::shared_ptr<const kest::Bank> loadBank (int oscillator) const;
    std::shared_ptr<const ShapeTable> loadShapeTable (int slot) const;
    kest::Breakpoints readContour (int lfo) const;

    // [audio thread] Brackets one block's reads of the live pointers below: a writer frees a
    // replaced object only once no block runs or a block has finished since the swap. The
    // count rises before the first read, and on the way out the epoch moves before the count
    // comes down.
    class Block
    {
    public:
        explicit Block (ShapePublisher& p) noexcept : publisher (p) { publisher.blocksInFlight.fetch_add (1); }
        ~Block()
        {
            publisher.blockEpoch.fetch_add (1);
            publisher.blocksInFlight.fetch_sub (1);
        }
        Block (const Block&) = delete;
        Block& operator= (const Block&) = delete;

    private:
        ShapePublisher& publisher;
    };

    // [audio thread] Inside a Block.
    const kest::Bank* liveBank (int oscillator) const noexcept { return liveBanks[static_cast<size_t> (oscillator)].load(); }
    const float* liveShapeTable (int slot) const noexcept { return liveShapeTables[static_cast<size_t> (slot)].load(); }
    // One attempt; false (and the contour left as it was) while a writer is inside.
    bool tryReadContour (int lfo, kest::Breakpoints& contour) const noexcept
    {
        return contourMailboxes[static_cast<size_t> (lfo)].tryRead (contour);
    }

    // Held by every publication; a block never takes it.
    juce::CriticalSection lock;

    // [message thread, under the lock] Replaced banks still waiting for their release.
    const std::vector<RetiredEntry>& retiredBankList() const noexcept { return retiredBanks; }
    std::uint64_t finishedBlocks() const noexcept { return blockEpoch.load(); }

private:
    std::shared_ptr<const ShapeTable>& tableSlot (int slot) noexcept { return shapeTables[static_cast<size_t> (slot)]; }

    std::atomic<std::int32_t>& shapeRevision;

    std::array<std::shared_ptr<const kest::Bank>, kBanks> banks;
    std::array<std::shared_ptr<const ShapeTable>, numShapeTableSlots> shapeTables;
    std::array<ContourMailbox, kContours> contourMailboxes;

    std::atomic<std::int32_t> blocksInFlight { 0 };
    std::atomic<std::uint64_t> blockEpoch { 0 };
    std::array<std::atomic<const kest::Bank*>, kBanks> liveBanks {};
    std::array<std::atomic<const float*>, numShapeTableSlots> liveShapeTables {};
    std::vector<RetiredEntry> retiredBanks;
    std::vector<RetiredEntry> retiredShapeTables;
};
