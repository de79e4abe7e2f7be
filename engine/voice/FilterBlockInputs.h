#pragma once

#include "engine/ParameterIds.h"

#include <cstdint>

// What a voice's filter block began its three paths with at its last internal sample: the
// parameters of both filters, the pitch the key tracking follows, the smoothing step and the
// rate, as bits. While valid, every path then either stood at its smoothing's fixed point for
// these inputs or passed its input at rest, so a sample whose inputs repeat bit for bit finds
// each path as it was and need not begin them again.
struct FilterBlockInputs
{
    static constexpr int kParameterCount = param::filter2Key - param::filter1On + 1;
    static constexpr int kPathCount = 3;
    static constexpr int kWordCount = kParameterCount + 2; // the parameters, the pitch and the smoothing

    alignas (16) std::uint32_t words[kWordCount] {}; // compared four at a time
    std::uint64_t rateBits {};
    bool valid {};
    bool running[kPathCount] {}; // which paths filter (the others pass their input)
};
