#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

namespace kest
{
// The breakpoint form of one LFO cycle. Each point carries the curve of the segment that
// starts at it; a plain value, copied freely. Points at or beyond count are ignored by
// every reader.
struct Breakpoints
{
    static constexpr int kMinPoints = 2;
    static constexpr int kMaxPoints = 65;

    // A segment with exactly this curve holds its start value until the next point.
    static constexpr float kHoldCurve = 2.0f;

    struct Point
    {
        float x {};
        float y {};
        float curve {};
    };

    // Disabled, flat at 0 from x 0 to x 1.
    Breakpoints() noexcept;

    bool enabled {};
    std::int32_t count {};
    Point points[kMaxPoints] {};
};
} // namespace kest

// Every path checks a contour with this before it can reach the audio thread.
// The enabled flag plays no part.
bool validateBreakpoints (const kest::Breakpoints& contour) noexcept;

// Strict read of one attribute as a number: the whole text must be a finite decimal number
// in C-locale form (full stop as decimal point, whatever locale the host process set).
// Leading blanks are allowed, nothing may follow. out is written only on success.
bool readStrictNumber (const juce::ValueTree& element, const juce::Identifier& name, double& out);

// The same strict C-locale reading of a text: the whole text must be one finite number.
bool readStrictNumberText (const juce::String& text, double& out);

// Reads a "Breakpoints" element with 2 to 65 "Point" children. out is written only when
// the whole element reads and the contour validates.
bool parseBreakpoints (const juce::ValueTree& element, kest::Breakpoints& out);
