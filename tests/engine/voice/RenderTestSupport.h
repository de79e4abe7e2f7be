#pragma once

#include "engine/Bank.h"
#include "engine/ParameterTable.h"
#include "support/ParameterDefaults.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace kest::test
{
// A bank of one sine cycle: every band-limited level keeps the first harmonic, so a read at
// phase p gives sin(2 pi p) up to the linear interpolation between table samples (below
// 5e-6 for 1024 samples).
inline std::shared_ptr<kest::Bank> makeSineBank()
{
    auto bank = makeEmptyBank();
    bank->frameCount = 1;

    for (int i = 0; i < kest::Bank::kFrameSize; ++i)
        bank->samples[0][i] = static_cast<float> (std::sin (2.0 * std::numbers::pi * i / kest::Bank::kFrameSize));

    buildMipLevels (*bank, false);
    return bank;
}

inline double sineAt (double phase)
{
    return std::sin (2.0 * std::numbers::pi * phase);
}

} // namespace kest::test
