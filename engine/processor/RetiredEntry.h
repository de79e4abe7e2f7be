#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A replaced bank or table that an audio block may still be reading. It is released once no
// block runs, or once a block has finished since it was replaced.
struct RetiredEntry
{
    std::shared_ptr<const void> object;
    std::uint64_t epoch {};
};

// [message thread] Runs under the shape lock, inside the publication that appended to the list.
inline void sweepRetired (std::vector<RetiredEntry>& list,
                          const std::atomic<std::uint64_t>& blockEpoch,
                          const std::atomic<std::int32_t>& blocksInFlight)
{
    const auto finishedBlocks = blockEpoch.load();
    const auto runningBlocks = blocksInFlight.load();

    std::erase_if (list, [&] (const RetiredEntry& entry)
                   { return runningBlocks == 0 || entry.epoch < finishedBlocks; });
}
