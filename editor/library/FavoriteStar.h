#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The star on a library row. Its toggle state shows whether the row's sound is a favourite; a
// click does not change it, the click handler changes the favourites store and the list then
// sets the star again. Focusable, so Space stars a row from the keyboard. [message thread]
class FavoriteStar final : public juce::Button
{
public:
    FavoriteStar();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    bool keyPressed (const juce::KeyPress& key) override;
};
