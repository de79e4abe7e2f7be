#pragma once

#include "engine/processor/KestProcessor.h"

// White-box access to the processor's audio-thread state, for tests that check it directly.
struct KestProcessorProbe
{
    static ShapePublisher& shapes (KestProcessor& processor) noexcept { return processor.shapes; }
    static const SynthEngine& mainEngine (const KestProcessor& processor) noexcept { return processor.mainEngine; }
    static const UnisonSet& unisonEngines (const KestProcessor& processor) noexcept { return processor.unisonEngines; }
    static float snapshotValue (const KestProcessor& processor, int parameter) noexcept
    {
        return processor.parameterSnapshot[static_cast<size_t> (parameter)];
    }

    // Cleared, the processor renders every sample of silence instead of passing over it.
    static void allowSilentPath (KestProcessor& processor, bool allowed) noexcept { processor.silentPathAllowed = allowed; }
    static std::uint64_t silentSamplesSkipped (const KestProcessor& processor) noexcept { return processor.silentSamplesSkipped; }
};
