#pragma once

#include "engine/Breakpoints.h"

#include <functional>

// The rules of the workshop graph's mouse edits that need no component: where a contour point
// may go, where a new one is inserted, and how a fast stroke fills the samples it skipped.
// Pure functions.

// The snap choice's item 1 leaves a time as it is; items 2 to 5 round it to the nearest 1/4,
// 1/8, 1/16 or 1/32 of the cycle, halves away from zero.
double snapCycleTime (double time, int snapItem) noexcept;

// Moves point index of the contour: the first keeps time 0 and the last time 1, any other
// point's time stays between its neighbours' times; the value is clamped to -1..1. An index
// outside the counted points changes nothing.
void movePointClamped (kest::Breakpoints& contour, int index, float x, float y) noexcept;

// Inserts the point (x, y, curve 0) before the first point after the first one whose time is
// greater than x, and answers its index; -1, with nothing changed, when the contour is full or
// x is not strictly inside the cycle.
int insertContourPoint (kest::Breakpoints& contour, float x, float y) noexcept;

// Removes an interior point (never the first or the last) and zeroes the freed slot, so the
// contour equals one that never had the point. Answers whether a point was removed.
bool removeContourPoint (kest::Breakpoints& contour, int index) noexcept;

// The samples a stroke sets when it moves from (fromIndex, fromValue) to (toIndex, toValue):
// every index in between on a straight line, so a fast stroke leaves no gaps; only toIndex
// when the stroke starts there (fromIndex -1) or stays on it.
void forEachStrokeSample (int fromIndex, float fromValue, int toIndex, float toValue,
                          const std::function<void (int index, float value)>& set);
