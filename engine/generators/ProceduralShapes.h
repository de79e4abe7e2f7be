#pragma once

#include <array>
#include <cstdint>

// The data behind the procedural banks (BankType 100 to 195): two neighbouring ids share a
// row of key shapes, and the in-between frames add one of six stepped patterns.

// Four oscillator-set basic shapes, for key frames 0, 2, 4 and 6.
struct ProceduralShapeRow
{
    std::int32_t keyShapes[4];
};

// Eight levels, read cyclically and interpolated linearly over one cycle.
struct ProceduralStepPattern
{
    float steps[8];
};

inline constexpr int kProceduralShapeRowCount = 48;
inline constexpr int kProceduralStepPatternCount = 6;

extern const std::array<ProceduralShapeRow, kProceduralShapeRowCount> proceduralShapeRows;
extern const std::array<ProceduralStepPattern, kProceduralStepPatternCount> proceduralStepPatterns;
