#pragma once

#include "engine/Breakpoints.h"
#include "engine/ShapeTable.h"

// The two descriptions of an LFO cycle and the way between them: a 32-sample drawing, sample i
// at time i / 32, and a contour of breakpoints. Pure functions, no processor.

// The contour read at i / 32 for each i, by the engine's own contour rule, so what the
// workshop shows and converts is what the LFO plays.
ShapeTable sampleBreakpoints (const kest::Breakpoints& contour) noexcept;

// An enabled 33-point contour through the 32 samples with straight segments. The end point
// repeats the first sample so a looping cycle closes, or holds the last sample when the LFO
// plays once and stops there.
kest::Breakpoints breakpointsFromDrawing (const ShapeTable& drawing, bool oneShot) noexcept;

// Equal flags, counts and all 65 point slots, the unused ones included, as floats: a contour
// that lost points must not pass for one that never had them.
bool breakpointsEqual (const kest::Breakpoints& a, const kest::Breakpoints& b) noexcept;
