/*
 * Supplies libFuzzer's initializer: with KORVANE_FUZZ_SEED_DIR set, the target writes its seeds
 * there, then the process exits.
 */
#include "fuzz/FuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const char* seedFolder = std::getenv ("KORVANE_FUZZ_SEED_DIR"))
    {
        kest::fuzz::writeSeeds (juce::File (juce::String::fromUTF8 (seedFolder)));
        // Exiting here means no fuzzing runs in a seed-writing process.
        std::exit (0);
    }

    return 0;
}
