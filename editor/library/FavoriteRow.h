#pragma once

#include "editor/library/FavoriteStar.h"

// What a library row carries over its painted text: the favourite star. Clicks beside the star
// fall through to the list, so they select the row. [message thread]
class FavoriteRow final : public juce::Component
{
public:
    FavoriteRow();

    void resized() override;

    FavoriteStar star;
};
