#pragma once

#include "engine/ShapeTable.h"

#include <juce_core/juce_core.h>

// The workshop's one-click reshaping of a 32-sample LFO drawing or of the sequencer's step
// values, as pure array transforms. Every result is computed from the input, never from values
// already changed.

// LFO tool buttons: 0 Invert, 1 Reverse, 2 Smooth (wrapping around the cycle), 3 Curve -
// (pushes values away from 0), 4 Curve + (pulls them towards 0), 5 Reset sine. Another button
// leaves the drawing as it is.
ShapeTable applyLfoTool (const ShapeTable& drawing, int button);

// Sequencer tool buttons on the first stepCount (clamped to 1..32) steps; the steps after them
// keep their values: 0 Invert, 1 Reverse, 2 Shift < (each step one earlier, the first to the
// end), 3 Shift > (each one later, the last to the front), 4 Randomize (uniform in -1 up to 1
// from the generator), 5 Clear.
ShapeTable applySequencerTool (const ShapeTable& steps, int button, int stepCount, juce::Random& random);

// Whether the sequencer button moves the steps (Reverse, Shift < and Shift >), so the per-step
// gate, probability and tie settings must move with the values.
bool toolMovesSteps (int button) noexcept;

// The per-step settings moved as the button moves the step values; unchanged for other buttons.
std::array<float, kShapeTableSize> moveStepSettings (const std::array<float, kShapeTableSize>& settings, int button, int stepCount);
