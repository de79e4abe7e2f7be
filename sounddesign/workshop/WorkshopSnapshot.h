#pragma once

#include "engine/Breakpoints.h"
#include "engine/ShapeTable.h"

#include <vector>

// One modulation source as the workshop sees it: the unit of its undo history and the
// in-memory form of a modulation preset.
struct WorkshopSnapshot
{
    // The source's settings, in the order of the list they were captured with.
    std::vector<float> values;
    // The drawn shape or the sequencer's steps; zero for the envelopes.
    ShapeTable drawing {};
    // An LFO's contour; the default contour for the other sources.
    kest::Breakpoints breakpoints;
};

// Same length and equal values, drawings and contours, compared as floats (a NaN never equals).
bool snapshotsEqual (const WorkshopSnapshot& a, const WorkshopSnapshot& b) noexcept;
