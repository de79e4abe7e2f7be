#pragma once

#include "engine/Breakpoints.h"

#include <array>
#include <atomic>
#include <cstdint>

// The record through which one LFO contour reaches the audio thread without a lock.
// A writer (holding the shape publisher's lock) makes the sequence odd, stores every field,
// then makes it even again; readers copy and compare the sequence before and after.
struct ContourMailbox
{
    static constexpr int kValuesPerPoint = 3;
    static constexpr int kPointValues = kest::Breakpoints::kMaxPoints * kValuesPerPoint;

    std::atomic<std::int32_t> sequence { 0 };
    std::atomic<float> enabled { 0.0f };
    std::atomic<float> count { 0.0f };
    std::array<std::atomic<float>, kPointValues> points {};

    // [message thread] The caller holds the shape lock and has validated the contour.
    void publish (const kest::Breakpoints& contour) noexcept;

    // [message thread] Waits out a writer that is inside a publication.
    kest::Breakpoints readRetrying() const noexcept;

    // [audio thread] One attempt: false while a writer is inside or finished during the copy,
    // in which case the caller keeps the contour it already had.
    bool tryRead (kest::Breakpoints& out) const noexcept;

private:
    kest::Breakpoints copyFields() const noexcept;
};
