#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

// Where the parameter controls and the routing row controls sit on the fixed 1380 x 940 canvas,
// and which of them show, for the editor's current selections. Pure functions of their
// arguments, so the layout can be checked without building an editor.
namespace layout
{
inline constexpr int kCanvasWidth = 1380;
inline constexpr int kCanvasHeight = 940;
inline constexpr int kLibraryColumnWidth = 216; // the sound library down the left-hand side
inline constexpr int kTopBarBottom = 64;        // the top bar across the rest of the canvas
inline constexpr int kMinimumScalePercent = 70;
inline constexpr int kMaximumScalePercent = 125;
inline constexpr int kRoutesPerPage = 4;
inline constexpr int kRouteCount = 12;

// A rectangle in canvas coordinates that can live in a constant table.
struct Rect
{
    int x, y, width, height;
    juce::Rectangle<int> box() const noexcept { return { x, y, width, height }; }
};

// What the user chose to see: everything the visibility rules depend on.
struct Selections
{
    int secondOscillator = 1;     // 1 to 5: B to F in the right-hand oscillator panel
    bool showInteractionPage = false;
    int selectedModEnvelope = 0;  // 0 or 1
    int selectedMotionSource = 0; // 0 to 2 the LFOs, 3 the sequencer
    int routePageIndex = 0;       // 0 to 2
};

// One parameter control's place. Without bounds the control keeps where it is (it is hidden).
struct ParameterPlacement
{
    int index = 0;
    std::optional<juce::Rectangle<int>> bounds;
    bool visible = false;
};

// The first parameter of oscillator 0 to 5 (A to F).
int firstOscillatorParameter (int oscillator) noexcept;

// Every parameter control the canvas layout places or hides, in the order they are set; a
// parameter missing from the list (filter, effects, unison) lives on a panel of its own.
std::vector<ParameterPlacement> placeParameterControls (const Selections& selections);

// The controls that live on the filter and effects page and on the Reese page, with their bounds
// inside their page. Every filter and effect control from the first filter switch to the last
// reverb control is on the first list, the three unison controls on the second.
struct PanelPlacement
{
    int index = 0;
    juce::Rectangle<int> bounds;
};
std::vector<PanelPlacement> placeFilterFxControls();
std::vector<PanelPlacement> placeReeseControls();

// A rate dial is live only while its clock is free-running ("Free Hz").
bool lfoRateEnabled (float clockValue) noexcept;

// The routing row controls of route 0 to 11.
struct RouteRow
{
    juce::Rectangle<int> jack, target, mute;
    bool visible = false;
};
RouteRow routeRow (int route, int routePageIndex) noexcept;

// The canvas scale for an editor of the given size: the smaller of the two ratios, in single
// precision.
float canvasScale (int width, int height) noexcept;

// The interface size in percent that a scale stands for: rounded half away from zero, clamped
// to 70 to 125.
int scalePercent (float scale) noexcept;

// The transform that scales the canvas into the editor and centres it in the spare direction.
juce::AffineTransform canvasTransform (int width, int height) noexcept;

// The editor size for an interface size in percent, in integer arithmetic.
juce::Point<int> editorSizeForScale (int percent) noexcept;
} // namespace layout
