/*
 * Checks the editor's layout rules as plain functions, with no window or components. It covers the
 * canvas scale a window size gives and its whole percent, and the transform that scales and
 * centres the design canvas. It also covers which parameter controls a set of selections shows,
 * and the boxes of the route rows on each page. Boxes are in canvas coordinates, so each expected
 * rectangle is an exact design position. Placements come from placeParameterControls through
 * placementsFor, which keys them by parameter index.
 */
#include "editor/EditorLayout.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using Box = juce::Rectangle<int>;

// Keys each placement by its parameter index. A parameter placed twice fails the running test, and
// the later placement is the one kept. Reading through operator[] yields a default placement for
// an index never placed, while at() throws for it.
std::map<int, layout::ParameterPlacement> placementsFor (const layout::Selections& selections)
{
    std::map<int, layout::ParameterPlacement> byIndex;
    for (const auto& placement : layout::placeParameterControls (selections))
    {
        EXPECT_EQ (byIndex.count (placement.index), 0u) << "parameter " << placement.index << " placed twice";
        byIndex[placement.index] = placement;
    }
    return byIndex;
}
} // namespace

// The canvas is 1380 x 940 at 100%. For 1600 x 940 the ratios are 1.16 and 1.0, so the smaller
// one, 100%, wins. 400 x 300 falls under 70% and 4000 x 3000 goes over 125%, and both are clamped.
TEST (EditorLayout, ScaleIsTheSmallerRatioRoundedHalfAwayFromZeroAndClamped)
{
    struct Case
    {
        int width, height, percent;
    };
    for (const auto& c : { Case { 1380, 940, 100 }, Case { 1725, 1175, 125 }, Case { 966, 658, 70 },
                           Case { 1600, 940, 100 }, Case { 1380, 2000, 100 }, Case { 400, 300, 70 },
                           Case { 4000, 3000, 125 } })
        EXPECT_EQ (layout::scalePercent (layout::canvasScale (c.width, c.height)), c.percent) << c.width << " x " << c.height;

    // Halves go away from zero, where the framework's rounding would go to the even neighbour.
    EXPECT_EQ (layout::scalePercent (1.125f), 113);
    EXPECT_EQ (layout::scalePercent (0.875f), 88);
    // A zero scale lies below the range and is clamped to the 70% floor.
    EXPECT_EQ (layout::scalePercent (0.0f), 70);
}

// At 1600 x 940 the scale stays 1 and the 220 spare pixels of width split evenly, 110 on each
// side. At 1380 x 1140, 200 spare pixels of height put 100 above. At 966 x 658 both axes scale by
// 0.7 together.
TEST (EditorLayout, CanvasIsCentredInTheSpareDirection)
{
    const auto wide = layout::canvasTransform (1600, 940);
    EXPECT_FLOAT_EQ (wide.mat00, 1.0f);
    EXPECT_FLOAT_EQ (wide.getTranslationX(), 110.0f);
    EXPECT_FLOAT_EQ (wide.getTranslationY(), 0.0f);

    const auto tall = layout::canvasTransform (1380, 1140);
    EXPECT_FLOAT_EQ (tall.getTranslationX(), 0.0f);
    EXPECT_FLOAT_EQ (tall.getTranslationY(), 100.0f);

    const auto small = layout::canvasTransform (966, 658);
    EXPECT_NEAR (small.mat00, 0.7f, 1e-6f);
    EXPECT_NEAR (small.mat11, 0.7f, 1e-6f);

    // Going back from percent to size: 70% of 1380 x 940 is 966 x 658, and 125% is 1725 x 1175.
    // These match sizes used in the scale cases.
    EXPECT_EQ (layout::editorSizeForScale (70), juce::Point<int> (966, 658));
    EXPECT_EQ (layout::editorSizeForScale (125), juce::Point<int> (1725, 1175));
}

// The first selection field picks the right-hand oscillator, 1 to 5. A always sits at x 230 and
// every other oscillator at x 803, so hidden oscillators keep the same boxes as the shown one and
// only their visibility differs. The C to F enable switches never show on these panels.
TEST (EditorLayout, OscillatorPanelsShowAAndTheChosenSecondOscillator)
{
    for (int second = 1; second <= 5; ++second)
    {
        auto placements = placementsFor ({ second, false, 0, 0, 0 });
        for (int oscillator = 0; oscillator <= 5; ++oscillator)
        {
            const int base = layout::firstOscillatorParameter (oscillator);
            const bool shown = oscillator == 0 || oscillator == second;
            const int x0 = oscillator == 0 ? 230 : 803;
            EXPECT_EQ (placements[base].visible, shown) << "oscillator " << oscillator << " with " << second;
            EXPECT_EQ (placements[base].bounds, Box (x0 + 15, 241, 531, 29));
            EXPECT_EQ (placements[base + 7].bounds, Box (x0 + 14 + 76 * 6, 273, 76, 77));
            EXPECT_EQ (placements[base + 7].visible, shown);
        }
        for (const int enable : { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled })
            EXPECT_FALSE (placements[enable].visible);
    }
    EXPECT_EQ (layout::firstOscillatorParameter (1), param::bScan);
    EXPECT_EQ (layout::firstOscillatorParameter (2), param::cScan);
    EXPECT_EQ (layout::firstOscillatorParameter (5), param::fScan);
}

