/*
 * Builds the parameter values of the built-in programs and the sine table they draw on.
 * builtInProgramValues starts every parameter at the parameter table's default and then writes the
 * chosen row's changes over it. builtInLfoTable samples one sine cycle.
 */
#include "library/BuiltInPrograms.h"

#include "engine/ParameterIds.h"

#include <cmath>

// Row p is built-in program p; each change is (parameter, value in the parameter's unit).
const std::array<BuiltInProgram, kNumBuiltInPrograms> builtInPrograms { {
    { {} },                                                                                        // 0 "Init sine"
    { { { param::aBend, 0.65f }, { param::aAsym, 0.55f }, { param::aPD, 0.6f } } },                // 1 "Bent / asymmetric"
    { { { param::aSync, 3.35f }, { param::aFold, 2.2f }, { param::aPD, 0.3f } } },                 // 2 "Sync / fold"
    { { { param::pm, 1.35f }, { param::bTune, 12.0f }, { param::bBend, 0.45f } } },                // 3 "Phase modulation"
    { { { param::fm, 2.8f }, { param::bTune, 12.0f }, { param::aAsym, 0.4f }, { param::ring, 0.55f } } }, // 4 "FM / ring"
    { { { param::aSync, 2.0f }, { param::aFold, 1.4f }, { param::pm, 0.4f },                       // 5 "Moving sculpture"
        { param::dst1, 4.0f }, { param::depth1, 0.18f }, { param::dst2, 12.0f }, { param::depth2, 0.65f },
        { param::src3, 1.0f }, { param::dst3, 0.0f }, { param::depth3, 0.25f } } },
} };

PresetParameters builtInProgramValues (std::int32_t program) noexcept
{
    PresetParameters values {};

    // Defaults go in first, so any parameter a row leaves out keeps the table's value, and row 0,
    // which has no changes, is the defaults alone.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameterTable[i].defaultValue;

    jassert (isBuiltInProgram (program));
    // A program outside the range trips the assertion in debug builds; past it, the caller gets
    // the plain defaults.
    if (! isBuiltInProgram (program))
        return values;

    // Changes are written in row order, so a parameter listed twice would end at its later value.
    for (const auto& change : builtInPrograms[static_cast<size_t> (program)].changes)
        values[static_cast<size_t> (change.index)] = change.value;

    return values;
}

ShapeTable builtInLfoTable() noexcept
{
    ShapeTable table {};

    // Entry j is sin(2πj / kShapeTableSize), computed in double and then narrowed to float. The
    // cycle stops one step short of 2π: with 32 entries, entry 8 is the peak 1.0 and entry 31 is
    // sin(2π·31/32).
    for (int j = 0; j < kShapeTableSize; ++j)
        table[static_cast<size_t> (j)] = static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * j / kShapeTableSize));

    return table;
}
