/*
 * Compares the settings and drawing with kest::dsp::exactlyEquals and the contours with
 * breakpointsEqual. std::ranges::equal also rejects value lists of different lengths.
 */
#include "sounddesign/workshop/WorkshopSnapshot.h"

#include "engine/modulation/ExactValues.h"
#include "sounddesign/workshop/ContourConversions.h"

#include <algorithm>

bool snapshotsEqual (const WorkshopSnapshot& a, const WorkshopSnapshot& b) noexcept
{
    const auto equal = [] (float x, float y) { return kest::dsp::exactlyEquals (x, y); };

    return std::ranges::equal (a.values, b.values, equal)
        && std::ranges::equal (a.drawing, b.drawing, equal)
        && breakpointsEqual (a.breakpoints, b.breakpoints);
}