// The second selection flips the flag and sets the last three fields to 1, 3 and 2. The cases show
// those selections trading the interaction row, the first modulation envelope, the first LFO and
// route page 0 for the extra-oscillator controls, the second envelope, the sequencer and route
// page 2. lfo2Rate and the listed raw indices stay hidden either way.
TEST (EditorLayout, SelectionsDecideWhichControlsShow)
{
    const auto plain = placementsFor ({ 1, false, 0, 0, 0 });
    const auto other = placementsFor ({ 1, true, 1, 3, 2 });

    struct Case
    {
        int index;
        bool visiblePlain, visibleOther;
    };
    for (const auto& c : {
             Case { param::route, true, false }, Case { param::pm, true, false }, Case { param::noise, true, false },
             Case { param::aModSource, false, true }, Case { param::bExtraFM, false, true },
             Case { param::gain, true, true }, Case { param::attack, true, true },
             Case { param::modAttack, true, false }, Case { param::mod2Release, false, true },
             Case { param::lfoRate, true, false }, Case { param::lfo1Mode, true, false },
             Case { param::lfo2Rate, false, false }, Case { param::seqSteps, false, true },
             Case { param::seqSmooth, false, true },
             Case { routeSourceParameters[0], true, false }, Case { routeSourceParameters[8] + 2, false, true },
             Case { routeSourceParameters[0] + 1, false, false }, Case { 163, false, false },
             Case { 175, false, false }, Case { 287, false, false } })
    {
        EXPECT_EQ (plain.at (c.index).visible, c.visiblePlain) << parameterTable[static_cast<size_t> (c.index)].id;
        EXPECT_EQ (other.at (c.index).visible, c.visibleOther) << parameterTable[static_cast<size_t> (c.index)].id;
    }

    // Both modulation envelopes and all three LFOs share one set of places.
    EXPECT_EQ (plain.at (param::modAttack).bounds, plain.at (param::mod2Attack).bounds);
    EXPECT_EQ (plain.at (param::lfo3Rate).bounds, Box (1266, 567, 80, 84));
    EXPECT_EQ (plain.at (param::seqMode).bounds, plain.at (param::lfo1Mode).bounds);
}

// Each page holds four routes in two columns of two rows. Rows are 48 pixels apart and the right
// column sits 564 pixels further right. Route 11 is on page 2 in its fourth slot, so it takes the
// right column, lower row, with its jack at 808, 789. A row shows only on its own page of the
// three.
TEST (EditorLayout, RouteRowsFollowThePageInTwoColumns)
{
    struct Case
    {
        int route;
        Box jack, target, mute;
    };
    for (const auto& c : { Case { 0, { 244, 741, 24, 24 }, { 412, 738, 170, 32 }, { 753, 742, 24, 24 } },
                           Case { 1, { 244, 789, 24, 24 }, { 412, 786, 170, 32 }, { 753, 790, 24, 24 } },
                           Case { 6, { 808, 741, 24, 24 }, { 976, 738, 170, 32 }, { 1317, 742, 24, 24 } },
                           Case { 11, { 808, 789, 24, 24 }, { 976, 786, 170, 32 }, { 1317, 790, 24, 24 } } })
    {
        const auto row = layout::routeRow (c.route, c.route / 4);
        EXPECT_EQ (row.jack, c.jack) << c.route;
        EXPECT_EQ (row.target, c.target) << c.route;
        EXPECT_EQ (row.mute, c.mute) << c.route;
        EXPECT_TRUE (row.visible);
        EXPECT_FALSE (layout::routeRow (c.route, (c.route / 4 + 1) % 3).visible);
    }

    const auto placements = placementsFor ({ 1, false, 0, 0, 2 });
    const int source = routeSourceParameters[11];
    EXPECT_EQ (placements.at (source).bounds, Box (835, 786, 126, 32));
    EXPECT_EQ (placements.at (source + 2).bounds, Box (1165, 786, 145, 32));
    EXPECT_TRUE (placements.at (source).visible);
}

// Clock values below 0.5 count as the free-running first choice. From 0.5 up the rate dial is
// disabled.
TEST (EditorLayout, RateDialIsLiveOnlyWhileTheClockRunsFree)
{
    EXPECT_TRUE (layout::lfoRateEnabled (0.0f));
    EXPECT_TRUE (layout::lfoRateEnabled (0.49f));
    EXPECT_FALSE (layout::lfoRateEnabled (0.5f));
    EXPECT_FALSE (layout::lfoRateEnabled (3.0f));
}
