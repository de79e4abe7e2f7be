#pragma once

#include "engine/ShapeTable.h"

#include <array>
#include <cstdint>


// Basic waveforms 0 to 9, in two sets: the motion set draws LFO and sequencer shapes, the
// oscillator set draws wave frames. The names are what the shape menus show, in order.
inline constexpr int kBasicShapeCount = 10;
extern const std::array<const char*, kBasicShapeCount> motionShapeNames;
extern const std::array<const char*, kBasicShapeCount> oscillatorShapeNames;

// The eight levels of the stepped table (TableShape 3), four points each.
extern const std::array<float, 8> tableStepValues;

// One value of basic shape `shape` at phase x in cycles (any finite x, wrapped). A shape
// outside 0 to 9 gives 0. Evaluated in double, returned as float.
float basicShape (std::int32_t shape, double x, bool motionSet) noexcept;

// The generated 32-value table of a TableShape: 0 sine, 1 triangle, 2 falling ramp,
// 3 fixed steps, 4 sine-power pulse, 5 square, 6 exponential decay; any other type the sine.
ShapeTable makeShapeTable (std::int32_t type) noexcept;
