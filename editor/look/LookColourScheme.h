#pragma once

#include <array>

namespace ui
{
// Where a framework colour ID takes its colour from: a palette entry (index in palette order)
// at some alpha and brightening, or fully transparent.
struct LookColourRule
{
    int colourId;
    int paletteEntry; // kTransparentEntry for transparent black
    float alpha;
    float brighten;
};

inline constexpr int kTransparentEntry = -1;
inline constexpr int kLookColourRuleCount = 40;

// In the order the look applies them.
extern const std::array<LookColourRule, kLookColourRuleCount> lookColourScheme;
} // namespace ui
