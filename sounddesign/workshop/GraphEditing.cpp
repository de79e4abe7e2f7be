/*
 * Rules behind the workshop graph's mouse edits, with no component involved. The three contour
 * editors check the count and the index first and leave the contour unchanged when a check fails.
 * Insert and remove shift the point array in place, and remove zeroes the freed slot.
 * snapCycleTime and forEachStrokeSample only compute values and touch no contour.
 */
#include "sounddesign/workshop/GraphEditing.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSnapOffItem = 1, kFinestSnapItem = 5;
} // namespace

double snapCycleTime (double time, int snapItem) noexcept
{
    if (snapItem <= kSnapOffItem || snapItem > kFinestSnapItem)
        return time;

    // Items 2 to 5 stand for 2^item divisions; std::round takes halves away from zero.
    const double divisions = std::exp2 ((double) snapItem);
    // Example: item 3 gives 8 divisions, and time 0.30 becomes round(2.4) / 8 = 0.25.
    return std::round (divisions * time) / divisions;
}

void movePointClamped (kest::Breakpoints& contour, int index, float x, float y) noexcept
{
    const int count = contour.count;
    if (index < 0 || index >= count || count > kest::Breakpoints::kMaxPoints)
        return;

    auto& point = contour.points[index];
    // The ends are pinned and any other x is held between its neighbours. For example, with
    // neighbours at 0.2 and 0.5, an x of 0.7 becomes 0.5 and an x of 0.1 becomes 0.2.
    if (index == 0)
        point.x = 0.0f;
    else if (index == count - 1)
        point.x = 1.0f;
    else if (x > contour.points[index + 1].x)
        point.x = contour.points[index + 1].x;
    else if (x < contour.points[index - 1].x)
        point.x = contour.points[index - 1].x;
    else
        point.x = x;

    point.y = std::clamp (y, -1.0f, 1.0f);
}

int insertContourPoint (kest::Breakpoints& contour, float x, float y) noexcept
{
    const int count = contour.count;
    if (count < kest::Breakpoints::kMinPoints || count >= kest::Breakpoints::kMaxPoints || ! (x > 0.0f && x < 1.0f))
        return -1;

    // The search starts after the first point and stops before the last one, so the new point
    // never becomes the first or the last. With times 0, 0.5, 1 and x 0.3, at becomes 1.
    int at = 1;
    while (at < count - 1 && contour.points[at].x <= x)
        ++at;

    // Moves points at..count-1 up by one slot; count < kMaxPoints was checked, so slot count
    // exists.
    std::copy_backward (contour.points + at, contour.points + count, contour.points + count + 1);
    contour.points[at] = { x, y, 0.0f };
    contour.count = count + 1;
    return at;
}

bool removeContourPoint (kest::Breakpoints& contour, int index) noexcept
{
    const int count = contour.count;
    if (count > kest::Breakpoints::kMaxPoints || index <= 0 || index >= count - 1)
        return false;

    std::copy (contour.points + index + 1, contour.points + count, contour.points + index);
    // The old last slot is zeroed so unused slots stay zero, as breakpointsEqual requires.
    contour.points[count - 1] = {};
    contour.count = count - 1;
    return true;
}

void forEachStrokeSample (int fromIndex, float fromValue, int toIndex, float toValue,
                          const std::function<void (int index, float value)>& set)
{
    if (fromIndex < 0 || fromIndex == toIndex)
    {
        set (toIndex, toValue);
        return;
    }

    // The fraction is measured from fromIndex, so either stroke direction works. From (5, 0) to
    // (2, 0.6), j = 2..5 gives 0.6, 0.4, 0.2 and 0.
    for (int j = std::min (fromIndex, toIndex); j <= std::max (fromIndex, toIndex); ++j)
        set (j, fromValue + (toValue - fromValue) * (float) (j - fromIndex) / (float) (toIndex - fromIndex));
}
