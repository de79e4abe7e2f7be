#pragma once

#include "engine/fx/SectionTail.h"

#include <cstdint>

namespace kest::test
{
// Sets a tail's silence count directly, so a test can start it hours into a silence
// instead of counting there sample by sample.
struct SectionTailProbe
{
    static void setSilence (kest::fx::SectionTail& tail, std::int32_t samples) noexcept { tail.silentSamples = samples; }
};
} // namespace kest::test
