/*
 * Computes where the editor's parameter controls sit on the fixed canvas and which of them show,
 * plus the maths that fits the canvas into the editor window. placeParameterControls walks the
 * canvas controls in a fixed order: oscillator panels, the A/B or interaction controls, the
 * always-shown controls, modulation envelopes, LFOs and sequencer, route rows, then a hidden
 * range. Controls that take turns in one area share bounds, so a change in Selections only flips
 * visibility. The filter/effects and Reese pages get their own lists, with bounds inside their
 * panels. The scale functions keep the canvas aspect ratio and centre it.
 */
#include "editor/EditorLayout.h"

#include "engine/ExtraOscillators.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "engine/dsp/TempoClock.h"

#include <algorithm>
#include <cmath>

namespace layout
{
namespace
{
using Box = juce::Rectangle<int>;

// An oscillator panel's eight parameters are one wide box followed by seven dials.
constexpr int kOscillatorParameterCount = 8;
// Oscillators are numbered 0 to 5, standing for A to F.
constexpr int kLastOscillator = 5;
// Oscillator 0 always sits in the left panel; whichever of 1 to 5 is selected shares the right
// panel.
constexpr int kLeftPanelX = 230;
constexpr int kRightPanelX = 803;
// The selectedMotionSource value that shows the sequencer; 0 to 2 show the LFOs.
constexpr int kSequencerSource = 3;
// Every index in this inclusive range is placed hidden and without bounds.
constexpr int kFirstWorkshopOnlyParameter = 175;
constexpr int kLastWorkshopOnlyParameter = 287;

// A parameter with constant canvas bounds, used by the tables below.
struct Fixed
{
    int index;
    Rect bounds;
};

// The controls of the modulator panel, A/B view and interaction view.
constexpr std::array<Fixed, 6> abModulationControls { {
    { param::route, { 248, 411, 180, 31 } },
    { param::pm, { 460, 380, 90, 81 } },
    { param::fm, { 568, 380, 90, 81 } },
    { param::ring, { 676, 380, 90, 81 } },
    { param::sub, { 871, 375, 86, 78 } },
    { param::noise, { 990, 375, 86, 78 } },
} };
// These controls share the area of abModulationControls; placeParameterControls gives the two
// groups opposite visibility.
constexpr std::array<Fixed, 6> interactionControls { {
    { param::aModSource, { 248, 413, 155, 30 } },
    { param::bModSource, { 652, 413, 155, 30 } },
    { param::aExtraPM, { 420, 380, 82, 81 } },
    { param::aExtraFM, { 518, 380, 82, 81 } },
    { param::bExtraPM, { 837, 380, 82, 81 } },
    { param::bExtraFM, { 935, 380, 82, 81 } },
} };

// Always shown.
constexpr std::array<Fixed, 11> steadyControls { {
    { param::gain, { 1251, 380, 90, 81 } },
    { param::attack, { 246, 584, 78, 80 } },
    { param::decay, { 326, 584, 78, 80 } },
    { param::sustain, { 406, 584, 78, 80 } },
    { param::release, { 486, 584, 78, 80 } },
    { param::voiceMode, { 230, 842, 140, 27 } },
    { param::glide, { 382, 842, 181, 27 } },
    { param::envRetrigger, { 579, 842, 169, 27 } },
    { param::lfoRetrigger, { 759, 842, 169, 27 } },
    { param::macro1, { 450, 692, 280, 27 } },
    { param::macro2, { 797, 692, 280, 27 } },
} };

// Each envelope's four parameters are consecutive from these first indices and sit at the four x
// positions of modEnvelopeDialX; both envelopes share the dials' places.
constexpr std::array<int, 2> modEnvelopeFirstParameters { param::modAttack, param::mod2Attack };
constexpr std::array<int, 4> modEnvelopeDialX { 608, 688, 768, 848 };

// All three LFOs share one set of bounds, indexed by LFO number; only the selected LFO's controls
// show.
constexpr std::array<int, 3> lfoClocks { param::lfo1Clock, param::lfo2Clock, param::lfo3Clock };
constexpr std::array<int, 3> lfoModes { param::lfo1Mode, param::lfo2Mode, param::lfo3Mode };
constexpr std::array<int, 3> lfoStarts { param::lfo1Phase, param::lfo2Phase, param::lfo3Phase };
constexpr Rect lfoRateBounds { 1266, 567, 80, 84 };
constexpr Rect lfoClockBounds { 1125, 527, 116, 27 };
constexpr Rect lfoModeBounds { 970, 527, 145, 27 };
constexpr Rect lfoStartBounds { 1178, 571, 80, 80 };

// The sequencer's mode and clock boxes sit exactly where the LFO mode and clock boxes do, because
// only one motion source shows at a time.
constexpr std::array<Fixed, 5> sequencerControls { {
    { param::seqMode, { 970, 527, 145, 27 } },
    { param::seqClock, { 1125, 527, 116, 27 } },
    { param::seqSteps, { 1252, 527, 100, 27 } },
    { param::seqQuant, { 1252, 562, 100, 27 } },
    { param::seqSmooth, { 1264, 595, 80, 69 } },
} };

// Route parameters that the editor shows through its own controls: the main destination (the
// target choice stands for it), the C-F and interaction destinations and the mute flag.
constexpr int kFirstExtDestination = 133;
// Route r's parameter is the first index plus r, for r from 0 to kRouteCount - 1.
constexpr int kFirstInteractionDestination = 151;
constexpr int kFirstMute = 163;

// A page holds two rows 48 apart in each of two columns; the right column is shifted by 564.
constexpr int kRouteRowY = 738;
constexpr int kRouteRowStep = 48;
constexpr int kRouteColumnShift = 564;

// The filter and effects page: a row of switch, type and five dials per filter, then four
// effect columns of boxes above two columns of dials.
constexpr int kFilterCount = 2;
constexpr int kParametersPerFilter = 7;
// The x from which each filter row is measured: the switch box sits 130 to its left and the type
// box starts there.
constexpr std::array<int, kFilterCount> kFilterX { 401, 961 };
constexpr int kFilterBoxY = 55;
constexpr int kFilterDialY = 92;
constexpr int kFilterDialWidth = 100;
constexpr int kFilterDialHeight = 115;
constexpr int kFilterDialStep = 105;
// With x0 = 401 the first dial lands at 24 and each further dial 105 to the right; with x0 = 961
// it lands at 584.
constexpr int kFirstFilterDialOffset = -377; // from the column's x to its cutoff dial
constexpr Rect kFilterRoutingBounds { 448, 224, 250, 28 };

// One effect section: its left x and the inclusive range of its parameters.
struct EffectColumn
{
    int x0, first, last;
};
constexpr std::array<EffectColumn, 4> kEffectColumns { {
    { 16, param::distOn, param::distMix },
    { 296, param::modFxOn, param::modFxMix },
    { 576, param::delayOn, param::delayMix },
    { 856, param::verbOn, param::verbMix },
} };
// Boxes stack down from y 310, 31 apart; dials form a grid two wide, 126 apart across and 83 apart
// down, from y 410.
constexpr int kEffectBoxY = 310;
constexpr int kEffectBoxStep = 31;
constexpr int kEffectDialY = 410;
constexpr int kEffectDialColumnStep = 126;
constexpr int kEffectDialRowStep = 83;

// All six oscillators are placed each time. B to F all get the right panel's bounds, and only the
// selected one is visible. The extra oscillator enable switches are then hidden without bounds.
void placeOscillatorPanels (std::vector<ParameterPlacement>& placements, int secondOscillator)
{
    for (int oscillator = 0; oscillator <= kLastOscillator; ++oscillator)
    {
        const bool visible = oscillator == 0 || oscillator == secondOscillator;
        const int x0 = oscillator == 0 ? kLeftPanelX : kRightPanelX;
        const int base = firstOscillatorParameter (oscillator);

        // The first parameter is a wide strip across the panel top; the seven dials follow 76
        // apart, from x0 + 14 for k = 0 to x0 + 470 for k = 6.
        placements.push_back ({ base, Box (x0 + 15, 241, 531, 29), visible });
        for (int k = 0; k < kOscillatorParameterCount - 1; ++k)
            placements.push_back ({ base + 1 + k, Box (x0 + 14 + 76 * k, 273, 76, 77), visible });
    }

    for (const int enable : kest::extraOscillatorEnables)
        placements.push_back ({ enable, std::nullopt, false });
}

// Adds every entry of a table with the same visibility.
template <size_t size>
void placeAll (std::vector<ParameterPlacement>& placements, const std::array<Fixed, size>& controls, bool visible)
{
    for (const auto& control : controls)
        placements.push_back ({ control.index, control.bounds.box(), visible });
}
} // namespace

int firstOscillatorParameter (int oscillator) noexcept
{
    // A and B start 8 apart (0 and 8); from C on the blocks are 9 apart: C starts at 97, D at 106,
    // E at 115 and F at 124.
    return oscillator < 2 ? oscillator * kOscillatorParameterCount : oscillator * 9 + 79;
}

std::vector<ParameterPlacement> placeParameterControls (const Selections& selections)
{
    std::vector<ParameterPlacement> placements;
    // kNumParameters is only a capacity; parameters on the filter/effects and Reese pages are left
    // out, so the list is shorter.
    placements.reserve (kNumParameters);

    placeOscillatorPanels (placements, selections.secondOscillator);

    // Exactly one of these two groups is visible at a time.
    placeAll (placements, abModulationControls, ! selections.showInteractionPage);
    placeAll (placements, interactionControls, selections.showInteractionPage);
    placeAll (placements, steadyControls, true);

    // Only the selected envelope's four dials show; the other envelope's dials take the same
    // bounds, hidden.
    for (int envelope = 0; envelope < 2; ++envelope)
        for (int k = 0; k < 4; ++k)
            placements.push_back ({ modEnvelopeFirstParameters[static_cast<size_t> (envelope)] + k,
                                    Box (modEnvelopeDialX[static_cast<size_t> (k)], 584, 78, 80),
                                    envelope == selections.selectedModEnvelope });

    for (int lfo = 0; lfo < 3; ++lfo)
    {
        const auto j = static_cast<size_t> (lfo);
        const bool visible = selections.selectedMotionSource == lfo;
        placements.push_back ({ lfoRateParameters[j], lfoRateBounds.box(), visible });
        placements.push_back ({ lfoClocks[j], lfoClockBounds.box(), visible });
        placements.push_back ({ lfoModes[j], lfoModeBounds.box(), visible });
        placements.push_back ({ lfoStarts[j], lfoStartBounds.box(), visible });
    }
    // The sequencer controls show only when the motion selector is on its fourth entry.
    placeAll (placements, sequencerControls, selections.selectedMotionSource == kSequencerSource);

    // Each route adds six placements. The source box goes 141 left of the target, the second
    // parameter is hidden under the target, and the third goes 189 right of it. For route 0 on
    // page 0 the target is at (412, 738), the source box at (271, 738) and the third box at (601,
    // 738).
    for (int r = 0; r < kRouteCount; ++r)
    {
        const auto row = routeRow (r, selections.routePageIndex);
        const int source = routeSourceParameters[static_cast<size_t> (r)];
        placements.push_back ({ source, Box (row.target.getX() - 141, row.target.getY(), 126, 32), row.visible });
        placements.push_back ({ source + 1, row.target, false });
        placements.push_back ({ source + 2, Box (row.target.getX() + 189, row.target.getY(), 145, 32), row.visible });
        // These three per-route parameters have no canvas control of their own here, so they are
        // hidden and keep their bounds.
        placements.push_back ({ kFirstExtDestination + r, std::nullopt, false });
        placements.push_back ({ kFirstInteractionDestination + r, std::nullopt, false });
        placements.push_back ({ kFirstMute + r, std::nullopt, false });
    }

    for (int index = kFirstWorkshopOnlyParameter; index <= kLastWorkshopOnlyParameter; ++index)
        placements.push_back ({ index, std::nullopt, false });

    return placements;
}

std::vector<PanelPlacement> placeFilterFxControls()
{
    std::vector<PanelPlacement> placements;

    for (int filter = 0; filter < kFilterCount; ++filter)
    {
        const int x0 = kFilterX[static_cast<size_t> (filter)];
        // A filter's seven parameters are consecutive: filter 0 starts at filter1On and filter 1
        // seven later.
        const int first = param::filter1On + filter * kParametersPerFilter;
        placements.push_back ({ first, Box (x0 - 130, kFilterBoxY, 120, 27) });
        placements.push_back ({ first + 1, Box (x0, kFilterBoxY, 155, 27) });
        // The last five parameters, first + 2 to first + 6, become dials, one every 105 across.
        for (int dial = 0; dial < kParametersPerFilter - 2; ++dial)
            placements.push_back ({ first + 2 + dial, Box (x0 + kFirstFilterDialOffset + kFilterDialStep * dial, kFilterDialY,
                                                           kFilterDialWidth, kFilterDialHeight) });
    }
    placements.push_back ({ param::filterRouting, kFilterRoutingBounds.box() });

    // Each column walks its inclusive range once. Stepped parameters stack as boxes; all others
    // fill the two-wide dial grid row by row, so a column's third dial (dials = 2) lands at x0 +
    // 10, y 493.
    for (const auto& column : kEffectColumns)
    {
        int boxes = 0;
        int dials = 0;
        for (int index = column.first; index <= column.last; ++index)
        {
            if (isSteppedParameter (index))
            {
                placements.push_back ({ index, Box (column.x0 + 12, kEffectBoxY + kEffectBoxStep * boxes, 240, 27) });
                ++boxes;
            }
            else
            {
                placements.push_back ({ index, Box (column.x0 + 10 + kEffectDialColumnStep * (dials % 2),
                                                    kEffectDialY + kEffectDialRowStep * (dials / 2), 120, 80) });
                ++dials;
            }
        }
    }

    return placements;
}

// Bounds are inside the Reese panel: the voice-count box above the detune and spread dials.
std::vector<PanelPlacement> placeReeseControls()
{
    return { { param::unisonVoices, Box (445, 370, 240, 34) },
             { param::unisonDetune, Box (455, 430, 200, 140) },
             { param::unisonSpread, Box (715, 430, 200, 140) } };
}

bool lfoRateEnabled (float clockValue) noexcept
{
    // isTempoClock decides from the raw clock value whether a host-tempo division is chosen; the
    // rate dial is live otherwise.
    return ! kest::dsp::isTempoClock (clockValue);
}

RouteRow routeRow (int route, int routePageIndex) noexcept
{
    // q is the route's slot on its page. Slots 0 and 1 take the left column and 2 and 3 the right,
    // with odd slots one row down. Route 6 gives q = 2, x shift 564, y 738, shown on page 1.
    const int q = route % kRoutesPerPage;
    const int x = q < 2 ? 0 : kRouteColumnShift;
    const int y = kRouteRowY + (q % 2) * kRouteRowStep;

    RouteRow row;
    row.jack = Box (244 + x, y + 3, 24, 24);
    row.target = Box (412 + x, y, 170, 32);
    row.mute = Box (753 + x, y + 4, 24, 24);
    row.visible = route / kRoutesPerPage == routePageIndex;
    return row;
}

float canvasScale (int width, int height) noexcept
{
    // Taking the smaller ratio keeps the whole canvas inside the editor: a 1380 x 1880 editor
    // gives min(2, 1) = 1.
    return std::min (static_cast<float> (height) / static_cast<float> (kCanvasHeight),
                     static_cast<float> (width) / static_cast<float> (kCanvasWidth));
}

int scalePercent (float scale) noexcept
{
    const auto rounded = std::lround (scale * 100.0f);
    // The clamp keeps any scale inside the allowed interface sizes: a scale of 1.5 gives 150 and
    // is clamped to 125.
    return static_cast<int> (std::clamp<long> (rounded, kMinimumScalePercent, kMaximumScalePercent));
}

juce::AffineTransform canvasTransform (int width, int height) noexcept
{
    const float s = canvasScale (width, height);
    // Scale first, then translate by half of the spare room. For 1380 x 1880 the scale is 1, the x
    // offset 0 and the y offset (1880 - 940) / 2 = 470.
    return juce::AffineTransform::scale (s).translated ((static_cast<float> (width) - kCanvasWidth * s) * 0.5f,
                                                        (static_cast<float> (height) - kCanvasHeight * s) * 0.5f);
}

juce::Point<int> editorSizeForScale (int percent) noexcept
{
    // Integer division truncates: 70 percent gives 966 x 658 and 125 percent gives 1725 x 1175.
    return { percent * kCanvasWidth / 100, percent * kCanvasHeight / 100 };
}
} // namespace layout
