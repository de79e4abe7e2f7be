#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points every fuzz target shares. A target defines writeSeeds and
// LLVMFuzzerTestOneInput; FuzzEntry.cpp supplies LLVMFuzzerInitialize, which, with
// KORVANE_FUZZ_SEED_DIR set, has the target write its seed files into that folder and exits.
namespace kest::fuzz
{
void writeSeeds (const juce::File& folder);
} // namespace kest::fuzz

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
