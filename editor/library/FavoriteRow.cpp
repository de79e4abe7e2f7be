#include "editor/library/FavoriteRow.h"

namespace
{
// The star's square at the row's right end.
constexpr int kStarRightInset = 31;
constexpr int kStarTop = 4;
constexpr int kStarWidth = 28;
constexpr int kStarVerticalInset = 8;
} // namespace

FavoriteRow::FavoriteRow()
{
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (star);
}

void FavoriteRow::resized()
{
    star.setBounds (getWidth() - kStarRightInset, kStarTop, kStarWidth, getHeight() - kStarVerticalInset);
}
