#pragma once

#include "engine/Breakpoints.h"

#include <memory>

// A new immutable copy of a contour for a factory record to share by reference count, so
// copies of the record share one contour instead of copying 65 points each.
inline std::shared_ptr<const kest::Breakpoints> copyBreakpointsShared (const kest::Breakpoints& contour)
{
    return std::make_shared<const kest::Breakpoints> (contour);
}
