#pragma once

#include "engine/processor/KestProcessor.h"

// White-box access to the processor's audio-thread state, for tests that check it directly.
struct KestProcessorProbe
{
    static ShapePublisher& shapes (KestProcessor& processor) noexcept { return processor.shapes; }
};
