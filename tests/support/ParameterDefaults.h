#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <cstddef>

namespace kest::test
{
// Every parameter at its table default, indexed like the table. Header-only, so that the
// benchmark, which compiles none of the support sources, can use it too.
inline std::array<float, kNumParameters> defaultParameterValues()
{
    std::array<float, kNumParameters> values {};

    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = parameterTable[i].defaultValue;

    return values;
}
} // namespace kest::test
