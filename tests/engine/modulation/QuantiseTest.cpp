#include "engine/modulation/ModulationQuantise.h"

#include <gtest/gtest.h>

TEST (Quantise, SemitonesRoundHalvesAwayAndMinorScaleTakesTheLowerOfTwoEqual)
{
    struct Case { float value; float semitones; float minor; };
    const Case cases[] = {
        { 2.5f, 3.0f, 2.0f },     // 2 and 3 are both scale notes, equally near
        { -2.5f, -3.0f, -2.0f },  // -2 is 10 above -12; -3 is no scale note
        { 1.0f, 1.0f, 0.0f },     // halfway between 0 and 2
        { 6.4f, 6.0f, 7.0f },
        { 7.5f, 8.0f, 7.0f },
        { 13.1f, 13.0f, 14.0f },
        { -13.0f, -13.0f, -14.0f },
        { 0.2f, 0.0f, 0.0f },
        { 100.0f, 100.0f, 70.0f },  // the highest note searched
        { -100.0f, -100.0f, -60.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (kest::dsp::roundToSemitone (c.value), c.semitones) << c.value;
        EXPECT_EQ (kest::dsp::nearestMinorScaleNote (c.value), c.minor) << c.value;
        EXPECT_EQ (kest::dsp::quantiseSemitones (c.value, 1.0f), c.semitones) << c.value;
        EXPECT_EQ (kest::dsp::quantiseSemitones (c.value, 2.0f), c.minor) << c.value;
    }
}
