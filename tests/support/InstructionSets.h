#pragma once

#include "engine/dsp/VectorMaths.h"

#include <vector>

namespace kest::test
{
// Every instruction set the run-time choice can take on this machine, the narrowest first, so
// that a test forces the baseline even where the wider one is present.
inline std::vector<kest::dsp::InstructionSet> runnableInstructionSets()
{
    std::vector<kest::dsp::InstructionSet> sets { kest::dsp::InstructionSet::sse2 };
    if (kest::dsp::widestInstructionSet() == kest::dsp::InstructionSet::avx2)
        sets.push_back (kest::dsp::InstructionSet::avx2);
    return sets;
}

inline const char* instructionSetName (kest::dsp::InstructionSet set)
{
    return set == kest::dsp::InstructionSet::avx2 ? "AVX2" : "SSE2";
}

// Forces one instruction set for a scope; the render's own choice returns with it, also when
// an assertion leaves the test early.
struct ScopedInstructionSet
{
    explicit ScopedInstructionSet (kest::dsp::InstructionSet set) { kest::dsp::useInstructionSet (set); }
    ~ScopedInstructionSet() { kest::dsp::useInstructionSet (kest::dsp::widestInstructionSet()); }

    ScopedInstructionSet (const ScopedInstructionSet&) = delete;
    ScopedInstructionSet& operator= (const ScopedInstructionSet&) = delete;
};
} // namespace kest::test
